#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::postingTables(const Dialect &d)
{
    // The journal list of the last batch posting run.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS POSTINGJURNAL (nomorjurnal %1, tanggaljurnal %2, jenisjurnal %3)")
            .arg(d.text(50), d.date(), d.text(20)),
    };
}

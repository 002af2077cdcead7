#include "db/Dialect.h"
#include "db/NoteTables.h"
#include "db/Schema.h"

QStringList Schema::noteTables(const Dialect &d)
{
    // One layout for every note: an account with its balances at the two dates and the
    // movement; NULL marks an absent amount. The account is the key: a note lists it once.
    const QString columns = QStringLiteral("nomorakun %1 PRIMARY KEY, namaakun %2, saldo %3, saldolalu %3, mutasi %3")
                                .arg(d.text(50), d.text(80), d.money());
    QStringList out;
    for (const QStringList *family : {&NoteTables::neraca(), &NoteTables::hasilUsaha()})
        for (const QString &table : *family)
            out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns);
    return out;
}

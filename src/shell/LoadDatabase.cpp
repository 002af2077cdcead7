#include "shell/LoadDatabase.h"

#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "shell/Maintenance.h"

namespace LoadDatabase {

void MuatAkun(Database &db, int year)
{
    const QString source = YearTables::opening(year);
    if (source.isEmpty())
        throw DbError(QString(), QStringLiteral("Tahun %1 tidak dikenal").arg(year));
    Transaction tx(db);
    // The running balances copied are those a posting run under way leaves, never those before it.
    YearBalances::waitForPosting(db, source);
    modMaintenance::isiUlangUrutAkun(db, QStringLiteral("TABELAKUN"), source, modMaintenance::kolomSaldo());
    tx.commit();
}

} // namespace LoadDatabase

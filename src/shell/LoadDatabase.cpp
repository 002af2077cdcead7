#include "shell/LoadDatabase.h"

#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "shell/Maintenance.h"

#include <QString>

namespace LoadDatabase {

void MuatAkun(Database &db, int year)
{
    Transaction tx(db);
    // The running balances copied are those a posting run under way leaves, never those before it.
    const QString source = YearBalances::lockYear(db, year);
    modMaintenance::isiUlangUrutAkun(db, QStringLiteral("TABELAKUN"), source, modMaintenance::kolomSaldo());
    tx.commit();
}

} // namespace LoadDatabase

#include "shell/LoadDatabase.h"

#include "db/ExactMoney.h"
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
    // The copy keeps each amount as stored: an inexact one would reach the chart.
    if (const auto refused = ExactMoney::refusal(
            db, source, modMaintenance::kolomJumlah(),
            QStringLiteral("load database tahun %1 tidak dapat dilakukan. Tidak ada yang diubah.").arg(year)))
        throw YearBalances::Refused(*refused);
    modMaintenance::isiUlangUrutAkun(db, QStringLiteral("TABELAKUN"), source, modMaintenance::kolomSaldo());
    tx.commit();
}

} // namespace LoadDatabase

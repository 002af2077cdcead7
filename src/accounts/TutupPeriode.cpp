#include "accounts/TutupPeriode.h"

#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "db/Years.h"
#include "shell/Maintenance.h"

namespace TutupPeriode {

bool bisaDitutup(int year)
{
    return Years::isSystemYear(year);
}

void TutupTahun(Database &db, int year)
{
    if (!bisaDitutup(year))
        throw DbError(QString(), QStringLiteral("Tahun %1 tidak dapat ditutup").arg(year));
    Transaction tx(db);
    // The running balances copied are those a posting run under way leaves, never those before it.
    const QString opening = YearBalances::lockYear(db, year);
    // The copy keeps each amount as stored: an inexact one would reach the next year.
    if (const auto refused = ExactMoney::refusal(
            db, opening, modMaintenance::kolomJumlah(),
            QStringLiteral("tutup periode tahun %1 tidak dapat dilakukan. Tidak ada yang diubah.").arg(year)))
        throw YearBalances::Refused(*refused);
    modMaintenance::isiUlangUrutAkun(db, YearTables::closing(year), opening, modMaintenance::kolomSaldo());
    tx.commit();
}

} // namespace TutupPeriode

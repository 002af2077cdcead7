#include "accounts/TutupPeriode.h"

#include "db/DbError.h"
#include "db/JournalKinds.h"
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
    modMaintenance::isiUlangUrutAkun(db, YearTables::closing(year), YearTables::opening(year),
                                     modMaintenance::kolomSaldo());
}

} // namespace TutupPeriode

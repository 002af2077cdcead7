#include "shell/LoadDatabase.h"

#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "shell/Maintenance.h"

namespace LoadDatabase {

void MuatAkun(Database &db, int year)
{
    const QString source = YearTables::opening(year);
    if (source.isEmpty())
        throw DbError(QString(), QStringLiteral("Tahun %1 tidak dikenal").arg(year));
    modMaintenance::isiUlangUrutAkun(db, QStringLiteral("TABELAKUN"), source, modMaintenance::kolomSaldo());
}

} // namespace LoadDatabase

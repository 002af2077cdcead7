#include "db/YearBalances.h"

#include "db/Database.h"
#include "db/JournalKinds.h"

namespace YearBalances {

void waitForPosting(Database &db)
{
    if (db.dialect().isPostgres()) {
        // The posting run's key: posting, unposting and the replay all take it first.
        db.lockRun(QStringLiteral("posting"));
        return;
    }
    // The first write takes the file's write lock, waiting for it within the lock wait; a
    // write after a read would fail at once. The chart is always there, whatever the year.
    db.exec(QStringLiteral("DELETE FROM TABELAKUN WHERE 0 = 1"));
}

QString lockYear(Database &db, int year)
{
    const QString table = YearTables::opening(year);
    if (table.isEmpty())
        throw Refused(QStringLiteral("Tahun %1 tidak dikenal").arg(year));
    waitForPosting(db);
    if (!db.exists(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)))
        throw Refused(QStringLiteral("Tahun %1 belum mempunyai saldo awal").arg(year));
    return table;
}

} // namespace YearBalances

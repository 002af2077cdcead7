#include "db/YearBalances.h"

#include "db/Database.h"
#include "db/JournalKinds.h"

namespace YearBalances {

Refused::Refused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

void waitForPosting(Database &db, const QString &table)
{
    if (db.dialect().isPostgres()) {
        // The posting run's key: posting, unposting and the replay all take it first.
        db.lockRun(QStringLiteral("posting"));
        return;
    }
    // The file's write lock is taken by the first write: taken now, nothing another program
    // writes can come between what is read and what is written.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE 0 = 1").arg(table));
}

QString lockYear(Database &db, int year)
{
    const QString table = YearTables::opening(year);
    if (table.isEmpty())
        throw Refused(QStringLiteral("Tahun %1 tidak dikenal").arg(year));
    waitForPosting(db, table);
    if (!hasRows(db, table))
        throw Refused(noOpeningBalances(year));
    return table;
}

bool hasRows(Database &db, const QString &table)
{
    return db.exists(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
}

QString noOpeningBalances(int year)
{
    return QStringLiteral("Tahun %1 belum mempunyai saldo awal").arg(year);
}

} // namespace YearBalances

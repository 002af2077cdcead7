#include "ledger/LedgerRun.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/JournalKinds.h"
#include "db/YearBalances.h"

namespace Ledger {

Refused::Refused(const QString &text, const QString &title, const QString &field)
    : std::runtime_error(text.toStdString()), m_text(text), m_title(title), m_field(field)
{
}

QString yearTable(Database &db, int year, const QString &report)
{
    const QString table = YearTables::opening(year);
    if (table.isEmpty() || !db.tableExists(table))
        throw Refused(QStringLiteral("Tahun %1 tidak mempunyai tabel saldo; %2 tidak dapat dibuat").arg(year).arg(report),
                      QStringLiteral("Tahun Laporan"));
    return table;
}

void lock(Database &db, const QString &key)
{
    db.lockRun(key);
    // The reports read posted journals and write their work tables: no posting lands halfway,
    // and on SQLite the book's write lock is taken before the first read, which could not wait.
    YearBalances::waitForPosting(db);
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("SET LOCAL jit = off"));
}

QString perDate(const QDate &date)
{
    return QStringLiteral("Per ") + Dates::reportDate(date);
}

} // namespace Ledger

#include "journals/NewEntryLock.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "journals/JournalLines.h"

namespace {

// One space per line table: the same number in two kinds is two entries.
QString space(const JournalTables &kind)
{
    return QStringLiteral("new entry ") + kind.lines;
}

// Closed by an import's Finish while it writes the kind's journals.
QString gate(const JournalTables &kind)
{
    return QStringLiteral("import ") + kind.lines;
}

} // namespace

NewEntryLock::~NewEntryLock()
{
    release();
}

bool NewEntryLock::sessionIntact() const
{
    return Database::isOpen(m_connection) && Database::get(m_connection).session() == m_session;
}

bool NewEntryLock::holds(const QString &nomor) const
{
    return !m_nomor.isEmpty() && m_nomor == nomor.trimmed() && sessionIntact();
}

bool NewEntryLock::claim(Database &db, const QString &nomor)
{
    const QString n = nomor.trimmed();
    // Waits for an import writing the kind; within a transaction, keeps it out until the end.
    db.lockForTransaction(gate(m_kind), false);
    if (holds(n) && db.name() == m_connection)
        return true;
    // Lost with the session: whoever took the number meanwhile removed these lines or holds it still.
    const bool again = !m_nomor.isEmpty() && m_nomor == n && db.name() == m_connection;
    release();
    if (!db.tryLockSession(space(m_kind), n))
        return false;
    m_nomor = n;
    m_connection = db.name();
    m_session = db.session();
    if (!again)
        JournalLines::removeHeaderless(db, m_kind, n);
    return true;
}

void NewEntryLock::abandon(Database &db)
{
    if (m_nomor.isEmpty())
        return;
    JournalLines::removeHeaderless(db, m_kind, m_nomor);
    release();
}

void NewEntryLock::release()
{
    if (m_nomor.isEmpty())
        return;
    const QString n = std::exchange(m_nomor, QString());
    // A closed or reopened connection has let go of its locks already.
    if (!sessionIntact())
        return;
    try {
        Database::get(m_connection).unlockSession(space(m_kind), n);
    } catch (const DbError &) {
        // A lost connection holds nothing any more.
    }
}

QStringList NewEntryLock::closeForImport(Database &db, const JournalTables &kind, const QString &numbers,
                                         const QVariantList &values)
{
    db.lockForTransaction(gate(kind), true);
    return db.heldElsewhere(space(kind), numbers, values);
}

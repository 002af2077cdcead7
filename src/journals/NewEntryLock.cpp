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

} // namespace

NewEntryLock::~NewEntryLock()
{
    release();
}

bool NewEntryLock::claim(Database &db, const QString &nomor)
{
    const QString n = nomor.trimmed();
    if (holds(n))
        return true;
    release();
    if (!db.tryLockSession(space(m_kind), n))
        return false;
    m_nomor = n;
    m_connection = db.name();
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
    // A closed connection has let go of its locks already.
    if (!Database::isOpen(m_connection))
        return;
    try {
        Database::get(m_connection).unlockSession(space(m_kind), n);
    } catch (const DbError &) {
        // A lost connection holds nothing any more.
    }
}

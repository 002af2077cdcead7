#include "journals/NewEntryLock.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EntryHolds.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "journals/JournalLines.h"
#include "journals/JournalStore.h"

#include <QSqlQuery>

namespace {

QString lineText(const JournalLine &l)
{
    const auto amount = [](const std::optional<Money> &m, bool inexact) {
        return inexact ? QStringLiteral("?") : m ? QString::number(m->raw()) : QString();
    };
    return l.nomorakun + QLatin1Char('|') + amount(l.debet, l.inexactDebet) + QLatin1Char('|') +
           amount(l.kredit, l.inexactKredit);
}

// Read as the window reads them, so that an amount it cannot show compares alike.
QStringList storedLines(Database &db, const JournalTables &kind, const QString &nomor)
{
    QStringList out;
    for (const JournalLine &l : JournalStore::lines(db, kind, nomor))
        out << lineText(l);
    out.sort();
    return out;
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
    return take(db, nomor) == Claim::Held;
}

NewEntryLock::Claim NewEntryLock::take(Database &db, const QString &nomor)
{
    const QString n = nomor.trimmed();
    m_last = Claim::Held;
    // Waits for an import writing the kind; within a transaction, keeps it out until the end.
    db.lockForTransaction(EntryHolds::gate(m_kind), false);
    if (holds(n) && db.name() == m_connection) {
        if (!m_settled)
            removeLeftOvers(db);
        return m_last;
    }
    // Lost with the session: another desktop may have taken the number, removed or added
    // lines and let go since, so only the lines last seen here are taken back as ours.
    // Before its left-overs were removed for good, none of them was ours.
    const bool again = m_settled && !m_nomor.isEmpty() && m_nomor == n && db.name() == m_connection;
    const QStringList seenBefore = std::exchange(m_seen, QStringList());
    release();
    if (!db.tryLockSession(EntryHolds::space(m_kind), n))
        return m_last = Claim::Elsewhere;
    m_nomor = n;
    m_connection = db.name();
    m_session = db.session();
    m_settled = false;
    if (!again) {
        removeLeftOvers(db);
        return m_last;
    }
    // What is stored now is what the desktop goes on with, shown to the user if it changed.
    m_settled = true;
    // A header saved meanwhile is every caller's own refusal.
    if (JournalLines::headerExists(db, m_kind, n))
        return m_last;
    m_seen = storedLines(db, m_kind, n);
    if (m_seen != seenBefore)
        m_last = Claim::LinesChanged;
    return m_last;
}

void NewEntryLock::removeLeftOvers(Database &db)
{
    // Inside the caller's transaction the removal stands or falls with it: settled only
    // once the caller says it committed.
    const bool own = !db.inTransaction();
    Transaction tx(db);
    // The header table first, in the one lock order: a save writes the header after these
    // lines, and a posting run starting in between would hold the headers and wait for the lines.
    db.lockForWrites(m_kind.header);
    JournalLines::removeHeaderless(db, m_kind, m_nomor);
    tx.commit();
    m_settled = own;
}

void NewEntryLock::committed(Database &db)
{
    if (!db.inTransaction() && holds(m_nomor) && db.name() == m_connection)
        m_settled = true;
}

void NewEntryLock::seen(const QString &nomor, const QList<JournalLine> &lines)
{
    if (!holds(nomor))
        return;
    QStringList texts;
    for (const JournalLine &l : lines)
        texts << lineText(l);
    texts.sort();
    m_seen = texts;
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
    m_seen.clear();
    // A closed or reopened connection has let go of its locks already.
    if (!sessionIntact())
        return;
    try {
        Database::get(m_connection).unlockSession(EntryHolds::space(m_kind), n);
    } catch (const DbError &) {
        // A lost connection holds nothing any more.
    }
}

QStringList NewEntryLock::closeForImport(Database &db, const JournalTables &kind, const QString &numbers,
                                         const QVariantList &values)
{
    return EntryHolds::close(db, kind, numbers, values);
}

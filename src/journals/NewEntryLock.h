#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
struct JournalLine;
struct JournalTables;

// The number a new journal or voucher being typed stores its lines under. While
// one desktop holds a number, no other desktop starts an entry of that kind under
// it, so lines under a held number without a header are the holder's; lines under
// a number nobody holds were left by an entry never saved, and never join a new one.
// A hold lives as long as the connection's server session: once the connection was
// lost and opened again, the number is no longer held, and another desktop may have
// taken it, changed its lines and let go meanwhile.
class NewEntryLock
{
public:
    enum class Claim {
        Held,
        Elsewhere,   // another desktop is typing an entry under the number now
        LinesChanged // held again after a lost connection, but its lines are not those last seen
    };

    explicit NewEntryLock(const JournalTables &kind) : m_kind(kind) {}
    ~NewEntryLock();
    NewEntryLock(const NewEntryLock &) = delete;
    NewEntryLock &operator=(const NewEntryLock &) = delete;

    // Holds the trimmed number for this desktop, letting go of another one held
    // before. On taking a number, the lines stored under it without a header are
    // removed, and the hold counts as taken only once that removal is committed: by take()
    // itself outside a transaction, else by the caller's transaction (committed()). Until
    // then each take() removes them again, so a removal that failed (a posting run held the
    // line table past the lock wait) or was rolled back is redone by the retry.
    // A number this desktop held until its connection was lost is taken
    // back with its lines only when they are still those it last saw (seen());
    // otherwise it is held with what is stored, nothing is removed, and the claim
    // answers LinesChanged, so that the desktop shows them before storing anything.
    // Throws DbError.
    Claim take(Database &db, const QString &nomor);
    // The outermost transaction take() ran in has committed, and with it the removal of
    // the number's left-over lines: lines stored under the number from now on are this
    // desktop's. Nothing while a transaction is still open.
    void committed(Database &db);
    // take() answered Held; lastClaim() says why not.
    bool claim(Database &db, const QString &nomor);
    Claim lastClaim() const { return m_last; }
    // The lines stored under the number as the desktop read and shows them; kept only
    // when read while the number was held, the session unchanged since.
    void seen(const QString &nomor, const QList<JournalLine> &lines);
    // Removes the lines without a header of the number held, then lets go of it.
    void abandon(Database &db);
    // Lets go of the number; what is stored under it stays.
    void release();

    const QString &number() const { return m_nomor; }

    // For an import writing journals of the kind: keeps every desktop from claiming a number
    // or storing a new entry's line until the current transaction ends, and returns those of
    // the numbers the query `numbers` gives (one text column) that another desktop holds.
    static QStringList closeForImport(Database &db, const JournalTables &kind, const QString &numbers,
                                      const QVariantList &values = {});
    // Whether this desktop holds the number now, its connection's session unchanged since the claim.
    bool holds(const QString &nomor) const;

private:
    bool sessionIntact() const;
    // Removes the headerless lines of the number held; settled when committed here.
    void removeLeftOvers(Database &db);

    const JournalTables &m_kind;
    Claim m_last = Claim::Held;
    QStringList m_seen; // the lines last seen under the number held, one text per line, sorted
    QString m_nomor;
    bool m_settled = false; // the number's left-over lines are known removed (or taken back as ours)
    QString m_connection;
    quint64 m_session = 0;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
struct JournalTables;

// The number a new journal or voucher being typed stores its lines under. While
// one desktop holds a number, no other desktop starts an entry of that kind under
// it, so lines under a held number without a header are the holder's; lines under
// a number nobody holds were left by an entry never saved, and never join a new one.
// A hold lives as long as the connection's server session: once the connection was
// lost and opened again, the number is no longer held.
class NewEntryLock
{
public:
    explicit NewEntryLock(const JournalTables &kind) : m_kind(kind) {}
    ~NewEntryLock();
    NewEntryLock(const NewEntryLock &) = delete;
    NewEntryLock &operator=(const NewEntryLock &) = delete;

    // Holds the trimmed number for this desktop, letting go of another one held
    // before. On taking a number, the lines stored under it without a header are
    // removed; a number this desktop held until its connection was lost is taken
    // again with its lines, which no other desktop could add to while it held none.
    // False when another desktop is typing an entry under it now. Throws DbError.
    bool claim(Database &db, const QString &nomor);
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

    const JournalTables &m_kind;
    QString m_nomor;
    QString m_connection;
    quint64 m_session = 0;
};

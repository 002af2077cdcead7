#pragma once

#include <QString>

class Database;
struct JournalTables;

// The number a new journal or voucher being typed stores its lines under. While
// one desktop holds a number, no other desktop starts an entry of that kind under
// it, so lines under a held number without a header are the holder's; lines under
// a number nobody holds were left by an entry never saved, and never join a new one.
class NewEntryLock
{
public:
    explicit NewEntryLock(const JournalTables &kind) : m_kind(kind) {}
    ~NewEntryLock();
    NewEntryLock(const NewEntryLock &) = delete;
    NewEntryLock &operator=(const NewEntryLock &) = delete;

    // Holds the trimmed number for this desktop, letting go of another one held
    // before. On taking a number, the lines stored under it without a header are
    // removed. False when another desktop is typing an entry under it now. Throws DbError.
    bool claim(Database &db, const QString &nomor);
    // Removes the lines without a header of the number held, then lets go of it.
    void abandon(Database &db);
    // Lets go of the number; what is stored under it stays.
    void release();

    const QString &number() const { return m_nomor; }
    bool holds(const QString &nomor) const { return !m_nomor.isEmpty() && m_nomor == nomor.trimmed(); }

private:
    const JournalTables &m_kind;
    QString m_nomor;
    QString m_connection;
};

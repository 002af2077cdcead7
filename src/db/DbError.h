#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>

struct DataSource;

// A failed statement: what ran, what the driver said, and whether a key was duplicated.
// Failures of the data source itself (a file that cannot be written or has gone, a lock
// held too long, a server out of reach) carry a condition and a message that says what
// happened and what to do; report message(), never the driver's text alone.
class DbError : public std::runtime_error
{
public:
    enum class Condition {
        Statement,   // the statement itself failed (or no condition is known)
        CannotWrite, // SQLite: the file is read-only or the disk is full
        Missing,     // SQLite: the file is missing or was moved
        Locked,      // SQLite: another program held the lock beyond the busy timeout
        Unreachable, // PostgreSQL: the server cannot be reached or the connection dropped
        Busy,        // PostgreSQL: another desktop held what was needed beyond the lock wait (or a deadlock)
        Refused,     // SQLite: the book is open in another program, read-only to this user, or has a second
                     // name (a hard link); not opened, or nothing written
        Damaged,     // SQLite: the file is no database, or its content is damaged
    };

    DbError(const QString &statement, const QSqlError &error);
    DbError(const QString &statement, const QString &driverText, bool duplicateKey = false);
    // The failure as the data source explains it: the condition and its message.
    DbError(const QString &statement, const QSqlError &error, const DataSource &source, int busyTimeoutMs = 0);
    // A failure this program found itself, already in the user's words.
    DbError(const QString &statement, Condition condition, const QString &message, const QString &sourceName);

    const QString &statement() const { return m_statement; }
    const QString &driverText() const { return m_driverText; }
    bool isDuplicateKey() const { return m_duplicate; }
    Condition condition() const { return m_condition; }
    // For the user: what happened and what to do, naming the data source (and the file),
    // then the database's own text as a detail line. A failed statement of no known
    // condition gives the driver's text.
    QString message() const;
    // The data source the failure came from; empty when not known.
    const QString &sourceName() const { return m_sourceName; }
    // A Busy failure names the runs of other desktops it waited behind ("Posting Transaksi");
    // the empty names are left out. Nothing for other conditions.
    void nameBusyRuns(const QStringList &runs);
    // The runs another desktop holds now, asked of the failure's data source once its
    // transaction has ended; what the shared message helper shows for a Busy failure.
    DbError withBusyRuns() const;

    static bool isDuplicate(const QSqlError &error);
    // The condition a driver's error stands for, given where the data source leads.
    static Condition classify(const QSqlError &error, const DataSource &source);

private:
    QString m_statement;
    QString m_driverText;
    bool m_duplicate = false;
    Condition m_condition = Condition::Statement;
    QString m_headline;
    QString m_sourceName;
};

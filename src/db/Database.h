#pragma once

#include "db/Dialect.h"
#include "db/Money.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class DbError;
class QSqlError;

// Where a named data source leads: an embedded SQLite file or a PostgreSQL server.
// Read from the user's settings; a password is never kept there (PostgreSQL reads
// its own password or service file).
struct DataSource
{
    QString name;
    Dialect::Kind driver = Dialect::Sqlite;
    QString file;     // SQLite
    QString host;     // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString options;  // extra libpq connect options, e.g. "sslmode=require"
    // How long a statement waits for a lock another desktop (or program) holds before it
    // gives up with DbError::Condition::Busy (PostgreSQL) or Locked (SQLite): the setting
    // "lockWaitMs" of the data source.
    int busyTimeoutMs = 5000;

    static constexpr const char *Akuntansi = "Akuntansi";
    static constexpr const char *Marvesta = "Marvesta";

    static DataSource fromSettings(const QString &name);
    // Whether the user's settings define the data source at all.
    static bool isDefined(const QString &name);
    static QString defaultFile(const QString &name);
    void save() const;
    QString describe() const;
};

// One open connection per data source. Statements take bound values only.
class Database
{
public:
    // Opens (or reopens) the data source and creates missing tables. A SQLite book is
    // refused (DbError::Condition::Refused) while another program has it open under any of
    // its names (this program's own connections share it), when this user may not write
    // the file or its folder, and when the file has another name (a hard link), under which a
    // crash's journal would be missed: the refusal says which name to keep (the one with a
    // "-journal" file beside it). A URI name ("file:...") stands for its file. A file that is
    // no database, or a damaged one, is named as such (DbError::Condition::Damaged). Throws DbError.
    //
    // Once open, a book that gains a second name is written no more: every statement that may
    // write (as SQLite judges the statement it compiled, whatever its first word), and every
    // commit of a transaction that wrote, first asks the held descriptor how many names the
    // file has, and refuses (Refused) by the book's name with nothing written.
    static Database &open(const DataSource &source);
    // Opens a data source to read from it only: no table is created in it, a missing
    // SQLite file stays missing, and PostgreSQL refuses every write. Throws DbError.
    static Database &openReadOnly(const DataSource &source);
    static bool isOpen(const QString &name = QString::fromLatin1(DataSource::Akuntansi));
    // The connection of a data source that is open; throws DbError when it is not.
    static Database &get(const QString &name = QString::fromLatin1(DataSource::Akuntansi));
    static void close(const QString &name);
    static void closeAll();
    // Test seam: called as this program lets go of its hold on a SQLite book, just before the
    // hold's descriptor closes.
    static void setBookReleaseHook(std::function<void()> hook);

    const QString &name() const { return m_name; }
    const DataSource &source() const { return m_source; }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase handle() const;
    // Names the server session statements run on: it changes whenever the connection is
    // opened again, and is never reused in this program. What a session held (its session
    // locks) is gone once the session changed; 0 while the connection is known lost.
    quint64 session() const { return m_dropped ? 0 : m_session; }

    // Runs one statement with positional '?' values; throws DbError on failure. On
    // PostgreSQL a dropped connection is opened again once: outside a transaction a
    // reading statement is then run again; a statement that may have written is not.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // A statement run many times with new values: prepared once here, then run with
    // execPrepared(). exec() prepares anew each time, which costs a server round trips.
    // Throws DbError.
    QSqlQuery prepare(const QString &sql);
    void execPrepared(QSqlQuery &statement, const QVariantList &values);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    bool exists(const QString &sql, const QVariantList &values = {});
    bool tableExists(const QString &table);

    // Transactions nest: only the outermost one begins and commits. A SQLite book's
    // transaction takes the write lock at its start unless it is one that mostly reads.
    enum class Begin { Writing, Reading };
    void begin(Begin how = Begin::Writing);
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Serialises one kind of run between desktops for the current transaction. A wait that
    // runs out throws DbError (Busy) naming the run that holds the lock.
    //
    // The one lock order of every path that writes journals, so that no two of them can
    // deadlock on PostgreSQL:
    //  1. advisory locks: the posting run ("posting"), then the import's run ("IMPORTAKUN"),
    //     then the per-kind gates and holds of new entries (NewEntryLock);
    //  2. header tables, kinds in JournalKinds::all() order: a run locks each whole header
    //     table it writes (Dialect::lockTable); a single-journal writer first locks its
    //     header row (SELECT ... FOR UPDATE / FOR SHARE, or the row's own UPDATE/DELETE)
    //     before it touches any line of that journal, or, for a new journal whose header is
    //     still to come, the header table for its writes (lockForWrites);
    //  3. line tables, same kind order;
    //  4. year tables (SALDOAWALyyyy), then the chart (TABELAKUN) and other tables.
    // Never take a header, row or table, after writing a line of the same kind in the same
    // transaction. Every wait is bounded (DataSource::busyTimeoutMs).
    void lockRun(const QString &key);
    // The run lock when no other desktop holds it now; false, waiting for nobody, when one does.
    // Always granted on SQLite.
    bool tryLockRun(const QString &key);
    // The long runs ("Posting Transaksi", "Impor Transaksi", ...) whose run lock another
    // desktop holds now. None on SQLite, and none inside a transaction (a failed one cannot ask).
    QStringList runsElsewhere();
    // A lock of this connection that outlives transactions, until unlocked or the
    // connection ends; false when another desktop holds it. Always granted on
    // SQLite, whose book one program alone may open. Keys of a space never meet run keys.
    bool tryLockSession(const QString &space, const QString &key);
    void unlockSession(const QString &space, const QString &key);
    // The keys the query `keys` gives (one text column) whose lock in the space of
    // tryLockSession another connection holds now. One statement however many keys, and
    // no lock taken, so a long list costs the server's lock table nothing. None on SQLite.
    QStringList heldElsewhere(const QString &space, const QString &keys, const QVariantList &values = {});
    // Until the current transaction ends: a lock on `space` that shared holders take side by
    // side and an exclusive one alone, waiting for the others. Nothing on SQLite.
    void lockForTransaction(const QString &space, bool exclusive);
    // Until the current transaction ends: the lock the transaction's own writes to `table`
    // would take, taken ahead of them to keep the lock order. A run holding the table is
    // waited for (within the lock wait), one starting waits; other writers are not held up.
    // Nothing on SQLite, where the first write takes the file's write lock.
    void lockForWrites(const QString &table);

private:
    Database(const DataSource &source);
    DbError failure(const QString &statement, const QSqlError &error) const;
    // Opens the dropped connection again; false when the server still cannot be reached.
    bool reconnect();
    // What every server session of the connection is given anew (PostgreSQL): the bound of
    // its lock waits, its keepalives, and read-only for a source opened to be read.
    void setUpSession();
    QSqlQuery run(const QString &sql, const QVariantList &values, QSqlError *error);
    static Database &connect(const DataSource &source, bool readOnly);
    // Before a write: refuses a SQLite book that has gained a second name since it was opened.
    void refuseNewNames();
    // Once per transaction, at its first write; every time outside one.
    void beforeWrite();
    QString m_name;
    DataSource m_source;
    Dialect m_dialect;
    int m_depth = 0;
    bool m_failed = false;
    bool m_dropped = false; // the connection was lost: the next action opens it again
    bool m_readOnly = false;
    bool m_wrote = false; // the current transaction has run a statement that may write
    quint64 m_session = 0;
    std::shared_ptr<void> m_bookHold; // SQLite: this program's hold on the book
};

// Binding helpers: NULL of the right type, money as its raw count.
namespace Sql {
QVariant nullText();
QVariant nullInt();
QVariant money(Money m);
QVariant money(const std::optional<Money> &m); // NULL when empty
// The one reader of a stored amount: empty for NULL, else the exact count. Anything that is not a
// whole count inside the range (a real, a text or a blob in an older SQLite book; a PostgreSQL
// numeric with a fraction) throws DbError rather than being rounded, cut, clamped or read as 0.
// PostgreSQL's numeric text of a whole count ("123", "123.0000", a sum of BIGINT) is exact; a
// text read from a SQLite book, digits or not, is refused (the book open as "Akuntansi" decides).
std::optional<Money> toMoney(const QVariant &v);
QVariant date(const QDate &d);                   // ISO text; NULL when invalid
} // namespace Sql

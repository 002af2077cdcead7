#include "db/Database.h"

#include "db/DbError.h"
#include "db/OutputFile.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::map<QString, std::unique_ptr<Database>> &registry()
{
    static std::map<QString, std::unique_ptr<Database>> r;
    return r;
}

quint64 nextSession()
{
    static quint64 last = 0;
    return ++last;
}

// A connection is given up as dead after about two minutes without an answer from the other
// end (60 s idle, then six probes 10 s apart), on the desktop's side and the server's.
constexpr int KeepaliveIdleS = 60, KeepaliveIntervalS = 10, KeepaliveCount = 6;

// libpq's options: the desktop's side of the keepalives first, so the data source's own
// options can still change them.
QString connectOptions(const DataSource &source)
{
    QString options = QStringLiteral("keepalives=1;keepalives_idle=%1;keepalives_interval=%2;keepalives_count=%3")
                          .arg(KeepaliveIdleS)
                          .arg(KeepaliveIntervalS)
                          .arg(KeepaliveCount);
    if (!source.options.isEmpty())
        options += QLatin1Char(';') + source.options;
    return options;
}

// This program's claim on a SQLite book: a write lock on the book file itself, so every name
// of the file (links, "..", a URI) meets it and no file beside the book can be removed to
// pass it. SQLite's own locks are classic POSIX locks on bytes 0x40000000-0x400001ff of the
// same file, let go by unlocking the whole file: a classic lock of ours would merge with
// them, and fall with that unlocking or when SQLite closes any descriptor of the book. An open
// file description lock (F_OFD_SETLK) belongs to our descriptor alone, and on a byte far past
// SQLite's range and any book's size it never meets theirs. Taken once per book (device and inode) however many
// connections the program opens; the kernel lets it go when the program ends, crashed or not.
constexpr off_t HoldByte = off_t(1) << 62;

std::function<void()> &bookReleaseHook()
{
    static std::function<void()> hook;
    return hook;
}

class BookHold
{
public:
    explicit BookHold(int fd) : m_fds{fd} {}
    ~BookHold()
    {
        if (bookReleaseHook())
            bookReleaseHook()();
        for (int fd : m_fds)
            ::close(fd);
    }
    // The book as it stands now, whatever its names have become.
    int fd() const { return m_fds.front(); }
    BookHold(const BookHold &) = delete;
    BookHold &operator=(const BookHold &) = delete;
    // A descriptor of the held book opened meanwhile: closed only with the hold, since closing
    // it now would drop SQLite's locks.
    void keep(int fd) { m_fds.push_back(fd); }

private:
    std::vector<int> m_fds;
};

DbError refused(const DataSource &source, const QString &message)
{
    return DbError(QStringLiteral("open %1").arg(source.describe()), DbError::Condition::Refused, message, source.name);
}

DbError readOnlyBook(const DataSource &source)
{
    return refused(source,
                   QStringLiteral("Database %1 hanya dapat dibaca (read-only) oleh pengguna ini: berkas itu atau "
                                  "foldernya tidak boleh ditulis, sehingga database tidak dibuka. Mintalah izin "
                                  "tulis pada berkas dan foldernya kepada pengelola komputer.")
                       .arg(source.file));
}

// SQLite looks for a hot journal only beside the name it opens: after a crash under one hard
// link, opening the book by another misses the journal, and a later opening by the first rolls
// it back over what was written since. A symbolic link leads SQLite to the file's own name.
// The other name cannot be found from the file; what is beside this one says which to keep.
const char *const SecondNameWhy = "bila program berhenti di tengah penyimpanan, pemulihannya hanya ditemukan lewat "
                                  "nama yang dipakai saat itu, dan database rusak bila dibuka lewat nama lain.";

void refuseSecondNames(const DataSource &source, const struct stat &st)
{
    if (st.st_nlink <= 1)
        return;
    const QString journal = source.file + QStringLiteral("-journal");
    const QFileInfo beside(journal);
    const QString which =
        beside.exists() && beside.size() > 0
            ? QStringLiteral("Di samping nama ini ada berkas pemulihan %1 dari penyimpanan yang terhenti: simpan nama "
                             "ini (%2) dan berkas pemulihannya, hapus nama lain berkas itu, lalu buka kembali.")
                  .arg(journal, source.file)
            : QStringLiteral("Di samping nama ini tidak ada berkas pemulihan (%1). Bila di samping nama lain berkas "
                             "itu ada berkas yang namanya berakhiran \"-journal\", simpan nama lain itu: hapus nama "
                             "ini (%2) dan buka database lewat nama lain itu. Bila tidak ada, simpan nama ini dan "
                             "hapus nama lain itu.")
                  .arg(journal, source.file);
    throw refused(source, QStringLiteral("Database %1 mempunyai lebih dari satu nama (hard link), sehingga database "
                                         "tidak dibuka: %2 %3 Symbolic link boleh dipakai.")
                              .arg(source.file, QString::fromUtf8(SecondNameWhy), which));
}

// The book by its name, as it stands before SQLite opens it again (a reconnection).
void checkBookNames(const DataSource &source)
{
    struct stat st;
    if (::stat(QFile::encodeName(source.file).constData(), &st) == 0)
        refuseSecondNames(source, st);
}

// The file a book's name leads to, as an absolute name SQLite cannot read as a URI. SQLite
// takes a name starting "file:" as a URI (writable books are opened with URI names on, for
// ATTACH): such a name stands for its file, and may ask nothing else of SQLite.
QString bookFile(const DataSource &source)
{
    QString path = source.file;
    if (path.startsWith(QLatin1String("file:"))) {
        const QUrl uri(path);
        const QString host = uri.host();
        if (!uri.isValid() || uri.hasQuery() || uri.hasFragment() ||
            !(host.isEmpty() || host == QLatin1String("localhost")) || uri.path().isEmpty())
            throw refused(source,
                          QStringLiteral("Nama database %1 tidak dapat dipakai: tuliskan nama berkasnya saja, tanpa "
                                         "\"file:\" dan tanpa parameter.")
                              .arg(source.file));
        path = uri.path(QUrl::FullyDecoded);
    }
    // Not cleaned: ".." after a symbolic link is the kernel's to resolve, as SQLite does.
    return QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
}

// SQLite writes its journal beside the file itself, wherever a link leads.
void requireWritableFolder(const DataSource &source)
{
    const QString folder = QFileInfo(QFileInfo(source.file).canonicalFilePath()).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        throw readOnlyBook(source);
}

using BookKey = std::pair<dev_t, ino_t>;

std::map<BookKey, std::weak_ptr<BookHold>> &heldBooks()
{
    static std::map<BookKey, std::weak_ptr<BookHold>> held;
    return held;
}

// Null when the file cannot be opened for a reason SQLite will tell better (a missing folder).
std::shared_ptr<void> holdBook(const DataSource &source, bool letSqliteSay)
{
    const QByteArray path = QFile::encodeName(source.file);
    // This program's connections share one hold (two descriptions' locks meet even within one
    // program), found by the book's name alone: closing a second descriptor of the book would
    // drop every POSIX lock SQLite holds on it for the connections open.
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (auto mine = heldBooks()[{st.st_dev, st.st_ino}].lock()) {
            refuseSecondNames(source, st);
            if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0)
                throw readOnlyBook(source);
            requireWritableFolder(source);
            return mine;
        }
    }
    // The mode SQLite gives a book it creates.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS)
            throw readOnlyBook(source);
        if (letSqliteSay)
            return nullptr;
        throw DbError(QStringLiteral("open %1").arg(source.describe()),
                      QStringLiteral("Database %1 tidak dapat dibuka: %2.").arg(source.file, OutputFile::reason(err)));
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw DbError(QStringLiteral("open %1").arg(source.describe()),
                      QStringLiteral("Database %1 tidak dapat dibuka: %2.").arg(source.file, OutputFile::reason(err)));
    }
    const BookKey key{st.st_dev, st.st_ino};
    // Renamed onto the name since the look-up: a book held here after all, whose descriptor
    // stays open as long as the hold.
    if (auto mine = heldBooks()[key].lock()) {
        mine->keep(fd);
        refuseSecondNames(source, st);
        requireWritableFolder(source);
        return mine;
    }
    auto hold = std::make_shared<BookHold>(fd); // closes fd on every way out
    refuseSecondNames(source, st);
    requireWritableFolder(source);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = HoldByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int err = errno;
        if (err != EAGAIN && err != EACCES)
            throw DbError(
                QStringLiteral("open %1").arg(source.describe()),
                QStringLiteral("Database %1 tidak dapat dikunci: %2.").arg(source.file, OutputFile::reason(err)));
        // One program per book: two programs' new entries would take each other's lines.
        throw refused(source,
                      QStringLiteral("Database %1 sedang dibuka oleh program lain. Satu berkas database hanya dapat "
                                     "dipakai oleh satu program; tutup program itu terlebih dahulu. Untuk dipakai "
                                     "di beberapa komputer sekaligus, gunakan server PostgreSQL.")
                          .arg(source.file));
    }
    heldBooks()[key] = hold;
    return hold;
}
} // namespace

DataSource DataSource::fromSettings(const QString &name)
{
    QSettings settings;
    settings.beginGroup(name);
    DataSource ds;
    ds.name = name;
    const QString driver = settings.value("driver").toString().toLower();
    ds.busyTimeoutMs = settings.value("lockWaitMs", ds.busyTimeoutMs).toInt();
    if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres")) {
        ds.driver = Dialect::Postgres;
        ds.host = settings.value("host").toString();
        ds.port = settings.value("port", 5432).toInt();
        ds.database = settings.value("database").toString();
        ds.user = settings.value("user").toString();
        ds.options = settings.value("options").toString();
    } else {
        ds.driver = Dialect::Sqlite;
        ds.file = settings.value("file").toString();
        if (ds.file.isEmpty())
            ds.file = defaultFile(name);
    }
    return ds;
}

bool DataSource::isDefined(const QString &name)
{
    QSettings settings;
    settings.beginGroup(name);
    return settings.contains(QStringLiteral("driver")) || settings.contains(QStringLiteral("file"));
}

QString DataSource::defaultFile(const QString &name)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(name.toLower() + QStringLiteral(".sqlite"));
}

void DataSource::save() const
{
    QSettings settings;
    settings.beginGroup(name);
    settings.remove(QString());
    if (driver == Dialect::Postgres) {
        settings.setValue("driver", "postgresql");
        settings.setValue("host", host);
        settings.setValue("port", port);
        settings.setValue("database", database);
        settings.setValue("user", user);
        if (!options.isEmpty())
            settings.setValue("options", options);
    } else {
        settings.setValue("driver", "sqlite");
        settings.setValue("file", file);
    }
}

QString DataSource::describe() const
{
    if (driver == Dialect::Postgres)
        return QStringLiteral("%1 (PostgreSQL %2@%3:%4/%5)").arg(name, user, host).arg(port).arg(database);
    return QStringLiteral("%1 (%2)").arg(name, file);
}

Database::Database(const DataSource &source)
    : m_name(source.name), m_source(source), m_dialect(source.driver), m_session(nextSession())
{
}

Database &Database::connect(const DataSource &given, bool readOnly)
{
    close(given.name);
    DataSource source = given;
    std::shared_ptr<void> bookHold;
    if (source.driver == Dialect::Sqlite && !readOnly) {
        source.file = bookFile(given);
        QDir().mkpath(QFileInfo(source.file).absolutePath());
        // Before SQLite: a book another program holds is not handed to SQLite at all.
        bookHold = holdBook(source, true);
    }
    std::unique_ptr<Database> db(new Database(source));
    {
        QSqlDatabase h;
        if (source.driver == Dialect::Postgres) {
            h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), source.name);
            h.setHostName(source.host);
            h.setPort(source.port);
            h.setDatabaseName(source.database);
            h.setUserName(source.user);
            h.setConnectOptions(connectOptions(source));
        } else {
            if (readOnly && !QFileInfo::exists(source.file))
                throw DbError(QStringLiteral("open %1").arg(source.describe()),
                              QStringLiteral("The file %1 does not exist").arg(source.file));
            h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source.name);
            h.setDatabaseName(source.file);
            // URI names let a read-only file be attached to the books ("file:...?mode=ro").
            h.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(source.busyTimeoutMs)
                                         : QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(source.busyTimeoutMs));
        }
        h.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!h.open()) {
            const QSqlError err = h.lastError();
            h = QSqlDatabase();
            QSqlDatabase::removeDatabase(source.name);
            throw DbError(QStringLiteral("open %1").arg(source.describe()), err, source);
        }
        if (source.driver == Dialect::Sqlite && !readOnly && !bookHold) {
            try {
                bookHold = holdBook(source, false);
            } catch (...) {
                h.close();
                h = QSqlDatabase();
                QSqlDatabase::removeDatabase(source.name);
                throw;
            }
        }
        db->m_bookHold = std::move(bookHold);
    }
    db->m_readOnly = readOnly;
    Database &ref = *db;
    registry()[source.name] = std::move(db);
    try {
        ref.setUpSession();
    } catch (...) {
        close(source.name);
        throw;
    }
    return ref;
}

Database &Database::open(const DataSource &source)
{
    Database &ref = connect(source, false);
    try {
        if (source.driver == Dialect::Sqlite) {
            ref.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            // The default 2 MB page cache is outgrown by a year's lines; past it each pass re-reads pages.
            ref.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        }
        Schema::ensure(ref);
    } catch (...) {
        close(source.name);
        throw;
    }
    return ref;
}

Database &Database::openReadOnly(const DataSource &source)
{
    return connect(source, true);
}

bool Database::isOpen(const QString &name)
{
    return registry().count(name) > 0;
}

Database &Database::get(const QString &name)
{
    auto it = registry().find(name);
    if (it == registry().end())
        throw DbError(QString(), QStringLiteral("The data source \"%1\" is not open").arg(name));
    return *it->second;
}

void Database::close(const QString &source)
{
    // A copy: the caller's name may be the key of the entry erased below.
    const QString name = source;
    auto it = registry().find(name);
    if (it == registry().end())
        return;
    // Its hold on a SQLite book goes last: letting go closes a descriptor of the book, which
    // would drop the locks SQLite still holds for the connection.
    const std::unique_ptr<Database> closing = std::move(it->second);
    registry().erase(it);
    {
        QSqlDatabase h = QSqlDatabase::database(name, false);
        h.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void Database::closeAll()
{
    while (!registry().empty())
        close(registry().begin()->first);
}

void Database::setBookReleaseHook(std::function<void()> hook)
{
    bookReleaseHook() = std::move(hook);
}

void Database::refuseNewNames()
{
    struct stat st;
    const int fd = std::static_pointer_cast<BookHold>(m_bookHold)->fd();
    if (::fstat(fd, &st) != 0 || st.st_nlink <= 1)
        return;
    throw DbError(
        QStringLiteral("write %1").arg(m_source.describe()), DbError::Condition::Refused,
        QStringLiteral("Database %1 kini mempunyai lebih dari satu nama (hard link): nama lain dibuat selagi "
                       "program ini memakainya, sehingga perubahan tidak disimpan dan tidak ada yang ditulis. "
                       "Selama nama itu ada, %2 Simpan nama %1 (nama yang dipakai program ini), hapus nama "
                       "lain berkas itu, lalu ulangi.")
            .arg(m_source.file, QString::fromUtf8(SecondNameWhy)),
        m_source.name);
}

void Database::beforeWrite()
{
    // PostgreSQL and a book opened to be read hold no book.
    if (!m_bookHold)
        return;
    if (m_depth > 0) {
        if (m_wrote)
            return;
        m_wrote = true;
    }
    refuseNewNames();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

DbError Database::failure(const QString &statement, const QSqlError &error) const
{
    return DbError(statement, error, m_source, m_source.driver == Dialect::Sqlite ? m_source.busyTimeoutMs : 0);
}

bool Database::reconnect()
{
    if (!m_dialect.isPostgres() && !m_readOnly)
        checkBookNames(m_source);
    QSqlDatabase h = handle();
    h.close();
    if (!h.open())
        return false;
    m_dropped = false;
    m_session = nextSession();
    setUpSession();
    return true;
}

void Database::setUpSession()
{
    // SQLite waits through its busy timeout, set when the file is opened.
    if (!m_dialect.isPostgres())
        return;
    // The server's side of the keepalives: a desktop whose network died lets go of its
    // session locks within minutes, not after the system's two hours. Unix sockets ignore them.
    // A source opened to be read only (the import's) stays so on every connection.
    QSqlQuery q(handle());
    q.prepare(QStringLiteral(
                  "SELECT set_config('lock_timeout', ?, false), set_config('tcp_keepalives_idle', ?, false), "
                  "set_config('tcp_keepalives_interval', ?, false), set_config('tcp_keepalives_count', ?, false)%1")
                  .arg(m_readOnly ? QStringLiteral(", set_config('default_transaction_read_only', 'on', false)")
                                  : QString()));
    q.bindValue(0, QStringLiteral("%1ms").arg(std::max(1, m_source.busyTimeoutMs)));
    q.bindValue(1, QString::number(KeepaliveIdleS));
    q.bindValue(2, QString::number(KeepaliveIntervalS));
    q.bindValue(3, QString::number(KeepaliveCount));
    if (!q.exec())
        throw failure(q.lastQuery(), q.lastError());
}

namespace {
// Whether a statement leaves a SQLite book's content as it is, as SQLite judges the statement
// it compiled (a WITH may insert, a PRAGMA or EXPLAIN may only read); anything it cannot judge
// may write.
bool sqliteReads(sqlite3_stmt *statement)
{
    return statement && sqlite3_stmt_readonly(statement);
}

bool sqliteReads(const QSqlQuery &prepared)
{
    const QVariant h = prepared.result() ? prepared.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return false;
    return sqliteReads(*static_cast<sqlite3_stmt *const *>(h.constData()));
}
} // namespace

QSqlQuery Database::run(const QString &sql, const QVariantList &values, QSqlError *error)
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    bool ok;
    // On a held book even a statement without values is compiled first, to be judged as compiled
    // and run as compiled; one that does not compile fails with its own error.
    if (values.isEmpty() && !m_bookHold) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok && m_bookHold && !sqliteReads(q))
            beforeWrite();
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ok = ok && q.exec();
    }
    *error = ok ? QSqlError() : q.lastError();
    return q;
}

namespace {
// What a lost connection may run again: a plain SELECT. A WITH may hold an UPDATE or INSERT
// (the program's batched writes are such), which may have been done before the loss.
bool safeToRunAgain(const QString &sql)
{
    return sql.trimmed().left(6).toUpper() == QLatin1String("SELECT");
}
} // namespace

QSqlQuery Database::exec(const QString &sql, const QVariantList &values)
{
    // A connection lost earlier is opened again before the next action, outside a transaction.
    if (m_dropped && m_depth == 0 && !reconnect())
        throw failure(sql, handle().lastError());
    QSqlError error;
    QSqlQuery q = run(sql, values, &error);
    if (!error.isValid())
        return q;
    if (DbError::classify(error, m_source) != DbError::Condition::Unreachable)
        throw failure(sql, error);
    m_dropped = true;
    if (m_depth == 0 && safeToRunAgain(sql) && reconnect()) {
        q = run(sql, values, &error);
        if (!error.isValid())
            return q;
    }
    throw failure(sql, error);
}

QSqlQuery Database::prepare(const QString &sql)
{
    if (m_dropped && m_depth == 0 && !reconnect())
        throw failure(sql, handle().lastError());
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (DbError::classify(q.lastError(), m_source) == DbError::Condition::Unreachable)
            m_dropped = true;
        throw failure(sql, q.lastError());
    }
    return q;
}

void Database::execPrepared(QSqlQuery &statement, const QVariantList &values)
{
    if (m_bookHold && !sqliteReads(statement))
        beforeWrite();
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i, values[i]);
    if (statement.exec())
        return;
    if (DbError::classify(statement.lastError(), m_source) == DbError::Condition::Unreachable)
        m_dropped = true;
    throw failure(statement.lastQuery(), statement.lastError());
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::exists(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = exec(sql, values);
    return q.next();
}

bool Database::tableExists(const QString &table)
{
    if (m_dialect.isPostgres())
        return exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = ?"),
                      {table.toLower()});
    return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND LOWER(name) = ?"),
                  {table.toLower()});
}

void Database::begin(Begin how)
{
    if (m_depth++ > 0)
        return;
    m_failed = false;
    m_wrote = false;
    if (m_dropped)
        reconnect();
    if (!m_dialect.isPostgres() && !m_readOnly && how == Begin::Writing) {
        // A user operation that writes takes the write lock first, so it waits for another
        // program's write within the busy timeout; one that read first could only fail once it
        // came to write. One that only reads begins as Reading and waits for no writer.
        QSqlQuery immediate(handle());
        if (immediate.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return;
        m_depth = 0;
        throw failure(QStringLiteral("BEGIN IMMEDIATE"), immediate.lastError());
    }
    if (handle().transaction())
        return;
    QSqlError error = handle().lastError();
    // Nothing has run yet: a connection found lost is opened again and asked once more.
    if (DbError::classify(error, m_source) == DbError::Condition::Unreachable && reconnect() &&
        handle().transaction())
        return;
    if (DbError::classify(error, m_source) == DbError::Condition::Unreachable)
        m_dropped = true;
    m_depth = 0;
    throw failure(QStringLiteral("BEGIN"), error);
}

void Database::commit()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    if (m_failed) {
        handle().rollback();
        throw DbError(QStringLiteral("COMMIT"), QStringLiteral("An inner step failed; nothing was saved"));
    }
    if (m_wrote && m_bookHold) {
        // A name made since the first write: the commit would leave its journal beside this one.
        try {
            refuseNewNames();
        } catch (const DbError &) {
            handle().rollback();
            throw;
        }
    }
    if (!handle().commit()) {
        const QSqlError err = handle().lastError();
        handle().rollback();
        if (DbError::classify(err, m_source) == DbError::Condition::Unreachable)
            m_dropped = true;
        throw failure(QStringLiteral("COMMIT"), err);
    }
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        m_failed = true; // the outermost owner decides; it can no longer commit
        return;
    }
    handle().rollback();
    m_failed = false;
}

namespace {
// The runs others wait behind, by their lock key, as the program names them.
// A run that keeps others out holds their keys after its own: the most particular run first.
const std::pair<const char *, const char *> LongRuns[] = {{"statements", "Laporan Keuangan"},
                                                           {"vouchers", "Impor Voucher"},
                                                           {"posting", "Posting Transaksi"},
                                                           {"IMPORTAKUN", "Impor Transaksi"}};

QString runName(const QString &key)
{
    for (const auto &[k, name] : LongRuns)
        if (key == QLatin1String(k))
            return QString::fromUtf8(name);
    return QString();
}
} // namespace

void Database::lockRun(const QString &key)
{
    // SQLite: the first write of the transaction takes the file's write lock.
    if (!m_dialect.isPostgres())
        return;
    try {
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {key});
    } catch (DbError &e) {
        if (e.condition() == DbError::Condition::Busy)
            e.nameBusyRuns({runName(key)});
        throw;
    }
}

bool Database::tryLockRun(const QString &key)
{
    if (!m_dialect.isPostgres())
        return true;
    return scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?))"), {key}).toBool();
}

QStringList Database::runsElsewhere()
{
    QStringList names;
    if (!m_dialect.isPostgres() || m_depth > 0)
        return names;
    QStringList parts;
    QVariantList keys;
    for (int i = 0; i < int(std::size(LongRuns)); ++i) {
        parts << QStringLiteral("SELECT %1, CAST(? AS TEXT)").arg(i);
        keys << QString::fromUtf8(LongRuns[i].first);
    }
    // A one-key advisory lock shows the key's high half as classid, its low half as objid.
    QSqlQuery q = exec(QStringLiteral("SELECT l.pid, MIN(keys.i) FROM (%1) AS keys (i, k) JOIN pg_locks l "
                                      "ON l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted "
                                      "AND l.pid <> pg_backend_pid() "
                                      "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                      "AND CAST(CAST(l.objid AS TEXT) AS BIGINT) = (CAST(hashtext(keys.k) AS BIGINT) & 4294967295) "
                                      "AND CAST(CAST(l.classid AS TEXT) AS BIGINT) = "
                                      "((CAST(hashtext(keys.k) AS BIGINT) >> 32) & 4294967295) "
                                      "GROUP BY l.pid ORDER BY 2")
                           .arg(parts.join(QStringLiteral(" UNION ALL "))),
                       keys);
    // A run holds the locks of the runs it keeps out too (posting holds the import's): each
    // desktop is named by the first of the runs it holds.
    while (q.next()) {
        const QString name = QString::fromUtf8(LongRuns[q.value(1).toInt()].second);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

bool Database::tryLockSession(const QString &space, const QString &key)
{
    if (!m_dialect.isPostgres())
        return true;
    // The two-key form lives apart from the one-key run locks.
    return scalar(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?), hashtext(?))"), {space, key}).toBool();
}

void Database::unlockSession(const QString &space, const QString &key)
{
    if (m_dialect.isPostgres())
        exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?), hashtext(?))"), {space, key});
}

QStringList Database::heldElsewhere(const QString &space, const QString &keys, const QVariantList &values)
{
    QStringList held;
    if (!m_dialect.isPostgres())
        return held;
    // A two-key advisory lock shows its keys as classid and objid, unsigned.
    QSqlQuery q = exec(QStringLiteral("SELECT k FROM (%1) AS keys (k) WHERE (CAST(hashtext(k) AS BIGINT) & 4294967295) IN "
                                      "(SELECT CAST(CAST(objid AS TEXT) AS BIGINT) FROM pg_locks WHERE locktype = 'advisory' "
                                      "AND objsubid = 2 AND granted AND pid <> pg_backend_pid() "
                                      "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                      "AND CAST(CAST(classid AS TEXT) AS BIGINT) = (CAST(hashtext(?) AS BIGINT) & 4294967295))")
                           .arg(keys),
                       QVariantList(values) << space);
    while (q.next())
        held << q.value(0).toString();
    return held;
}

void Database::lockForTransaction(const QString &space, bool exclusive)
{
    if (!m_dialect.isPostgres())
        return;
    exec(exclusive ? QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), 0)")
                   : QStringLiteral("SELECT pg_advisory_xact_lock_shared(hashtext(?), 0)"),
         {space});
}

void Database::lockForWrites(const QString &table)
{
    if (m_dialect.isPostgres())
        exec(QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE").arg(table));
}

QVariant Sql::nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

QVariant Sql::nullInt()
{
    return QVariant(QMetaType::fromType<qlonglong>());
}

QVariant Sql::money(Money m)
{
    return QVariant(qlonglong(m.raw()));
}

QVariant Sql::money(const std::optional<Money> &m)
{
    return m ? money(*m) : nullInt();
}

namespace {

// What a stored amount that is no exact count is, in the refusal's words.
QString inexactKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("bilangan real");
    case QMetaType::QString:
        return QStringLiteral("teks \"%1\"").arg(v.toString().left(40));
    case QMetaType::QByteArray:
        return QStringLiteral("blob");
    default:
        return QString::fromLatin1(v.metaType().name());
    }
}

// PostgreSQL's text of a numeric: digits, and a fraction only of zeros for a whole count.
std::optional<qint64> wholeNumeric(const QString &text)
{
    static const QRegularExpression numeric(QStringLiteral("^(-?[0-9]+)(\\.0*)?$"));
    const QRegularExpressionMatch m = numeric.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 raw = m.captured(1).toLongLong(&ok);
    return ok ? std::optional(raw) : std::nullopt;
}

// Only PostgreSQL gives an exact count as text (a numeric, as its sums of BIGINT are). A text
// read from a SQLite book is one a column was given, which the named checks refuse.
bool booksGiveNumericText()
{
    const QString book = QString::fromLatin1(DataSource::Akuntansi);
    return Database::isOpen(book) && Database::get(book).dialect().isPostgres();
}

} // namespace

std::optional<Money> Sql::toMoney(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return Money::fromRaw(v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() <= qulonglong(std::numeric_limits<qint64>::max()))
            return Money::fromRaw(qint64(v.toULongLong()));
        break;
    case QMetaType::QString:
        if (!booksGiveNumericText())
            break;
        if (const auto raw = wholeNumeric(v.toString()))
            return Money::fromRaw(*raw);
        break;
    default:
        break;
    }
    // Even a real or a text that holds a whole count is refused: the named checks
    // (Dialect::inexactMoney) refuse every one stored, and the two must agree on what they let through.
    throw DbError(QString(), QStringLiteral("Sebuah jumlah tersimpan bukan nilai uang yang tepat (%1); "
                                            "jumlah itu tidak dibaca sebagai angka")
                                 .arg(inexactKind(v)));
}

QVariant Sql::date(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : nullText();
}

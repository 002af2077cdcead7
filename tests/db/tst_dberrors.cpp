#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// Failures of the data source itself reach the user as what happened and what to do,
// with the database's own words kept as a detail line; nothing half-done stays.
class TestDbErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void sqliteFile_data();
    void sqliteFile();
    void serverOutOfReach();
    void droppedConnectionIsOpenedAgain();
    void droppedConnectionRunsNoWriteAgain_data();
    void droppedConnectionRunsNoWriteAgain();
    void sessionKeepsItsSetUpAfterReconnect_data();
    void sessionKeepsItsSetUpAfterReconnect();
    void statementFailuresKeepTheirText();
};

namespace {

using C = DbError::Condition;

int loginRows(Database &db)
{
    return db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt();
}

// One user operation that writes: many rows in one transaction.
void writeSomething(Database &db)
{
    Transaction tx(db);
    for (int i = 0; i < 200; ++i)
        db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {QString(40, QChar('a' + i % 26))});
    tx.commit();
}

// Ends the server session of the database's connection, as a server restart or a lost network does.
void dropConnection(Database &db)
{
    QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "admin");
    admin.setHostName(db.source().host);
    admin.setPort(db.source().port);
    admin.setUserName(db.source().user);
    admin.setDatabaseName("postgres");
    QVERIFY(admin.open());
    QSqlQuery q(admin);
    QVERIFY(q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db.source().database +
                   "' AND pid <> pg_backend_pid()"));
    admin.close();
    admin = QSqlDatabase();
    QSqlDatabase::removeDatabase("admin");
}

void checkMessage(const DbError &e, C condition, const QString &where, const QString &what)
{
    QCOMPARE(int(e.condition()), int(condition));
    const QString m = e.message();
    QVERIFY2(m.contains("\"Akuntansi\""), qPrintable(m));
    QVERIFY2(m.contains(where), qPrintable(m));
    QVERIFY2(m.contains(what), qPrintable(m));
    QVERIFY2(m.endsWith("Keterangan database: " + e.driverText().trimmed()), qPrintable(m));
    QVERIFY(!e.driverText().isEmpty());
}

} // namespace

void TestDbErrors::sqliteFile_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("what");
    QTest::newRow("read-only file") << "readonly" << int(C::CannotWrite) << "tidak dapat ditulis";
    QTest::newRow("disk full") << "full" << int(C::CannotWrite) << "sudah penuh";
    QTest::newRow("locked by another program") << "locked" << int(C::Locked) << "dikunci oleh program lain";
    QTest::newRow("file removed") << "removed" << int(C::Missing) << "terhapus atau dipindahkan";
}

void TestDbErrors::sqliteFile()
{
    QFETCH(QString, condition);
    QFETCH(int, expected);
    QFETCH(QString, what);
    if (TestDb::postgresRequested())
        QSKIP("a condition of the embedded file");
    TestDb t;
    Database *db = &t.db();
    db->exec("INSERT INTO LOGININFO (userid) VALUES ('kept')");
    const QString file = QFileInfo(db->source().file).absoluteFilePath();
    QSqlDatabase locker;
    if (condition == "readonly") {
        // Root passes over file modes; the connection itself is made read-only as well.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QSqlDatabase h = db->handle();
        h.close();
        h.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(h.open());
    } else if (condition == "full") {
        db->exec("PRAGMA max_page_count = " + db->scalar("PRAGMA page_count").toString());
    } else if (condition == "locked") {
        DataSource quick = db->source();
        quick.busyTimeoutMs = 300;
        db = &Database::open(quick);
        // The write waits this long for the lock before giving up.
        QCOMPARE(db->scalar("PRAGMA busy_timeout").toInt(), 300);
        locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
        locker.setDatabaseName(file);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
    } else {
        QVERIFY(QFile::remove(file));
    }

    try {
        writeSomething(*db);
        QFAIL("the write went through");
    } catch (const DbError &e) {
        checkMessage(e, C(expected), file, what);
    }
    if (condition == "locked") {
        QSqlQuery(locker).exec("ROLLBACK");
        locker.close();
        locker = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");
    }
    if (condition == "readonly") {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QSqlDatabase h = db->handle();
        h.close();
        h.setConnectOptions(QString());
        QVERIFY(h.open());
    }
    // Nothing of the operation stays (a removed file is still read through the open connection).
    QCOMPARE(loginRows(*db), 1);
}

void TestDbErrors::serverOutOfReach()
{
    DataSource ds;
    ds.name = "Akuntansi";
    ds.driver = Dialect::Postgres;
    ds.host = "127.0.0.1";
    ds.port = 9; // nothing listens there
    ds.database = "akuntansi";
    ds.user = "akuntan";
    Database::closeAll();
    try {
        Database::open(ds);
        QFAIL("a server that is not there was reached");
    } catch (const DbError &e) {
        checkMessage(e, C::Unreachable, "127.0.0.1:9 (database akuntansi)", "tidak dapat dihubungi");
    }
    QVERIFY(!Database::isOpen("Akuntansi"));
}

void TestDbErrors::droppedConnectionIsOpenedAgain()
{
    if (!TestDb::postgresRequested())
        QSKIP("a PostgreSQL connection");
    TestDb t;
    Database &db = t.db();
    const QString pid = db.scalar("SELECT pg_backend_pid()").toString();
    const auto dropConnection = [&] { ::dropConnection(db); };
    db.exec("INSERT INTO LOGININFO (userid) VALUES ('kept')");

    // A read after the drop opens the connection again and goes through.
    dropConnection();
    try {
        QCOMPARE(loginRows(db), 1);
    } catch (const DbError &e) {
        QFAIL(qPrintable("the read after the drop failed: " + e.message() + " [" + e.statement() + "]"));
    }
    QVERIFY(db.scalar("SELECT pg_backend_pid()").toString() != pid);

    // A drop in the middle of an operation fails it whole, named as such.
    try {
        Transaction tx(db);
        db.exec("INSERT INTO LOGININFO (userid) VALUES ('lost')");
        dropConnection();
        db.exec("INSERT INTO LOGININFO (userid) VALUES ('lost')");
        tx.commit();
        QFAIL("the operation went through a dropped connection");
    } catch (const DbError &e) {
        checkMessage(e, C::Unreachable, db.source().host, "terputus");
    }
    // The next operation opens the connection again; nothing of the failed one stayed.
    try {
        writeSomething(db);
    } catch (const DbError &e) {
        QFAIL(qPrintable("the operation after the drop failed: " + e.message() + " [" + e.statement() + "]"));
    }
    QCOMPARE(loginRows(db), 201);
}

void TestDbErrors::droppedConnectionRunsNoWriteAgain_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("INSERT") << "INSERT INTO LOGININFO (userid) VALUES (?)";
    QTest::newRow("WITH ... INSERT") << "WITH v (u) AS (SELECT CAST(? AS TEXT)) INSERT INTO LOGININFO (userid) "
                                        "SELECT u FROM v";
}

// A statement that may have written before the connection was lost is not run again on the new
// one, whatever its first word: the loss is reported and the next operation goes on.
void TestDbErrors::droppedConnectionRunsNoWriteAgain()
{
    QFETCH(QString, write);
    if (!TestDb::postgresRequested())
        QSKIP("a PostgreSQL connection");
    TestDb t;
    Database &db = t.db();
    dropConnection(db);
    try {
        db.exec(write, {"twice?"});
        QFAIL("a write was run again on a new connection");
    } catch (const DbError &e) {
        checkMessage(e, C::Unreachable, db.source().host, "terputus");
    }
    QCOMPARE(loginRows(db), 0);
    db.exec(write, {"after"});
    QCOMPARE(loginRows(db), 1);
}

namespace {

// This program's end of the TCP connection whose local port is `port`; -1 when none.
int socketOnPort(int port)
{
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            continue;
        int local = -1;
        if (address.ss_family == AF_INET)
            local = ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
        else if (address.ss_family == AF_INET6)
            local = ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
        if (local == port)
            return fd;
    }
    return -1;
}

int socketOption(int fd, int level, int option)
{
    int value = -1;
    socklen_t size = sizeof(value);
    return ::getsockopt(fd, level, option, &value, &size) == 0 ? value : -1;
}

} // namespace

void TestDbErrors::sessionKeepsItsSetUpAfterReconnect_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("the books") << false;
    QTest::newRow("a read-only source (the import's)") << true;
}

// What a connection is given when it opens, it is given again when a lost connection is
// opened anew: read-only stays read-only, and both ends keep their TCP keepalives, so a
// desktop whose network died lets go of its holds within minutes.
void TestDbErrors::sessionKeepsItsSetUpAfterReconnect()
{
    QFETCH(bool, readOnly);
    if (!TestDb::postgresRequested())
        QSKIP("a PostgreSQL connection");
    TestDb t;
    DataSource source = t.db().source();
    source.name = "Marvesta";
    Database &db = readOnly ? Database::openReadOnly(source) : Database::open(source);
    // In the setting's own unit (ms, s).
    const auto setting = [&](const char *name) {
        return db.scalar("SELECT setting FROM pg_settings WHERE name = ?", {QString(name)}).toInt();
    };
    const auto check = [&] {
        try {
            db.exec("INSERT INTO LOGININFO (userid) VALUES ('probe')");
            QVERIFY2(!readOnly, "a read-only source took a write");
        } catch (const DbError &e) {
            QVERIFY2(readOnly, qPrintable(e.message()));
            QVERIFY2(e.driverText().contains("read-only transaction"), qPrintable(e.driverText()));
        }
        QCOMPARE(setting("lock_timeout"), source.busyTimeoutMs);
        const QVariant port = db.scalar("SELECT inet_client_port()");
        if (port.isNull())
            return; // a Unix socket: no TCP, no keepalives
        QCOMPARE(setting("tcp_keepalives_idle"), 60);
        QCOMPARE(setting("tcp_keepalives_interval"), 10);
        QCOMPARE(setting("tcp_keepalives_count"), 6);
        const int fd = socketOnPort(port.toInt());
        QVERIFY(fd >= 0);
        QCOMPARE(socketOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
        QCOMPARE(socketOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 60);
        QCOMPARE(socketOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), 10);
        QCOMPARE(socketOption(fd, IPPROTO_TCP, TCP_KEEPCNT), 6);
    };
    check();
    if (QTest::currentTestFailed())
        return;
    const QVariant pid = db.scalar("SELECT pg_backend_pid()");
    // Waits until the server session has ended.
    QVERIFY(t.db().scalar("SELECT pg_terminate_backend(?, 60000)", {pid}).toBool());
    QVERIFY(db.scalar("SELECT pg_backend_pid()") != pid);
    check();
    QCOMPARE(loginRows(t.db()), readOnly ? 0 : 2);
    Database::close("Marvesta");
}

void TestDbErrors::statementFailuresKeepTheirText()
{
    TestDb t;
    Database &db = t.db();
    try {
        db.exec("INSERT INTO NOSUCHTABLE VALUES (1)");
        QFAIL("ran");
    } catch (const DbError &e) {
        QCOMPARE(int(e.condition()), int(C::Statement));
        QCOMPARE(e.message(), e.driverText());
    }
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES ('1', 'a')");
    try {
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES ('1', 'a')");
        QFAIL("ran");
    } catch (const DbError &e) {
        QVERIFY(e.isDuplicateKey());
        QCOMPARE(int(e.condition()), int(C::Statement));
    }
}

QTEST_MAIN(TestDbErrors)
#include "tst_dberrors.moc"

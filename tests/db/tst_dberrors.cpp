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
    const auto dropConnection = [&] {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "admin");
        admin.setHostName(db.source().host);
        admin.setPort(db.source().port);
        admin.setUserName(db.source().user);
        admin.setDatabaseName("postgres");
        QVERIFY(admin.open());
        QSqlQuery q(admin);
        QVERIFY(q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                       db.source().database + "' AND pid <> pg_backend_pid()"));
        admin.close();
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase("admin");
    };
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

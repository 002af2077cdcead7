#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "security/SecurityFixture.h"
#include "security/UserStore.h"
#include "support/DbSnapshot.h"
#include "support/OutsideWrite.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QSemaphore>
#include <QSqlDriver>
#include <QtTest>
#include <atomic>
#include <iostream>
#include <sqlite3.h>
#include <thread>

// The users' keys at the opening of a book: keys an earlier version's fold made are refolded,
// beside other programs and desktops, and ids that today's fold makes one keep theirs.
class TestUserKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void refoldWaitsForTheWriteLock_data();
    void refoldWaitsForTheWriteLock();
    void twoOpeningsAtOnce();
    void auditRowsOfOneIdAreFiledUnderNeither();
    void onePairIsNamedForANewId();
};

namespace {

const char *const OpenMode = "--open-book";

// Users whose keys an earlier version's fold made, each with a sign-in and a sign-out row.
void staleUsers(Database &db, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("Pemakai%1").arg(i, 5, 10, QLatin1Char('0'));
        db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, 'x', 1, ?)",
                {id, id.toUpper()});
        for (const char *table : {"LOGININFO", "LOGOUTINFO"})
            db.exec(QStringLiteral("INSERT INTO %1 (userid, useridkey) VALUES (?, ?)").arg(QLatin1String(table)),
                    {id, id.toUpper()});
    }
}

int staleKeys(Database &db)
{
    int n = 0;
    for (const char *table : {"TABELUSER", "LOGININFO", "LOGOUTINFO"})
        n += db.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE useridkey <> LOWER(userid)").arg(QLatin1String(table)))
                 .toInt();
    return n;
}

// The book's write lock held from a thread of its own (as the sqlite3 tool holds it) until the
// waiting connection asks SQLite to wait for it, or, when `letGo` is false, to the end.
class WriteLockHolder
{
public:
    WriteLockHolder(Database &waiter, bool letGo) : m_letGo(letGo)
    {
        m_waiter = *static_cast<sqlite3 *const *>(waiter.handle().driver()->handle().constData());
        m_timeout = waiter.source().busyTimeoutMs;
        sqlite3_busy_handler(m_waiter, &WriteLockHolder::busy, this);
        const DataSource source = waiter.source();
        m_thread = std::thread([this, source] {
            OutsideWrite write(source, QStringLiteral("UPDATE LOGININFO SET login = login"));
            m_held.release();
            m_release.acquire();
            write.end();
            m_ended = true;
        });
        m_held.acquire();
    }
    ~WriteLockHolder()
    {
        if (!m_ended)
            m_release.release();
        m_thread.join();
        sqlite3_busy_timeout(m_waiter, m_timeout);
    }
    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    bool askedToWait() const { return m_asked; }

private:
    // Runs on the waiting connection's thread; SQLite calls it only for a wait it can end.
    static int busy(void *self, int tries)
    {
        auto *holder = static_cast<WriteLockHolder *>(self);
        if (tries == 0) {
            holder->m_asked = true;
            if (holder->m_letGo)
                holder->m_release.release();
        }
        if (!holder->m_letGo)
            return 0;
        sqlite3_sleep(1);
        return tries < 60000; // only a bound: the holder lets go as soon as it is told
    }

    bool m_letGo;
    sqlite3 *m_waiter = nullptr;
    int m_timeout = 0;
    std::thread m_thread;
    QSemaphore m_held, m_release;
    std::atomic<bool> m_asked{false}, m_ended{false};
};

// The child: opens the PostgreSQL book `database` with the given lock wait, says "open" or the
// refusal, and ends.
int openBook(const QString &database, int lockWaitMs)
{
    DataSource source = TestDb::serverSource(QString::fromLatin1(DataSource::Akuntansi), database);
    source.busyTimeoutMs = lockWaitMs;
    try {
        Database::open(source);
    } catch (const DbError &e) {
        std::cout << "refused: " << e.message().toStdString() << std::endl;
        return 3;
    }
    std::cout << "open" << std::endl;
    Database::closeAll();
    return 0;
}

struct Opening
{
    QProcess process;
    Opening(const QString &database, int lockWaitMs)
    {
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(OpenMode), database, QString::number(lockWaitMs)});
    }
    ~Opening()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Whether it has ended, after a short look.
    bool ended() { return process.state() == QProcess::NotRunning || process.waitForFinished(5); }
    QString said()
    {
        process.waitForFinished(600000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

} // namespace

void TestUserKeys::refoldWaitsForTheWriteLock_data()
{
    QTest::addColumn<bool>("letGo");
    QTest::newRow("the other program lets go") << true;
    QTest::newRow("the other program holds on") << false;
}

// An opening with keys to refold beside another program's write transaction (SQLite): it asks for
// the write lock before it reads what to change, so SQLite lets it wait (one that read first is
// refused at once, however long the lock wait), and then refolds, or changes nothing.
void TestUserKeys::refoldWaitsForTheWriteLock()
{
    QFETCH(bool, letGo);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL opening waits for the rows it writes");
    Database &db = t.db();
    staleUsers(db, 3);
    const QStringList before = dbSnapshot(db);
    WriteLockHolder holder(db, letGo);
    try {
        Schema::ensure(db);
        QVERIFY(letGo);
        QCOMPARE(staleKeys(db), 0);
    } catch (const DbError &e) {
        QVERIFY2(!letGo, qPrintable(e.message()));
        QCOMPARE(e.condition(), DbError::Condition::Locked);
        QVERIFY(!db.inTransaction());
    }
    QVERIFY(holder.askedToWait());
    if (!letGo)
        QCOMPARE(dbSnapshot(db), before);
}

// Two programs open one PostgreSQL book with keys to refold. The first is held up in its refold (a
// third desktop's uncommitted change of a user); the second waits for it past its own lock wait,
// then finds the work done. Both open.
void TestUserKeys::twoOpeningsAtOnce()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one program alone opens a SQLite book");
    Database &db = t.db();
    staleUsers(db, 200);
    const DataSource source = db.source();
    Database::closeAll();
    const auto waiting = [&](OutsideWrite &watch, const QString &kind, qint64 notPid, const QString &age) {
        return watch
                   .value(
                       QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND locktype %1 AND pid <> %2 "
                                      "AND waitstart < clock_timestamp() - interval '%3'")
                           .arg(kind)
                           .arg(notPid)
                           .arg(age))
                   .toInt() > 0;
    };
    OutsideWrite third(source, QStringLiteral("UPDATE TABELUSER SET lastlogin = NULL WHERE userid = 'Pemakai00007'"));
    const qint64 thirdPid = third.pid();
    Opening first(source.database, 600000);
    while (!waiting(third, "<> 'advisory'", thirdPid, "0 seconds") && !first.ended()) {
    }
    Opening second(source.database, 200);
    // Until the second has waited well beyond its own lock wait, or has given up.
    while (!waiting(third, "= 'advisory'", thirdPid, "1 second") && !second.ended()) {
    }
    third.end();
    QCOMPARE(first.said(), QString("open"));
    QCOMPARE(second.said(), QString("open"));
    Database &after = Database::open(source);
    QCOMPARE(staleKeys(after), 0);
    QCOMPARE(after.scalar("SELECT COUNT(*) FROM TABELUSER WHERE useridkey IS NULL").toInt(), 0);
}

// Ids that today's fold makes one ("Ümit" and "ümit" of an older file, which kept no keys): their
// users keep what they hold, and so do their keyless sign-ins, so that neither's are listed under
// the other. Every other id's rows get its key.
void TestUserKeys::auditRowsOfOneIdAreFiledUnderNeither()
{
    TestDb t;
    Database &db = t.db();
    const QString upper = QString::fromUtf8("Ümit"), lower = QString::fromUtf8("ümit");
    for (const QString &id : {upper, lower, QStringLiteral("Budi")}) {
        db.exec("INSERT INTO TABELUSER (userid, password, enabled) VALUES (?, 'x', 1)", {id});
        for (const char *table : {"LOGININFO", "LOGOUTINFO"})
            db.exec(QStringLiteral("INSERT INTO %1 (userid) VALUES (?)").arg(QLatin1String(table)), {id});
    }
    // A sign-in keyed when its user was the only one of that key keeps it.
    db.exec("INSERT INTO LOGININFO (userid, useridkey) VALUES (?, ?)", {lower, lower});
    Schema::upgradeSecurity(db);
    for (const char *table : {"LOGININFO", "LOGOUTINFO"}) {
        QStringList expected{"Budi|budi", upper + "|-", lower + "|-"};
        if (qstrcmp(table, "LOGININFO") == 0)
            expected << lower + "|" + lower;
        expected.sort();
        QStringList rows = queryRows(db, QStringLiteral("SELECT userid, useridkey FROM %1").arg(QLatin1String(table)));
        rows.sort();
        QCOMPARE(rows, expected);
    }
}

// A new or renamed id that two stored ids are (as today's fold makes them one) names that pair,
// not a third id it looks like.
void TestUserKeys::onePairIsNamedForANewId()
{
    TestDb t;
    Database &db = t.db();
    const QString dotless = QString::fromUtf8("ded\u0131"), dotted = QString::fromUtf8("Ded\u0130");
    // "dedı" keyed by an earlier fold; "Dedİ" keeps its capital whole, and looks like "DEDI".
    for (const auto &[id, key] : {std::pair{QStringLiteral("Dedi"), QStringLiteral("dedi")},
                                  std::pair{dotless, dotless}, std::pair{dotted, QString::fromUtf8("ded\u0130")}})
        db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, 'x', 1, ?)", {id, key});
    addUser(db, plainUser("sari"), "rahasia1");
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    const QStringList pair{"Dedi", dotless};
    QCOMPARE(UserStore::lookAlikeOf(db, "DEDI"), QString());
    QCOMPARE(UserStore::insert(db, plainUser("DEDI"), "rahasia2", now, 0, ""), UserStore::Saved::Duplicate);
    QCOMPARE(UserStore::lookAlikeOf(db, "DEDI", "sari"), QString());
    QCOMPARE(UserStore::update(db, "sari", plainUser("DEDI"), std::nullopt, now, 0, ""), UserStore::Saved::Duplicate);
    QCOMPARE(UserStore::holdersOf(db, "DEDI", "sari"), pair);
    QVERIFY(UserStore::duplicateMessage("DEDI", pair).contains(QString::fromUtf8("'Dedi' dan 'ded\u0131'")));
    // A look-alike of one stored id alone is still refused as such.
    QCOMPARE(UserStore::insert(db, plainUser(QString::fromUtf8("D\u0435di")), "rahasia2", now, 0, ""),
             UserStore::Saved::LookAlike);
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], OpenMode) == 0) {
        QCoreApplication app(argc, argv);
        return openBook(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestUserKeys test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userkeys.moc"

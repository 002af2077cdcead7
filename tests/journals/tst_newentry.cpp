#include "JournalFixture.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "journals/JournalLines.h"
#include "journals/NewEntryLock.h"
#include "journals/ui/JournalWindow.h"
#include "posting/Posting.h"
#include "shell/SystemSettings.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace fixture;

// A new entry's number and the lines an entry never saved left under it.
class TestNewEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void leftOversGoBeforeTheEntryGoesOn_data();
    void leftOversGoBeforeTheEntryGoesOn();
    void saveBesideAPostingRunStartingMeanwhile();
    void numberFollowsTheStoredSettings_data();
    void numberFollowsTheStoredSettings();
};

namespace {

const QString Nomor = "KM/2004/12/77777";

QStringList linesOf(Database &db)
{
    return queryRows(db, "SELECT nomorakun, debet, kredit FROM DETAILKASMASUK WHERE nomorjurnal = 'KM/2004/12/77777' "
                         "ORDER BY nomorakun");
}

NewJournalLine typed(const QString &akun, bool debet)
{
    return {Nomor, akun, debet, rp("100"), std::nullopt, std::nullopt};
}

} // namespace

void TestNewEntry::leftOversGoBeforeTheEntryGoesOn_data()
{
    QTest::addColumn<QString>("first");  // what the desktop does first under the number
    QTest::addColumn<bool>("tableHeld"); // another desktop holds the line table past the lock wait meanwhile
    QTest::newRow("\"+\" while the line table is held") << "claim" << true;
    QTest::newRow("line stored while the line table is held") << "store" << true;
    QTest::newRow("line removed while the line table is held") << "remove" << true;
    QTest::newRow("save while the line table is held") << "save" << true;
    QTest::newRow("save refused, its transaction rolled back") << "save" << false;
}

// The first attempt under a number fails or is rolled back before the left-over lines are gone
// for good; the retry removes them, so the entry holds only the lines typed into it.
void TestNewEntry::leftOversGoBeforeTheEntryGoesOn()
{
    QFETCH(QString, first);
    QFETCH(bool, tableHeld);
    TestDb t;
    Database &db = t.db();
    line(db, kasMasuk(), Nomor, "2", std::nullopt, rp("100")); // would balance the debit typed below
    DataSource quick = db.source();
    quick.name = "DesktopIni";
    quick.busyTimeoutMs = 150;
    Database &mine = Database::open(quick);
    OtherDesktop other(db);
    NewEntryLock entry(kasMasuk());

    if (tableHeld) {
        // As a posting run holds it until it ends.
        other.db.begin();
        other.db.exec(t.isPostgres() ? QString("LOCK TABLE DETAILKASMASUK IN EXCLUSIVE MODE")
                                     : QString("DELETE FROM DETAILKASMASUK WHERE 0 = 1"));
    }
    bool failed = false;
    try {
        if (first == "claim") {
            entry.take(mine, Nomor);
        } else if (first == "store") {
            JournalLines::insertIntoEntry(mine, kasMasuk(), typed("1", true), &entry);
        } else if (first == "remove") {
            JournalLines::remove(mine, kasMasuk(), Nomor, "1", &entry);
        } else {
            Transaction tx(mine);
            QCOMPARE(entry.take(mine, Nomor), NewEntryLock::Claim::Held);
            // Refused (no lines of its own): nothing committed.
        }
    } catch (const DbError &e) {
        failed = true;
        QCOMPARE(int(e.condition()), int(t.isPostgres() ? DbError::Condition::Busy : DbError::Condition::Locked));
    }
    QCOMPARE(failed, tableHeld);
    if (tableHeld)
        other.db.rollback();
    QCOMPARE(linesOf(db), QStringList{"2|-|1000000"});

    QCOMPARE(JournalLines::insertIntoEntry(mine, kasMasuk(), typed("1", true), &entry),
             JournalLines::EntryLine::Stored);
    QCOMPARE(linesOf(db), QStringList{"1|1000000|-"});
    // Once gone for good, what the entry stores stays its own.
    QCOMPARE(JournalLines::insertIntoEntry(mine, kasMasuk(), typed("3", false), &entry),
             JournalLines::EntryLine::Stored);
    QCOMPARE(entry.take(mine, Nomor), NewEntryLock::Claim::Held);
    QCOMPARE(linesOf(db), (QStringList{"1|1000000|-", "3|-|1000000"}));
    entry.release();
    Database::close(quick.name);
}

// A save claims its number afresh (removing the left-over lines), and a posting run starts on
// another desktop before the save writes the header. The save keeps the one lock order (the
// header table before the lines), so one waits for the other and both finish: no deadlock,
// which PostgreSQL would end by aborting the run.
void TestNewEntry::saveBesideAPostingRunStartingMeanwhile()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("SQLite has one write lock for the whole book: no order of tables to keep");
    Database &db = t.db();
    for (const char *akun : {"1", "2"}) {
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, ?, 'Debet')", {akun, akun});
        db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) "
                "VALUES (?, ?, 'Debet', 0, 0)",
                {akun, akun});
    }
    header(db, JournalKinds::all()[4], "UM/2004/1", QDate(2004, 1, 2));
    line(db, JournalKinds::all()[4], "UM/2004/1", "1", rp("100"), std::nullopt);
    line(db, JournalKinds::all()[4], "UM/2004/1", "2", std::nullopt, rp("100"));
    line(db, kasMasuk(), Nomor, "1", rp("100"), std::nullopt); // left by an entry never saved

    // The run on a desktop (a connection and a thread) of its own, told when to start.
    DataSource other = db.source();
    other.name = "DesktopPosting";
    QSemaphore opened, start;
    qlonglong runPid = 0;
    QString runFailure;
    int posted = -1;
    std::unique_ptr<QThread> run(QThread::create([&] {
        Database &r = Database::open(other);
        runPid = r.scalar("SELECT pg_backend_pid()").toLongLong();
        opened.release();
        start.acquire();
        try {
            posted = Posting::postUpTo(r, 2004, 12).journals;
        } catch (const Posting::Failed &e) {
            runFailure = e.text();
        } catch (const Posting::Refused &e) {
            runFailure = e.text();
        }
        Database::close(other.name);
    }));
    run->start();
    opened.acquire();

    NewEntryLock entry(kasMasuk());
    {
        // The save, as the window makes it: the claim, then the header, in one transaction.
        Transaction tx(db);
        QCOMPARE(entry.take(db, Nomor), NewEntryLock::Claim::Held);
        start.release();
        QTRY_VERIFY_WITH_TIMEOUT(db.exists("SELECT 1 FROM pg_locks WHERE pid = ? AND NOT granted", {runPid}), 60000);
        header(db, kasMasuk(), Nomor, QDate(2004, 1, 3));
        tx.commit();
    }
    QVERIFY(run->wait());
    QVERIFY2(runFailure.isEmpty(), qPrintable(runFailure));
    QVERIFY(posted > 0);
    QVERIFY(JournalLines::headerExists(db, kasMasuk(), Nomor));
    QCOMPARE(linesOf(db), QStringList());
    entry.release();
}

void TestNewEntry::numberFollowsTheStoredSettings_data()
{
    QTest::addColumn<QString>("meanwhile"); // saved on another desktop while the window is open
    QTest::addColumn<QString>("nomor");     // the number Tambah then proposes
    QTest::newRow("code changed") << "UPDATE MARVESTA SET kasmasuk = 'KX'"
                                  << "KX/2004/12/";
    QTest::newRow("period moved to another year")
        << "UPDATE MARVESTA SET awalperiode = '2003-01-01', akhirperiode = '2003-12-31'"
        << "KM/2003/12/";
}

// A new journal is numbered with the code and the active year as stored when Tambah is pressed,
// not as they stood when the program or the window first read them.
void TestNewEntry::numberFollowsTheStoredSettings()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, nomor);
    TestDb t;
    Database &db = t.db();
    SystemSettings::setFixed(std::nullopt);
    SetupStore::load(db);
    db.exec("UPDATE MARVESTA SET kasmasuk = 'KM', awalperiode = '2004-01-01', akhirperiode = '2004-12-31'");
    FixedClock clock(QDate(2026, 12, 16)); // outside the books' years: the day falls in the active year
    MessageRecorder rec;
    JournalWindow w(kind(0));
    w.cmdTambah_Click();
    QCOMPARE(nomorOf(w), QString("KM/2004/12/"));
    w.cmdBatal_Click();
    {
        OtherDesktop other(db);
        other.db.exec(meanwhile);
    }
    w.cmdTambah_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(nomorOf(w), nomor);
}

QTEST_MAIN(TestNewEntry)
#include "tst_newentry.moc"

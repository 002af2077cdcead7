#include "db/DbError.h"
#include "db/Transaction.h"
#include "posting/Posting.h"
#include "posting/PostingFixture.h"
#include "posting/modPostingTransaksi.h"
#include "support/OutsideWriteLock.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace fx;

// Posting, unposting and the balance replay beside another program's write lock on the book.
class TestOutsideLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void waitsForTheLock_data();
    void waitsForTheLock();
};

void TestOutsideLock::waitsForTheLock_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("after"); // posting flags, running balances and replayed balances
    // Every running balance starts at 11 (opening 10).
    QTest::newRow("batch posting") << "batch" << QStringList{"UM/2004/1|1", "UM/2004/2|1", "1|13|10", "2|13|10"};
    QTest::newRow("one journal") << "journal" << QStringList{"UM/2004/1|1", "UM/2004/2|0", "1|12|10", "2|12|10"};
    QTest::newRow("balance replay") << "replay" << QStringList{"UM/2004/1|1", "UM/2004/2|0", "1|11|11", "2|11|11"};
    QTest::newRow("unposting") << "unposting" << QStringList{"UM/2004/1|0", "UM/2004/2|0", "1|10|10", "2|10|10"};
}

// Each operation that writes takes the write lock before it reads, so it waits for the lock
// as its message says: one that read first could not wait on SQLite and failed at once.
void TestOutsideLock::waitsForTheLock()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, after);
    TestDb t;
    Database &db = t.db();
    account(db, "1", "Debet", "10");
    account(db, "2", "Kredit", "10");
    for (int i = 1; i <= 2; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i);
        journal(db, "Memorial", nomor, QDate(2004, 1, i), operation != "batch" && operation != "journal" && i == 1);
        line(db, "Memorial", nomor, "1", "1", "");
        line(db, "Memorial", nomor, "2", "", "1");
    }
    db.exec("UPDATE SALDOAWAL2004 SET tempsaldo = saldoawal, saldo = saldoawal + 10000");
    {
        OutsideWriteLock lock(db, Posting::lockKey());
        try {
            if (operation == "batch")
                QCOMPARE(Posting::postUpTo(db, 2004, 1).journals, 2);
            else if (operation == "journal")
                Posting::postJournal(db, "Memorial", "UM/2004/1");
            else if (operation == "replay")
                QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31)));
            else
                Posting::unpostYear(db, 2004);
        } catch (const Posting::Failed &e) {
            QFAIL(qPrintable(e.text()));
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(lock.waited());
    }
    QCOMPARE(
        queryRows(db, "SELECT nomorjurnal, posting FROM JURNALMEMORIAL ORDER BY nomorjurnal") +
            queryRows(db, "SELECT nomorakun, saldo / 10000, tempsaldo / 10000 FROM SALDOAWAL2004 ORDER BY nomorakun"),
        after);
}

QTEST_MAIN(TestOutsideLock)
#include "tst_outsidelock.moc"

/*
 * Checks PostingLaporan, which recomputes each account's tempsaldo for a date range from the
 * opening balance plus posted journal lines. It also checks Posting::unpostYear, which clears a
 * year's posted flags and puts balances back to their openings. Each test builds its own TestDb
 * with account, journal and line, sometimes writes raw values with db.exec, and reads results back
 * through saldo, posted and stamps. Raw column writes read back scaled, so 7 reads as 0.0007,
 * 70000 as 7 and 1500000 as 150. That lets a test tell an untouched value from a recomputed one.
 */
#include "db/DbError.h"
#include "db/Transaction.h"
#include "posting/Posting.h"
#include "posting/PostingFixture.h"
#include "posting/modPostingTransaksi.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QtTest>

using namespace fx;

// The balance replay of the reports and year unposting.
class TestReplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void replayBounds();
    void replaySigns_data();
    void replaySigns();
    void replayWritesOnlyTempsaldo();
    void replayIntoTheLastDatesYear();
    void replayBeyondMoneyRange();
    void unpostTheYear();
};

void TestReplay::replayBounds()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "1000");
    // Each call adds a Bank Masuk journal with one debit line, flagged 1 (posted) unless told
    // otherwise.
    const auto add = [&](const QString &nomor, const QDate &date, const char *amount, int flag = 1) {
        journal(db, "Bank Masuk", nomor, date, flag);
        line(db, "Bank Masuk", nomor, "1.1.1.000", amount, "");
    };
    add("BM/1", QDate(2004, 1, 31), "1");
    add("BM/2", QDate(2004, 2, 1), "2");    // first date
    add("BM/3", QDate(2004, 6, 30), "4");   // last date
    add("BM/4", QDate(2004, 7, 1), "8");
    add("BM/5", QDate(2004, 3, 3), "16", 0); // unposted
    // Only BM/2 and BM/3 are both posted and inside 1 February to 30 June, so tempsaldo is 1000 +
    // 2 + 4 = 1006. BM/1 and BM/4 lie outside the range and BM/5 is unposted.
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QString("2004-02-01"), QString("2004-06-30")));
    QCOMPARE(saldo(db, "1.1.1.000", 2004, "tempsaldo"), QString("1006"));

    // With the start after the end no journal qualifies, yet the call still succeeds and resets
    // tempsaldo to the opening 1000.
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 7, 1), QDate(2004, 6, 30))); // first after last
    QCOMPARE(saldo(db, "1.1.1.000", 2004, "tempsaldo"), QString("1000"));
    // The string overload rejects 30 February with std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, modPostingTransaksi::PostingLaporan(db, QString("2004-02-30"),
                                                                                       QString("2004-06-30")));
}

void TestReplay::replayBeyondMoneyRange()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.10.002", "Debet", "0");
    for (const char *nomor : {"UM/2004/04/001", "UM/2004/04/002"}) {
        // right(1) of the number gives the day, so the journals fall on 1 and 2 April. Each debits
        // 900000000000000, which fits alone, but the running sum of 1800000000000000 does not.
        journal(db, "Memorial", nomor, QDate(2004, 4, QString(nomor).right(1).toInt()), 1);
        line(db, "Memorial", nomor, "1.1.10.002", "900000000000000", "");
    }
    // A raw 7 is written first so the check after the failure can see whether the replay changed
    // tempsaldo.
    db.exec("UPDATE SALDOAWAL2004 SET tempsaldo = 7");
    try {
        modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31));
        QFAIL("the replay went through");
    } catch (const DbError &e) {
        // The error names the account and the second journal, whose line pushed the balance out of
        // range.
        QCOMPARE(e.driverText(),
                 QString("Saldo akun 1.1.10.002 melebihi batas nilai uang pada jurnal UM/2004/04/002; saldo tidak "
                         "dapat dihitung"));
    }
    // 0.0007 is that raw 7, so the failed replay left tempsaldo as it was.
    QCOMPARE(saldo(db, "1.1.10.002", 2004, "tempsaldo"), QString("0.0007"));
    // Up to the first journal the replay stays in range.
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 4, 1)));
    QCOMPARE(saldo(db, "1.1.10.002", 2004, "tempsaldo"), QString("900000000000000"));
}

void TestReplay::replaySigns_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("debit");  // tempsaldo after a debit of 100.0001
    QTest::addColumn<QString>("credit"); // after a credit of 100.0001
    // For Debet accounts a debit of 100.0001 adds to the opening 500 and a credit subtracts,
    // giving 600.0001 and 399.9999. Kredit accounts swap the two, and an unknown side letter
    // leaves 500 either way.
    for (int y : {2001, 2004, 2005}) {
        const QByteArray n = QByteArray::number(y);
        QTest::newRow(n + " Debet") << y << "Debet" << "600.0001" << "399.9999";
        QTest::newRow(n + " Kredit") << y << "Kredit" << "399.9999" << "600.0001";
    }
    QTest::newRow("unknown side") << 2003 << "D" << "500" << "500";
}

void TestReplay::replaySigns()
{
    QFETCH(int, year);
    QFETCH(QString, side);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    // Each direction gets a fresh TestDb, so only one line is replayed per run.
    for (bool isDebit : {true, false}) {
        TestDb t;
        Database &db = t.db();
        account(db, "2.1.1.000", side, "500", "", year);
        journal(db, "Kas Keluar", "KK/1", QDate(year, 3, 1), 1);
        line(db, "Kas Keluar", "KK/1", "2.1.1.000", isDebit ? "100.0001" : "", isDebit ? "" : "100.0001");
        modPostingTransaksi::PostingLaporan(db, QDate(year, 1, 1), QDate(year, 6, 30));
        QCOMPARE(saldo(db, "2.1.1.000", year, "tempsaldo"), isDebit ? debit : credit);
    }
}

void TestReplay::replayWritesOnlyTempsaldo()
{
    TestDb t;
    Database &db = t.db();
    // The fifth argument is 70 and the opening is empty. A replay result of 5 shows that the 70
    // plays no part.
    account(db, "1.1.1.000", "Debet", "", "70");
    account(db, "4.1.1.000", "Kredit", "30");
    journal(db, "Memorial", "UM/2004/001", QDate(2004, 2, 2));
    line(db, "Memorial", "UM/2004/001", "1.1.1.000", "5", "");
    line(db, "Memorial", "UM/2004/001", "4.1.1.000", "", "5");
    // postUpTo posts UM/2004/001 through February, and the second journal is then added already
    // flagged as posted.
    Posting::postUpTo(db, 2004, 2);
    journal(db, "Memorial", "UM/2004/002", QDate(2004, 2, 3), 1);
    line(db, "Memorial", "UM/2004/002", "1.1.1.000", "", "");     // neither amount: kept
    line(db, "Memorial", "UM/2004/002", "1.1.1.000", "9", "1");   // both: no change
    line(db, "Memorial", "UM/2004/002", "8.8.8.888", "3", "");    // not in the year's table
    // Every row's tempsaldo is set to 12345 so the replay must overwrite it. strip removes the
    // temp= fields, so the snapshot comparison covers everything else.
    db.exec("UPDATE SALDOAWAL2004 SET tempsaldo = 12345");
    const auto strip = [](QStringList s) {
        for (QString &row : s)
            row.remove(QRegularExpression(" temp=\\S+"));
        return s;
    };
    const QStringList before = strip(snapshot(db));

    Transaction tx(db); // as a report reads it: inside its own transaction
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31)));
    QCOMPARE(saldo(db, "1.1.1.000", 2004, "tempsaldo"), QString("5")); // empty opening counts as 0
    // The opening 30 plus the credit of 5 on a Kredit account. The three unusual lines of
    // UM/2004/002 add nothing to either balance.
    QCOMPARE(saldo(db, "4.1.1.000", 2004, "tempsaldo"), QString("35"));
    tx.commit();
    // After commit, every column other than tempsaldo matches the snapshot, so the replay wrote
    // nothing else.
    QCOMPARE(strip(snapshot(db)), before);
}

void TestReplay::replayIntoTheLastDatesYear()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100", "", 2003);
    account(db, "1.1.1.000", "Debet", "200", "", 2004);
    journal(db, "Kas Masuk", "KM/2003/001", QDate(2003, 12, 31), 1);
    line(db, "Kas Masuk", "KM/2003/001", "1.1.1.000", "1", "");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 1), 1);
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "2", "");
    db.exec("UPDATE SALDOAWAL2003 SET tempsaldo = 70000");
    // The range ends in 2004, so results go to the 2004 table. Its opening 200 plus 1 from
    // December 2003 and 2 from January 2004 gives 203.
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2003, 12, 1), QDate(2004, 1, 31)));
    QCOMPARE(saldo(db, "1.1.1.000", 2004, "tempsaldo"), QString("203"));
    // The 2003 table still reads the raw 70000 as 7, untouched.
    QCOMPARE(saldo(db, "1.1.1.000", 2003, "tempsaldo"), QString("7"));
    // A range in 2006, a year no account was added for, returns false.
    QVERIFY(!modPostingTransaksi::PostingLaporan(db, QDate(2006, 1, 1), QDate(2006, 3, 31)));
}

void TestReplay::unpostTheYear()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100", "150");
    account(db, "2.1.1.000", "Kredit", "", "9");
    account(db, "1.1.1.000", "Debet", "5", "55", 2005);
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 1), 1);
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "50", "");
    // The raw 1500000 in the detail saldo column reads as 150 through stamps, and unposting leaves
    // it in place.
    db.exec("UPDATE DETAILKASMASUK SET saldo = 1500000");
    journal(db, "Penyesuaian", "JP/2004/001", QDate(2004, 12, 31), 1);
    // BK/2004/001 starts unposted. The 2003 and 2005 journals sit just outside 2004 and must keep
    // their flags, and the 2005 balance must stay at 55.
    journal(db, "Bank Keluar", "BK/2004/001", QDate(2004, 6, 1), 0);
    journal(db, "Memorial", "UM/2005/001", QDate(2005, 1, 1), 1);
    journal(db, "Memorial", "UM/2003/001", QDate(2003, 12, 31), 1);

    Posting::unpostYear(db, 2004);
    QCOMPARE(posted(db, "Kas Masuk", "KM/2004/001"), 0);
    QCOMPARE(posted(db, "Penyesuaian", "JP/2004/001"), 0);
    QCOMPARE(posted(db, "Bank Keluar", "BK/2004/001"), 0);
    QCOMPARE(posted(db, "Memorial", "UM/2005/001"), 1);
    QCOMPARE(posted(db, "Memorial", "UM/2003/001"), 1);
    QCOMPARE(saldo(db, "1.1.1.000"), QString("100"));
    QCOMPARE(saldo(db, "2.1.1.000"), QString("0"));
    QCOMPARE(saldo(db, "1.1.1.000", 2005), QString("55"));
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/001", "1.1.1.000"), QString("150"));
}

QTEST_GUILESS_MAIN(TestReplay)
#include "tst_replay.moc"

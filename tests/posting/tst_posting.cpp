#include "posting/Posting.h"
#include "posting/modPostingTransaksi.h"
#include "posting/PostingFixture.h"
#include "shell/MissingAccounts.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "journals/JournalLines.h"
#include "journals/JournalStore.h"
#include "support/TestDb.h"

#include <QRandomGenerator>
#include <QtTest>
#include <map>

using namespace fx;

// The posting engine: the line rule, stamps, the period, the order, refusals and failures,
// batch and single-journal posting against each other and against a line-by-line model.
class TestPosting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void lineRule_data();
    void lineRule();
    void stampsCarryTheBalanceAfterTheJournal();
    void unstartedBalanceStartsFromOpening();
    void periodEnd_data();
    void periodEnd();
    void periodBounds_data();
    void periodBounds();
    void orderAcrossKinds();
    void progressSteps();
    void progressStepsOfTheRunItself_data();
    void progressStepsOfTheRunItself();
    void missingAccounts_data();
    void missingAccounts();
    void failureLeavesNothingPosted_data();
    void failureLeavesNothingPosted();
    void yearWithoutTable();
    void balanceBeyondMoneyRange_data();
    void balanceBeyondMoneyRange();
    void singleJournalRefusals_data();
    void singleJournalRefusals();
    void singleJournalUsesItsOwnYear();
    void otherDesktopAtProgressSteps_data();
    void otherDesktopAtProgressSteps();
    void journalWritersWaitForTheRun_data();
    void journalWritersWaitForTheRun();
    void waitForAnotherDesktopIsBounded_data();
    void waitForAnotherDesktopIsBounded();
    void journalNotAsSavedRefused_data();
    void journalNotAsSavedRefused();
    void inexactAmountRefused_data();
    void inexactAmountRefused();
    void inexactTotalOrListedAmountRefused_data();
    void inexactTotalOrListedAmountRefused();
    void startReadAsStored_data();
    void startReadAsStored();
    void batchWindowAndRoundTripAgree();
    void matchesLineByLineModel();
};

void TestPosting::lineRule_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("debet");
    QTest::addColumn<QString>("kredit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("debit on Debet") << "Debet" << "1234.5678" << "" << "1334.5678";
    QTest::newRow("debit on Kredit") << "Kredit" << "1234.5678" << "" << "-1134.5678";
    QTest::newRow("credit on Debet") << "Debet" << "" << "40" << "60";
    QTest::newRow("credit on Kredit") << "Kredit" << "" << "0.0001" << "100.0001";
    QTest::newRow("zero credit side is empty") << "Debet" << "40" << "0" << "140";
    QTest::newRow("zero debit side is empty") << "Kredit" << "0" << "40" << "140";
    QTest::newRow("both sides set") << "Debet" << "40" << "10" << "100";
    QTest::newRow("neither side") << "Kredit" << "" << "" << "100";
}

void TestPosting::lineRule()
{
    QFETCH(QString, side);
    QFETCH(QString, debet);
    QFETCH(QString, kredit);
    QFETCH(QString, expected);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", side, "100");
    journal(db, "Memorial", "UM/2004/001", QDate(2004, 1, 10));
    line(db, "Memorial", "UM/2004/001", "1.1.1.000", qPrintable(debet), qPrintable(kredit));
    // A zero in a journal the run does not post stays as typed.
    journal(db, "Memorial", "UM/2004/900", QDate(2004, 12, 1));
    line(db, "Memorial", "UM/2004/900", "1.1.1.000", "0", "5");

    const Posting::BatchResult r = Posting::postUpTo(db, 2004, 1);
    QCOMPARE(int(r.outcome), int(Posting::Outcome::Posted));
    QCOMPARE(r.journals, 1);
    QCOMPARE(saldo(db, "1.1.1.000"), expected);
    QCOMPARE(stamps(db, "Memorial", "UM/2004/001", "1.1.1.000"), expected);
    QCOMPARE(posted(db, "Memorial", "UM/2004/001"), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILJURNALMEMORIAL WHERE debet = 0 OR kredit = 0").toInt(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILJURNALMEMORIAL WHERE nomorjurnal = 'UM/2004/900' AND debet = 0")
                 .toInt(),
             1);
}

void TestPosting::stampsCarryTheBalanceAfterTheJournal()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet");
    account(db, "2.1.1.000", "Kredit", "1000");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 5));
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "10", "");
    line(db, "Kas Masuk", "KM/2004/001", "2.1.1.000", "", "15");
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "5", "");
    journal(db, "Kas Keluar", "KK/2004/001", QDate(2004, 1, 6));
    line(db, "Kas Keluar", "KK/2004/001", "1.1.1.000", "", "3");
    line(db, "Kas Keluar", "KK/2004/001", "2.1.1.000", "3", "");
    journal(db, "Kas Keluar", "KK/2004/002", QDate(2004, 1, 7)); // no lines

    QCOMPARE(Posting::postUpTo(db, 2004, 1).journals, 3);
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/001", "1.1.1.000"), QString("15|15"));
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/001", "2.1.1.000"), QString("1015"));
    QCOMPARE(stamps(db, "Kas Keluar", "KK/2004/001", "1.1.1.000"), QString("12"));
    QCOMPARE(stamps(db, "Kas Keluar", "KK/2004/001", "2.1.1.000"), QString("1012"));
    QCOMPARE(saldo(db, "1.1.1.000"), QString("12"));
    QCOMPARE(saldo(db, "2.1.1.000"), QString("1012"));
    QCOMPARE(posted(db, "Kas Keluar", "KK/2004/002"), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM POSTINGJURNAL").toInt(), 3);
}

void TestPosting::unstartedBalanceStartsFromOpening()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "500");
    account(db, "1.1.2.000", "Debet", "");
    db.exec("UPDATE SALDOAWAL2004 SET saldo = NULL");
    journal(db, "Bank Masuk", "BM/2004/001", QDate(2004, 3, 1));
    line(db, "Bank Masuk", "BM/2004/001", "1.1.1.000", "10", "");
    line(db, "Bank Masuk", "BM/2004/001", "1.1.2.000", "10", "");
    Posting::postUpTo(db, 2004, 3);
    QCOMPARE(saldo(db, "1.1.1.000"), QString("510"));
    QCOMPARE(saldo(db, "1.1.2.000"), QString("10"));
    QCOMPARE(stamps(db, "Bank Masuk", "BM/2004/001", "1.1.2.000"), QString("10"));
}

void TestPosting::periodEnd_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("end");
    QTest::newRow("January") << 2003 << 1 << "2003-01-31";
    QTest::newRow("February, leap year") << 2004 << 2 << "2004-02-29";
    QTest::newRow("February, common year") << 2003 << 2 << "2003-02-28";
    QTest::newRow("April") << 2003 << 4 << "2003-04-30";
    QTest::newRow("November") << 2005 << 11 << "2005-11-30";
    QTest::newRow("December") << 2001 << 12 << "2001-12-31";
}

void TestPosting::periodEnd()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, end);
    QCOMPARE(Dates::toSql(Posting::periodEnd(year, month)), end);
}

void TestPosting::periodBounds_data()
{
    QTest::addColumn<int>("year");
    QTest::newRow("leap year") << 2004;
    QTest::newRow("common year") << 2003;
}

void TestPosting::periodBounds()
{
    QFETCH(int, year);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "0", "", year);
    const int lastDay = QDate(year, 2, 1).daysInMonth();
    const auto add = [&](const QString &nomor, const QDate &date, int flag = 0) {
        journal(db, "Kas Masuk", nomor, date, flag);
        line(db, "Kas Masuk", nomor, "1.1.1.000", "1", "");
    };
    add("A-first", QDate(year, 1, 1));
    add("B-lastday", QDate(year, 2, lastDay));
    add("C-nextday", QDate(year, 3, 1));
    add("D-november", QDate(year, 11, 15));
    add("E-lastyear", QDate(year - 1, 12, 31));
    add("F-posted", QDate(year, 1, 20), 1);

    QCOMPARE(Posting::postUpTo(db, year, 2).journals, 2);
    QCOMPARE(saldo(db, "1.1.1.000", year), QString("2"));
    QCOMPARE(posted(db, "Kas Masuk", "A-first"), 1);
    QCOMPARE(posted(db, "Kas Masuk", "B-lastday"), 1);
    QCOMPARE(posted(db, "Kas Masuk", "C-nextday"), 0);
    QCOMPARE(posted(db, "Kas Masuk", "D-november"), 0);
    QCOMPARE(posted(db, "Kas Masuk", "E-lastyear"), 0);
    QCOMPARE(stamps(db, "Kas Masuk", "F-posted", "1.1.1.000"), QString("NULL"));
}

void TestPosting::orderAcrossKinds()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet");
    journal(db, "Kas Masuk", "KM/2004/002", QDate(2004, 1, 2));
    line(db, "Kas Masuk", "KM/2004/002", "1.1.1.000", "4", "");
    journal(db, "Bank Masuk", "BM/2004/001", QDate(2004, 1, 2));
    line(db, "Bank Masuk", "BM/2004/001", "1.1.1.000", "2", "");
    journal(db, "Penyesuaian", "JP/2004/009", QDate(2004, 1, 1));
    line(db, "Penyesuaian", "JP/2004/009", "1.1.1.000", "1", "");
    Posting::postUpTo(db, 2004, 1);
    QCOMPARE(stamps(db, "Penyesuaian", "JP/2004/009", "1.1.1.000"), QString("1"));
    QCOMPARE(stamps(db, "Bank Masuk", "BM/2004/001", "1.1.1.000"), QString("3"));
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/002", "1.1.1.000"), QString("7"));
    QCOMPARE(db.scalar("SELECT jenisjurnal FROM POSTINGJURNAL WHERE nomorjurnal = 'JP/2004/009'").toString(),
             QString("Penyesuaian"));
}

void TestPosting::progressSteps()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet");
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i);
        journal(db, "Memorial", nomor, QDate(2004, 1, i));
        line(db, "Memorial", nomor, "1.1.1.000", "1", "");
    }
    QStringList seen;
    Posting::postUpTo(
        db, 2004, 1,
        [&](const Posting::Progress &p) { seen << QString("%1/%2 %3").arg(p.done).arg(p.total).arg(p.nomorJurnal); },
        1);
    QCOMPARE(seen, QStringList({"0/3 UM/2004/1", "1/3 UM/2004/2", "2/3 UM/2004/3", "3/3 UM/2004/3"}));
}

void TestPosting::progressStepsOfTheRunItself_data()
{
    QTest::addColumn<int>("journals");
    QTest::addColumn<int>("steps"); // progress reports before the closing one
    QTest::newRow("three: every journal") << 3 << 3;
    QTest::newRow("a hundred: every journal") << 100 << 100;
    QTest::newRow("one more: steps of two") << 101 << 51;
    QTest::newRow("long run: about a hundred steps") << 1300 << 100;
}

// Without a step given, a short run reports every journal and a long one about a hundred
// steps, each naming the journal it reached; the last report is the whole run.
void TestPosting::progressStepsOfTheRunItself()
{
    QFETCH(int, journals);
    QFETCH(int, steps);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet");
    QVariantList headers, lines;
    QStringList order;
    for (int i = 0; i < journals; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i, 4, 10, QChar('0'));
        order << nomor;
        headers << nomor << Sql::date(QDate(2004, 1, 1 + i % 28)) << "uji";
        lines << nomor << "1.1.1.000" << Sql::money(m("1"));
    }
    std::sort(order.begin(), order.end(), [](const QString &a, const QString &b) {
        return std::make_pair(a.mid(8).toInt() % 28, a) < std::make_pair(b.mid(8).toInt() % 28, b);
    });
    Transaction tx(db);
    for (int i = 0; i < journals; ++i) {
        db.exec("INSERT INTO JURNALMEMORIAL (nomorjurnal, tanggaljurnal, keterangan) VALUES (?, ?, ?)",
                headers.mid(3 * i, 3));
        db.exec("INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet) VALUES (?, ?, ?)", lines.mid(3 * i, 3));
    }
    tx.commit();

    QList<Posting::Progress> seen;
    Posting::postUpTo(db, 2004, 1, [&](const Posting::Progress &p) { seen << p; });
    QCOMPARE(seen.size(), steps + 1);
    for (int i = 0; i < steps; ++i) {
        QCOMPARE(seen[i].total, journals);
        QVERIFY(i == 0 ? seen[i].done == 0 : seen[i].done > seen[i - 1].done);
        QCOMPARE(seen[i].nomorJurnal, order[seen[i].done]);
    }
    QCOMPARE(seen.last().done, journals);
    QCOMPARE(seen.last().nomorJurnal, order.last());
    QCOMPARE(saldo(db, "1.1.1.000"), QString::number(journals));
}

void TestPosting::missingAccounts_data()
{
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("akun");
    QTest::addColumn<bool>("refused");

    const QDate inPeriod(2004, 1, 15);
    QTest::newRow("not in chart, fixed code") << "KM/2004/007" << inPeriod << 0 << "9.9.9.999" << true;
    QTest::newRow("fixed code, already posted") << "KM/2004/008" << inPeriod << 1 << "9.9.9.999" << true;
    QTest::newRow("fixed code, after the period") << "KM/2004/009" << QDate(2004, 11, 1) << 0 << "9.9.9.999" << true;
    QTest::newRow("other code, in the period") << "XX/2004/001" << inPeriod << 0 << "9.9.9.999" << true;
    QTest::newRow("missing from the year only") << "XX/2004/002" << inPeriod << 0 << "3.3.3.333" << true;
    QTest::newRow("unknown normal side") << "KM/2004/010" << inPeriod << 0 << "4.4.4.444" << true;
    QTest::newRow("other code, after the period") << "XX/2004/003" << QDate(2004, 3, 1) << 0 << "9.9.9.999" << false;
}

void TestPosting::missingAccounts()
{
    QFETCH(QString, nomor);
    QFETCH(QDate, date);
    QFETCH(int, flag);
    QFETCH(QString, akun);
    QFETCH(bool, refused);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES ('3.3.3.333', 'chart only')");
    account(db, "4.4.4.444", "D");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 2));
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "5", "0");
    journal(db, "Kas Masuk", nomor, date, flag);
    line(db, "Kas Masuk", nomor, "1.1.1.000", "1", "");
    line(db, "Kas Masuk", nomor, akun, "", "1");
    const QStringList before = snapshot(db);

    const Posting::BatchResult r = Posting::postUpTo(db, 2004, 1);
    if (!refused) {
        QCOMPARE(int(r.outcome), int(Posting::Outcome::Posted));
        QCOMPARE(modMaintenance::jumlahAkunTidakTerdaftar(db), 0);
        return;
    }
    QCOMPARE(int(r.outcome), int(Posting::Outcome::MissingAccounts));
    QCOMPARE(snapshot(db), before);
    QCOMPARE(modMaintenance::jumlahAkunTidakTerdaftar(db), 1);
    QCOMPARE(db.scalar("SELECT nomor_jurnal FROM IMPORTAKUN WHERE nomor_akun = ?", {akun}).toString(), nomor);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM POSTINGJURNAL").toInt(), 0);
}

void TestPosting::failureLeavesNothingPosted_data()
{
    QTest::addColumn<bool>("inDatabase");
    QTest::newRow("database refuses a journal") << true;
    QTest::newRow("run interrupted") << false;
}

void TestPosting::failureLeavesNothingPosted()
{
    QFETCH(bool, inDatabase);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    account(db, "2.1.1.000", "Kredit", "100");
    const QStringList kinds{"Kas Masuk", "Bank Masuk", "Bank Masuk", "Memorial"};
    for (int i = 0; i < kinds.size(); ++i) {
        const QString nomor = QString("%1/2004/%2").arg(fx::kind(kinds[i]).fixedCode).arg(i, 3, 10, QChar('0'));
        journal(db, kinds[i], nomor, QDate(2004, 2, 1 + i));
        line(db, kinds[i], nomor, "1.1.1.000", "10", "0");
        line(db, kinds[i], nomor, "2.1.1.000", "", "10");
    }
    db.exec("INSERT INTO POSTINGJURNAL (nomorjurnal, jenisjurnal) VALUES ('last run', 'Kas Masuk')");
    if (inDatabase)
        injectStampFailure(db, "BM/2004/002");
    const QStringList before = snapshot(db);

    int calls = 0;
    const auto interrupt = [&](const Posting::Progress &) {
        if (!inDatabase && ++calls == 3)
            throw std::runtime_error("interrupted");
    };
    try {
        Posting::postUpTo(db, 2004, 2, interrupt, 1);
        QFAIL("the run went through");
    } catch (const Posting::Failed &e) {
        QVERIFY(inDatabase);
        QCOMPARE(e.journals(), QString("BM/2004/002"));
        QVERIFY(e.reason().contains("injected failure"));
        QVERIFY(e.text().contains("BM/2004/002"));
    } catch (const std::runtime_error &e) {
        QVERIFY(!inDatabase);
    }
    QCOMPARE(snapshot(db), before);
    QCOMPARE(db.scalar("SELECT nomorjurnal FROM POSTINGJURNAL").toString(), QString("last run"));

    if (inDatabase)
        removeStampFailure(db);
    QCOMPARE(Posting::postUpTo(db, 2004, 2).journals, 4); // nothing of the failed run is left in the way
    QCOMPARE(saldo(db, "1.1.1.000"), QString("140"));
}

void TestPosting::yearWithoutTable()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 2));
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "5", "");
    for (int year : {2006, 0}) {
        try {
            Posting::postUpTo(db, year, 1);
            QFAIL("posted without a year table");
        } catch (const Posting::Refused &e) {
            QCOMPARE(e.reason(), Posting::Refused::NoYearTable);
        }
    }
    db.exec("DROP TABLE SALDOAWAL2004");
    QVERIFY_THROWS_EXCEPTION(Posting::Refused, Posting::postUpTo(db, 2004, 12));
    QVERIFY_THROWS_EXCEPTION(Posting::Refused, Posting::postJournal(db, "Kas Masuk", "KM/2004/001"));
    QVERIFY_THROWS_EXCEPTION(Posting::Refused, Posting::unpostYear(db, 2004));
    QCOMPARE(posted(db, "Kas Masuk", "KM/2004/001"), 0);
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/001", "1.1.1.000"), QString("NULL"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM POSTINGJURNAL").toInt(), 0);
}

void TestPosting::balanceBeyondMoneyRange_data()
{
    // Lines as "journal account debit credit" ('-' for an empty side); the journals are
    // Memorial ones dated in their number's order. A is a 'Debet' account, B a 'Kredit' one.
    QTest::addColumn<QString>("startA");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("journal"); // the journal refused, empty when all post
    QTest::addColumn<QString>("account");
    const QString n900 = "900000000000000";
    const QStringList twice{"UM/2004/04/001 1.1.10.002 " + n900 + " -", "UM/2004/04/001 4.1.1.001 - " + n900,
                            "UM/2004/04/002 1.1.10.002 " + n900 + " -", "UM/2004/04/002 4.1.1.001 - " + n900};
    QTest::newRow("two lines of 900 trillion") << "0" << twice << "UM/2004/04/002" << "1.1.10.002";
    QTest::newRow("up to the largest amount exactly")
        << "922337203685377.5807"
        << QStringList{"UM/2004/04/001 1.1.10.002 100 -", "UM/2004/04/001 4.1.1.001 - 100"} << "" << "";
    QTest::newRow("one ten-thousandth beyond")
        << "922337203685377.5807"
        << QStringList{"UM/2004/04/001 1.1.10.002 100.0001 -", "UM/2004/04/001 4.1.1.001 - 100.0001"}
        << "UM/2004/04/001" << "1.1.10.002";
    QTest::newRow("down to the smallest amount exactly")
        << "-922337203685477.5807"
        << QStringList{"UM/2004/04/001 1.1.10.002 - 0.0001", "UM/2004/04/001 4.1.1.001 0.0001 -"} << "" << "";
    QTest::newRow("below the smallest")
        << "-922337203685477.5807"
        << QStringList{"UM/2004/04/001 1.1.10.002 - 0.0002", "UM/2004/04/001 4.1.1.001 0.0002 -"}
        << "UM/2004/04/001" << "1.1.10.002";
    QTest::newRow("debits of one journal beyond, balance unchanged")
        << "0"
        << QStringList{"UM/2004/04/001 4.1.1.001 " + n900 + " -", "UM/2004/04/001 4.1.1.001 " + n900 + " -",
                       "UM/2004/04/001 4.1.1.001 - " + n900, "UM/2004/04/001 4.1.1.001 - " + n900}
        << "UM/2004/04/001" << "4.1.1.001";
    QTest::newRow("beyond only part-way through a journal")
        << "922337203685377.5807" << QStringList{"UM/2004/04/001 1.1.10.002 100 -", "UM/2004/04/001 1.1.10.002 - 100"}
        << ""
        << "";
    QTest::newRow("the Kredit side beyond")
        << "0"
        << QStringList{"UM/2004/04/001 4.1.1.001 - " + n900, "UM/2004/04/001 1.1.10.002 " + n900 + " -",
                       "UM/2004/04/002 4.1.1.001 - 100000000000000", "UM/2004/04/002 1.1.10.002 - 100000000000000"}
        << "UM/2004/04/002" << "4.1.1.001";
}

void TestPosting::balanceBeyondMoneyRange()
{
    QFETCH(QString, startA);
    QFETCH(QStringList, lines);
    QFETCH(QString, journal);
    QFETCH(QString, account);
    for (const bool batch : {true, false}) {
        TestDb t;
        Database &db = t.db();
        fx::account(db, "1.1.10.002", "Debet", qPrintable(startA));
        fx::account(db, "4.1.1.001", "Kredit", "0");
        QStringList journals;
        for (const QString &l : lines) {
            const QStringList f = l.split(' ');
            if (!journals.contains(f[0])) {
                journals << f[0];
                fx::journal(db, "Memorial", f[0], QDate(2004, 4, int(journals.size())));
            }
            fx::line(db, "Memorial", f[0], f[1], f[2] == "-" ? "" : qPrintable(f[2]), f[3] == "-" ? "" : qPrintable(f[3]));
        }
        QStringList before = snapshot(db);
        QString refusal;
        try {
            if (batch) {
                Posting::postUpTo(db, 2004, 4);
            } else {
                for (const QString &nomor : journals) {
                    Posting::postJournal(db, "Memorial", nomor);
                    before = snapshot(db); // what the journals before the refused one wrote stays
                    if (nomor == journal)
                        QFAIL("the refused journal was posted");
                }
            }
        } catch (const Posting::Refused &e) {
            QCOMPARE(e.reason(), Posting::Refused::OutOfRange);
            refusal = e.text();
        }
        if (journal.isEmpty()) {
            QCOMPARE(refusal, QString());
            QCOMPARE(posted(db, "Memorial", journals.last()), 1);
            continue;
        }
        QCOMPARE(refusal, QString("Saldo akun %1 melebihi batas nilai uang pada jurnal %2; tidak ada jurnal yang "
                                  "diposting")
                              .arg(account, journal));
        QCOMPARE(snapshot(db), before);
    }
}

void TestPosting::singleJournalRefusals_data()
{
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<int>("reason");
    QTest::newRow("no such journal") << "BM/2004/404" << int(Posting::Refused::NoJournal);
    QTest::newRow("already posted") << "BM/2004/001" << int(Posting::Refused::NoJournal);
    QTest::newRow("older unposted of another kind") << "BM/2004/003" << int(Posting::Refused::OlderUnposted);
    QTest::newRow("account missing from the year") << "BM/2004/004" << int(Posting::Refused::MissingAccounts);
    QTest::newRow("dated outside the system's years") << "BM/2006/001" << int(Posting::Refused::NoYearTable);
}

void TestPosting::singleJournalRefusals()
{
    QFETCH(QString, nomor);
    QFETCH(int, reason);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    db.exec("INSERT INTO TABELAKUN (nomorakun) VALUES ('7.7.7.777')");
    journal(db, "Bank Masuk", "BM/2004/001", QDate(2004, 1, 1), 1);
    journal(db, "Kas Keluar", "KK/2004/001", QDate(2004, 3, 9));
    journal(db, "Bank Masuk", "BM/2004/003", QDate(2004, 3, 10));
    line(db, "Bank Masuk", "BM/2004/003", "1.1.1.000", "5", "");
    journal(db, "Bank Masuk", "BM/2004/004", QDate(2004, 3, 9));
    line(db, "Bank Masuk", "BM/2004/004", "1.1.1.000", "5", "");
    line(db, "Bank Masuk", "BM/2004/004", "7.7.7.777", "", "5");
    journal(db, "Bank Masuk", "BM/2006/001", QDate(2006, 1, 1));
    const QStringList before = snapshot(db);
    try {
        Posting::postJournal(db, "Bank Masuk", nomor);
        QFAIL("posted");
    } catch (const Posting::Refused &e) {
        QCOMPARE(int(e.reason()), reason);
        if (reason == Posting::Refused::NoJournal)
            QCOMPARE(e.text(), QString("Maaf belum ada transaksi yang dapat diautorisasi"));
        if (reason == Posting::Refused::OlderUnposted)
            QVERIFY(e.text().endsWith("10 March 2004"));
    }
    QCOMPARE(snapshot(db), before);
    const int listed = reason == Posting::Refused::MissingAccounts ? 1 : 0;
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM IMPORTAKUN WHERE nomor_akun = '7.7.7.777'").toInt(), listed);
}

void TestPosting::singleJournalUsesItsOwnYear()
{
    TestDb t;
    Database &db = t.db();
    setActiveYear("2004");
    account(db, "1.1.1.000", "Kredit", "100", "", 2003);
    account(db, "1.1.1.000", "Kredit", "100", "", 2004);
    journal(db, "Kas Masuk", "KM/2003/001", QDate(2003, 6, 1));
    line(db, "Kas Masuk", "KM/2003/001", "1.1.1.000", "40", "");
    journal(db, "Bank Keluar", "BK/2003/001", QDate(2003, 6, 1)); // same day: does not block
    Posting::postJournal(db, "Kas Masuk", "KM/2003/001");
    QCOMPARE(saldo(db, "1.1.1.000", 2003), QString("60"));
    QCOMPARE(saldo(db, "1.1.1.000", 2004), QString("100"));
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2003/001", "1.1.1.000"), QString("60"));
    QCOMPARE(posted(db, "Kas Masuk", "KM/2003/001"), 1);
    QVERIFY_THROWS_EXCEPTION(Posting::Refused, Posting::postJournal(db, "Kas Masuk", "KM/2003/001"));
    QCOMPARE(saldo(db, "1.1.1.000", 2003), QString("60"));
}

void TestPosting::otherDesktopAtProgressSteps_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("refusedOnServer"); // else posted
    QTest::newRow("account renamed") << "UPDATE SALDOAWAL2004 SET namaakun = ? WHERE nomorakun = ?"
                                     << QVariantList{"Kas (renamed)", "1"} << false;
    QTest::newRow("balance edited")
        << "UPDATE SALDOAWAL2004 SET namaakun = ?, standarsaldo = ?, saldodebet = ?, saldokredit = ? WHERE nomorakun = ?"
        << QVariantList{"Kas", "Debet", 50000, 0, "1"} << false;
    QTest::newRow("opening balances converted")
        << "UPDATE SALDOAWAL2004 SET saldoawal = COALESCE(saldodebet, 0) - COALESCE(saldokredit, 0)" << QVariantList{}
        << false;
    QTest::newRow("year row added")
        << "INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo) VALUES (?, ?, ?)"
        << QVariantList{"3", "Piutang", "Debet"} << false;
    QTest::newRow("account deleted") << "DELETE FROM SALDOAWAL2004 WHERE nomorakun = ?" << QVariantList{"2"} << false;
    QTest::newRow("line amount changed")
        << "UPDATE DETAILJURNALMEMORIAL SET debet = ? WHERE nomorjurnal = ? AND nomorakun = ?"
        << QVariantList{qint64(20000000000), "UM/2004/3", "1"} << false;
    QTest::newRow("journal deleted") << "DELETE FROM JURNALMEMORIAL WHERE nomorjurnal = ?" << QVariantList{"UM/2004/3"}
                                     << false; // the headers are held too: the deletion waits
}

// Another desktop writes at the run's first progress step. The run either posts with every
// balance and stamp as an undisturbed run gives them, or is refused with nothing posted;
// never posted with a wrong balance. What the other desktop was kept from doing meanwhile
// goes through once the run has ended.
void TestPosting::otherDesktopAtProgressSteps()
{
    QFETCH(QString, meanwhile);
    QFETCH(QVariantList, values);
    QFETCH(bool, refusedOnServer);
    TestDb t;
    Database &db = t.db();
    account(db, "1", "Debet");
    account(db, "2", "Kredit");
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i);
        journal(db, "Memorial", nomor, QDate(2004, 1, i));
        line(db, "Memorial", nomor, "1", "1000000", "");
        line(db, "Memorial", nomor, "2", "", "1000000");
    }
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    other.busyTimeoutMs = 200;
    Database &second = Database::open(other);
    if (t.isPostgres())
        second.exec("SET lock_timeout = '200ms'");

    bool wentThrough = false;
    const auto atStep = [&](const Posting::Progress &p) {
        if (p.done != 0)
            return;
        try {
            second.exec(meanwhile, values);
            wentThrough = true;
        } catch (const DbError &) {
        }
    };
    bool refused = false;
    try {
        Posting::postUpTo(db, 2004, 1, atStep, 1);
    } catch (const Posting::Failed &e) {
        refused = true;
        QCOMPARE(e.journals(), QString("UM/2004/1 s.d. UM/2004/3"));
    }
    QCOMPARE(refused, t.isPostgres() && refusedOnServer);
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i);
        const QString stamp = refused ? QString("NULL") : QString::number(1000000 * i);
        QCOMPARE(stamps(db, "Memorial", nomor, "1"), stamp);
        QCOMPARE(stamps(db, "Memorial", nomor, "2"), stamp);
        if (i < 3 || !refused)
            QCOMPARE(posted(db, "Memorial", nomor), refused ? 0 : 1);
    }
    QCOMPARE(saldo(db, "1"), refused ? QString("0") : QString("3000000"));
    QCOMPARE(saldo(db, "2"), refused ? QString("0") : QString("3000000"));

    if (!wentThrough)
        second.exec(meanwhile, values);
    Database::close(other.name);
}

namespace {

// Every balance of the year equals its opening balance plus every posted line by the rule,
// no journal is posted under a date outside the year up to the month, and every line of a
// posted journal carries a stamp.
void checkBooksAgree(Database &db, int month)
{
    Transaction tx(db);
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31)));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SALDOAWAL2004 WHERE saldo <> tempsaldo").toInt(), 0);
    tx.commit();
    for (const JournalTables &k : JournalKinds::all()) {
        QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE posting = 1 AND NOT (tanggaljurnal BETWEEN ? AND ?)")
                               .arg(k.header),
                           {Sql::date(QDate(2004, 1, 1)), Sql::date(Posting::periodEnd(2004, month))})
                     .toInt(),
                 0);
        QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1 l JOIN %2 h ON h.nomorjurnal = l.nomorjurnal "
                                   "WHERE h.posting = 1 AND l.saldo IS NULL")
                               .arg(k.lines, k.header))
                     .toInt(),
                 0);
    }
}

} // namespace

void TestPosting::journalWritersWaitForTheRun_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("afterMarking"); // else at the run's first step
    const char *actions[] = {"re-dated out of the period", "re-dated within the year", "deleted by the window",
                             "line stored", "line removed", "older journal saved"};
    for (const char *a : actions) {
        QTest::newRow(qPrintable(QString("%1, first step").arg(a))) << a << false;
        QTest::newRow(qPrintable(QString("%1, after marking").arg(a))) << a << true;
    }
}

// Another desktop's journal window writes to a journal of the run while it runs: the write
// waits for the run and gives up after its bounded wait, naming the run; the run posts the
// journals as it read them. Tried again after the run, the write goes through or is refused,
// and the balances stay those the tables give.
void TestPosting::journalWritersWaitForTheRun()
{
    QFETCH(QString, action);
    QFETCH(bool, afterMarking);
    TestDb t;
    Database &db = t.db();
    account(db, "1", "Debet");
    account(db, "2", "Kredit");
    const JournalTables &km = kind("Kas Masuk");
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("KM/2004/%1").arg(i);
        JournalStore::insert(db, km, {nomor, QDate(2004, 1, 10 + i), "Desa", "uji", m("100")}, "A");
        line(db, "Kas Masuk", nomor, "1", "100", "");
        line(db, "Kas Masuk", nomor, "2", "", "100");
    }
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    other.busyTimeoutMs = 200;
    Database &second = Database::open(other);

    // What the other desktop's window does; its outcome in a word.
    const auto act = [&]() -> QString {
        if (action.startsWith("re-dated")) {
            const QDate to = action.contains("out of") ? QDate(2005, 1, 15) : QDate(2004, 3, 15);
            JournalHeader loaded{"KM/2004/2", QDate(2004, 1, 12), "Desa", "uji", m("100")};
            loaded.storedDate = QStringLiteral("2004-01-12");
            return JournalStore::update(second, km, loaded, {"KM/2004/2", to, "Desa", "uji", m("100")}, "B") ==
                           Sql::RowEdit::Result::Written
                       ? "saved"
                       : "refused";
        }
        if (action == "deleted by the window")
            return JournalLines::deleteJournal(second, km, "KM/2004/2") == JournalLines::Deletion::Deleted ? "saved"
                                                                                                            : "refused";
        if (action == "line stored")
            return JournalLines::insertIntoEntry(second, km, {"KM/2004/2", "1", true, *m("5"), {}, {}}, nullptr) ==
                           JournalLines::EntryLine::Stored
                       ? "saved"
                       : "refused";
        if (action == "line removed")
            return JournalLines::remove(second, km, "KM/2004/2", "2", nullptr) == JournalLines::LineRemoval::Removed
                       ? "saved"
                       : "refused";
        JournalStore::insert(second, km, {"KM/2004/0", QDate(2004, 1, 2), "Desa", "uji", std::nullopt}, "B");
        return "saved";
    };
    QString during;
    const auto atStep = [&](const Posting::Progress &p) {
        if ((p.done == p.total) != afterMarking || !during.isEmpty())
            return;
        try {
            during = act();
        } catch (const DbError &e) {
            during = "waited";
            if (t.isPostgres()) {
                QCOMPARE(int(e.condition()), int(DbError::Condition::Busy));
                QCOMPARE(e.withBusyRuns().message(),
                         QString("Posting Transaksi sedang berjalan di komputer lain; coba lagi setelah selesai. "
                                 "Tidak ada yang diubah."));
            } else {
                QCOMPARE(int(e.condition()), int(DbError::Condition::Locked));
            }
        }
    };
    const Posting::BatchResult r = Posting::postUpTo(db, 2004, 1, atStep, 1);
    QCOMPARE(during, QString("waited"));
    QCOMPARE(r.journals, 3);
    checkBooksAgree(db, 1);
    QCOMPARE(Dates::fromSql(db.scalar("SELECT tanggaljurnal FROM JURNALKASMASUK WHERE nomorjurnal = 'KM/2004/2'")),
             QDate(2004, 1, 12));

    // Once the run is over, only the new journal is not among its posted ones.
    QCOMPARE(act(), action == "older journal saved" ? QString("saved") : QString("refused"));
    checkBooksAgree(db, 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILKASMASUK").toInt(), 6);
    Database::close(other.name);
}

void TestPosting::waitForAnotherDesktopIsBounded_data()
{
    QTest::addColumn<QString>("held"); // what the other desktop holds in its open transaction
    QTest::addColumn<QString>("message");
    QTest::newRow("posting run") << "run"
                                 << "Posting Transaksi sedang berjalan di komputer lain; coba lagi setelah selesai. "
                                    "Tidak ada yang diubah.";
    QTest::newRow("a journal being saved")
        << "row" << "Data yang diperlukan sedang dipakai di komputer lain; coba lagi. Tidak ada yang diubah.";
}

// A desktop left inside a transaction holds what posting needs: the run waits no longer than
// the data source's lock wait, then says what is busy, with nothing written.
void TestPosting::waitForAnotherDesktopIsBounded()
{
    QFETCH(QString, held);
    QFETCH(QString, message);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("SQLite books have one desktop; a held file is the data source's Locked failure");
    Database &db = t.db();
    account(db, "1", "Debet");
    account(db, "2", "Kredit");
    journal(db, "Kas Masuk", "KM/2004/1", QDate(2004, 1, 5));
    line(db, "Kas Masuk", "KM/2004/1", "1", "100", "");
    line(db, "Kas Masuk", "KM/2004/1", "2", "", "100");
    const QStringList before = snapshot(db);

    DataSource mine = db.source();
    mine.name = QStringLiteral("DesktopIni");
    mine.busyTimeoutMs = 150;
    Database &first = Database::open(mine);
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    Database &second = Database::open(other);
    second.begin();
    if (held == "run")
        second.lockRun(Posting::lockKey());
    else
        second.exec("SELECT nomorjurnal FROM JURNALKASMASUK WHERE nomorjurnal = 'KM/2004/1' FOR UPDATE");
    QString text;
    try {
        Posting::postUpTo(first, 2004, 1);
        QFAIL("posted past another desktop's lock");
    } catch (const Posting::Failed &e) {
        text = e.text();
    }
    QCOMPARE(text, "Posting Transaksi gagal:\n" + message + "\n\nTidak ada jurnal yang diposting.");
    second.rollback();
    QCOMPARE(snapshot(db), before);
    // The same desktop goes on once the other is done.
    QCOMPARE(Posting::postUpTo(first, 2004, 1).journals, 1);
    Database::close(mine.name);
    Database::close(other.name);
}

void TestPosting::journalNotAsSavedRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("jumlah");  // of the header
    QTest::addColumn<QString>("kredit");  // of the second line (the first debits 100)
    QTest::addColumn<QString>("message"); // empty: posted
    const QString unbalanced = "Jumlah mutasi debet dan kredit jurnal KM/2004/002 tidak sama; "
                               "tidak ada jurnal yang diposting";
    const QString total = "Jumlah jurnal KM/2004/002 tidak sama dengan jumlah mutasinya; "
                          "tidak ada jurnal yang diposting";
    QTest::newRow("batch, lines unbalanced") << "batch" << "100" << "90" << unbalanced;
    QTest::newRow("batch, header total stale") << "batch" << "80" << "100" << total;
    QTest::newRow("window, header total stale") << "window" << "120" << "100" << total;
    QTest::newRow("window, lines unbalanced") << "window" << "100" << "100.0001" << unbalanced;
    QTest::newRow("batch, no total stated") << "batch" << "" << "90" << "";
}

// A journal the window would not have saved so (lines stored from a window while another
// desktop corrects it, or changed by hand) is refused by name, with nothing posted.
void TestPosting::journalNotAsSavedRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, jumlah);
    QFETCH(QString, kredit);
    QFETCH(QString, message);
    TestDb t;
    Database &db = t.db();
    account(db, "1", "Debet");
    account(db, "2", "Kredit");
    const JournalTables &km = kind("Kas Masuk");
    JournalStore::insert(db, km, {"KM/2004/001", QDate(2004, 1, 2), "Desa", "uji", m("50")}, "A");
    line(db, "Kas Masuk", "KM/2004/001", "1", "50", "");
    line(db, "Kas Masuk", "KM/2004/001", "2", "", "50");
    JournalStore::insert(db, km, {"KM/2004/002", QDate(2004, 1, 3), "Desa", "uji", m(qPrintable(jumlah))}, "A");
    line(db, "Kas Masuk", "KM/2004/002", "1", "100", "");
    line(db, "Kas Masuk", "KM/2004/002", "2", "", qPrintable(kredit));
    if (path == "window")
        db.exec("UPDATE JURNALKASMASUK SET posting = 1 WHERE nomorjurnal = 'KM/2004/001'");
    const QStringList before = snapshot(db);
    try {
        if (path == "batch")
            Posting::postUpTo(db, 2004, 1);
        else
            Posting::postJournal(db, "Kas Masuk", "KM/2004/002");
        QVERIFY(message.isEmpty());
        QCOMPARE(posted(db, "Kas Masuk", "KM/2004/002"), 1);
    } catch (const Posting::Refused &e) {
        QCOMPARE(int(e.reason()), int(Posting::Refused::Unbalanced));
        QCOMPARE(e.text(), message);
        QCOMPARE(snapshot(db), before);
    }
}

void TestPosting::inexactAmountRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("column"); // of the line that holds a fraction of 1/10000, or saldoawal
    QTest::newRow("batch, debit") << "batch" << "debet";
    QTest::newRow("batch, credit") << "batch" << "kredit";
    QTest::newRow("journal window") << "window" << "debet";
    QTest::newRow("balance replay") << "replay" << "debet";
    QTest::newRow("batch, opening balance") << "batch" << "saldoawal";
    QTest::newRow("journal window, opening balance") << "window" << "saldoawal";
    QTest::newRow("balance replay, opening balance") << "replay" << "saldoawal";
}

// A book written before money was exact may hold 12.75 as a real number: no run reads it
// rounded, each is refused naming the journal and the line, before anything is written.
void TestPosting::inexactAmountRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, column);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    account(db, "2.1.1.000", "Kredit", "100");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 2), path == "batch" ? 0 : 1);
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "10", "");
    journal(db, "Kas Masuk", "KM/2004/002", QDate(2004, 1, 3), path == "replay" ? 1 : 0);
    line(db, "Kas Masuk", "KM/2004/002", "2.1.1.000", "", "5");
    line(db, "Kas Masuk", "KM/2004/002", "1.1.1.000", column == "debet" ? "5" : "", column == "kredit" ? "5" : "");
    if (column == "saldoawal") // never started: the run starts from the opening balance
        db.exec("UPDATE SALDOAWAL2004 SET saldoawal = 127500.75, saldo = NULL WHERE nomorakun = '1.1.1.000'");
    else
        db.exec(QString("UPDATE DETAILKASMASUK SET %1 = 12.75 WHERE nomorjurnal = 'KM/2004/002' AND nomorakun = '1.1.1.000'")
                    .arg(column));
    const QStringList before = snapshot(db);

    QString refusal;
    try {
        if (path == "batch")
            Posting::postUpTo(db, 2004, 1);
        else if (path == "window")
            Posting::postJournal(db, "Kas Masuk", "KM/2004/002");
        else
            modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31));
        QFAIL("an inexact amount went through");
    } catch (const Posting::Refused &e) {
        QCOMPARE(e.reason(), Posting::Refused::InexactAmount);
        refusal = e.text();
    } catch (const DbError &e) {
        QCOMPARE(path, QString("replay"));
        refusal = e.message();
    }
    const QString consequence = path == "replay" ? "saldo tidak dapat dihitung" : "tidak ada jurnal yang diposting";
    if (column != "saldoawal")
        QCOMPARE(refusal,
                 "Jumlah baris akun 1.1.1.000 pada jurnal KM/2004/002 bukan nilai uang yang tepat; " + consequence);
    else if (path == "replay")
        QCOMPARE(refusal, "Saldo awal akun 1.1.1.000 di SALDOAWAL2004 bukan nilai uang yang tepat; " + consequence);
    else
        QCOMPARE(refusal, QString("Saldo akun 1.1.1.000 di SALDOAWAL2004 bukan nilai uang yang tepat (jurnal %1); %2")
                              .arg(path == "batch" ? "KM/2004/001" : "KM/2004/002", consequence));
    QCOMPARE(snapshot(db), before);
}

void TestPosting::inexactTotalOrListedAmountRefused_data()
{
    QTest::addColumn<QString>("path");   // batch or window
    QTest::addColumn<QString>("column"); // jumlah of the header to post, or debet/kredit of a line IMPORTAKUN lists
    QTest::addColumn<QString>("stored"); // SQL literal
    // clang-format off
    // The first is rounded to the lines' 500.0000, the others read as a total they differ from.
    const QList<std::pair<const char *, const char *>> kinds{
        {"real rounding to the lines", "5000000.4"},
        {"real with a fraction", "12345.6789"},
        {"real beyond the range", "1e20"},
        {"text", "'seratus'"},
        {"blob", "x'3132'"},
    };
    for (const auto &[name, literal] : kinds) {
        QTest::addRow("batch, total, %s", name) << "batch" << "jumlah" << literal;
        QTest::addRow("journal window, total, %s", name) << "window" << "jumlah" << literal;
        QTest::addRow("batch, listed debit, %s", name) << "batch" << "debet" << literal;
    }
    QTest::newRow("batch, listed credit, real") << "batch" << "kredit" << "12345.6789";
    // clang-format on
}

// A journal's total that is no whole count (a real, a text or a blob in an older book) is
// refused by name, never rounded into a match with its lines or read as a mismatch; and a
// line IMPORTAKUN would list is not copied there with such an amount. Nothing is written.
void TestPosting::inexactTotalOrListedAmountRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    account(db, "2.1.1.000", "Kredit", "100");
    JournalStore::insert(db, kind("Kas Masuk"), {"KM/2004/001", QDate(2004, 1, 2), "Desa", "uji", m("10")}, "A");
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "10", "");
    line(db, "Kas Masuk", "KM/2004/001", "2.1.1.000", "", "10");
    if (path == "window")
        db.exec("UPDATE JURNALKASMASUK SET posting = 1");
    JournalStore::insert(db, kind("Memorial"), {"UM/2004/002", QDate(2004, 1, 3), "Desa", "uji", m("500")}, "A");
    line(db, "Memorial", "UM/2004/002", "1.1.1.000", "500", "");
    line(db, "Memorial", "UM/2004/002", "2.1.1.000", "", "500");
    db.exec("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) VALUES ('KM/2003/001', '8.8', 1, NULL)");
    QString message;
    if (column == "jumlah") {
        db.exec("UPDATE JURNALMEMORIAL SET jumlah = " + stored);
        message = "Jumlah pada jurnal UM/2004/002 di JURNALMEMORIAL";
    } else {
        // Posted before its account left the chart: the run would list it in IMPORTAKUN as stored.
        journal(db, "Kas Masuk", "KM/2004/009", QDate(2004, 1, 1), 1);
        line(db, "Kas Masuk", "KM/2004/009", "9.9.9.999", "", "");
        db.exec(QString("UPDATE DETAILKASMASUK SET %1 = %2 WHERE nomorjurnal = 'KM/2004/009'").arg(column, stored));
        message = QString("Jumlah %1 akun 9.9.9.999 pada jurnal KM/2004/009 di DETAILKASMASUK").arg(column);
    }
    const QStringList before = everyTable(db);
    try {
        if (path == "batch")
            Posting::postUpTo(db, 2004, 1);
        else
            Posting::postJournal(db, "Memorial", "UM/2004/002");
        QFAIL("an inexact amount went through");
    } catch (const Posting::Refused &e) {
        QCOMPARE(e.reason(), Posting::Refused::InexactAmount);
        QCOMPARE(e.text(), message + " bukan nilai uang yang tepat; tidak ada jurnal yang diposting");
    }
    QCOMPARE(everyTable(db), before);
}

void TestPosting::startReadAsStored_data()
{
    QTest::addColumn<QString>("path");     // batch or window
    QTest::addColumn<QString>("declared"); // the type of the year's money columns, as an older book declares it
    QTest::addColumn<QString>(
        "column"); // of account 1.1.1.000 that holds the value: saldo, or saldoawal under no saldo
    QTest::addColumn<QString>("stored"); // SQL literal
    QTest::addColumn<QString>("after");  // the balance after posting; empty when refused
    // clang-format off
    QTest::newRow("batch, text of a count") << "batch" << "" << "saldo" << "'1230000'" << "";
    QTest::newRow("journal window, text of a count") << "window" << "" << "saldo" << "'1230000'" << "";
    QTest::newRow("batch, real of a whole count") << "batch" << "BLOB" << "saldo" << "5.0" << "";
    QTest::newRow("journal window, real of a whole count") << "window" << "" << "saldo" << "5.0" << "";
    QTest::newRow("batch, opening balance, text of a count") << "batch" << "BLOB" << "saldoawal" << "'1230000'" << "";
    QTest::newRow("journal window, opening balance, real") << "window" << "BLOB" << "saldoawal" << "5.0" << "";
    QTest::newRow("batch, text with spaces") << "batch" << "" << "saldo" << "' 1230000'" << "";
    QTest::newRow("batch, count") << "batch" << "" << "saldo" << "1230000" << "138";
    QTest::newRow("journal window, opening count") << "window" << "BLOB" << "saldoawal" << "1230000" << "128";
    // clang-format on
}

// An older book's year table may declare its money columns with no integer type: a balance
// stored there as a text or a real of a whole count is no count, and posting says so by name
// instead of reading it as one and writing an exact-looking balance. A count stored there posts.
void TestPosting::startReadAsStored()
{
    QFETCH(QString, path);
    QFETCH(QString, declared);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, after);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "100");
    account(db, "2.1.1.000", "Kredit", "100");
    for (const char *c : {"saldoawal", "saldo"}) {
        db.exec(QString("ALTER TABLE SALDOAWAL2004 DROP COLUMN %1").arg(c));
        db.exec(QString("ALTER TABLE SALDOAWAL2004 ADD COLUMN %1 %2").arg(c, declared));
    }
    db.exec("UPDATE SALDOAWAL2004 SET saldoawal = 1000000, saldo = 1000000");
    db.exec(QString("UPDATE SALDOAWAL2004 SET %1 = %2 WHERE nomorakun = '1.1.1.000'").arg(column, stored));
    if (column == "saldoawal")
        db.exec("UPDATE SALDOAWAL2004 SET saldo = NULL WHERE nomorakun = '1.1.1.000'");
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 1, 2), path == "batch" ? 0 : 1);
    line(db, "Kas Masuk", "KM/2004/001", "1.1.1.000", "10", "");
    journal(db, "Kas Masuk", "KM/2004/002", QDate(2004, 1, 3));
    line(db, "Kas Masuk", "KM/2004/002", "2.1.1.000", "", "5");
    line(db, "Kas Masuk", "KM/2004/002", "1.1.1.000", "5", "");
    const QStringList before = everyTable(db);

    const auto post = [&] {
        if (path == "batch")
            Posting::postUpTo(db, 2004, 1);
        else
            Posting::postJournal(db, "Kas Masuk", "KM/2004/002");
    };
    if (!after.isEmpty()) {
        post();
        QCOMPARE(saldo(db, "1.1.1.000"), after);
        QCOMPARE(posted(db, "Kas Masuk", "KM/2004/002"), 1);
        return;
    }
    try {
        post();
        QFAIL("a balance that is no count was posted");
    } catch (const Posting::Refused &e) {
        QCOMPARE(e.reason(), Posting::Refused::InexactAmount);
        QCOMPARE(e.text(), QString("Saldo akun 1.1.1.000 di SALDOAWAL2004 bukan nilai uang yang tepat (jurnal %1); "
                                   "tidak ada jurnal yang diposting")
                               .arg(path == "batch" ? "KM/2004/001" : "KM/2004/002"));
    }
    QCOMPARE(everyTable(db), before);
}

void TestPosting::batchWindowAndRoundTripAgree()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.1.000", "Debet", "1000");
    account(db, "2.1.1.000", "Kredit", "");
    account(db, "5.1.1.000", "Debet", "0.5");
    struct J { const char *kind, *nomor; int day; const char *akun1, *akun2, *amount; };
    const J journals[] = {
        {"Bank Keluar", "BK/2004/001", 3, "5.1.1.000", "1.1.1.000", "99.9999"},
        {"Kas Masuk", "KM/2004/001", 3, "1.1.1.000", "2.1.1.000", "250.25"},
        {"Memorial", "UM/2004/001", 4, "5.1.1.000", "2.1.1.000", "10"},
        {"Penyesuaian", "JP/2004/001", 9, "5.1.1.000", "5.1.1.000", "7"},
        {"Kas Keluar", "KK/2004/001", 9, "2.1.1.000", "1.1.1.000", "0.0001"},
    };
    for (const J &j : journals) {
        journal(db, j.kind, j.nomor, QDate(2004, 1, j.day));
        line(db, j.kind, j.nomor, j.akun1, j.amount, "");
        line(db, j.kind, j.nomor, j.akun2, "", j.amount);
    }
    const QStringList unposted = snapshot(db);

    Posting::postUpTo(db, 2004, 1);
    const QStringList batch = snapshot(db);
    QVERIFY(batch != unposted);

    Posting::unpostYear(db, 2004);
    QCOMPARE(saldo(db, "1.1.1.000"), QString("1000"));
    QCOMPARE(saldo(db, "2.1.1.000"), QString("0"));
    QCOMPARE(posted(db, "Kas Masuk", "KM/2004/001"), 0);
    QCOMPARE(stamps(db, "Kas Masuk", "KM/2004/001", "1.1.1.000"), QString("1150.2501")); // stamps stay
    for (const J &j : journals)
        Posting::postJournal(db, j.kind, j.nomor); // date, then number order
    QCOMPARE(snapshot(db), batch);

    Posting::unpostYear(db, 2004);
    Posting::postUpTo(db, 2004, 12);
    QCOMPARE(snapshot(db), batch);
}

// Posting journal by journal, line by line, in date and number order, kept in memory.
void TestPosting::matchesLineByLineModel()
{
    TestDb t;
    Database &db = t.db();
    QRandomGenerator rnd(20040101);
    const QStringList sides{"Debet", "Kredit"};
    std::map<QString, qint64> balance;
    std::map<QString, QString> sideOf;
    for (int a = 0; a < 12; ++a) {
        const QString nomor = QString("1.%1.00").arg(a, 2, 10, QChar('0'));
        sideOf[nomor] = sides[a % 2];
        const qint64 start = qint64(rnd.bounded(100000)) - 50000;
        account(db, nomor, sideOf[nomor], qPrintable(Money::fromRaw(start).toPlainString()));
        balance[nomor] = start;
    }
    struct Line { QString akun; qint64 d, k; };
    struct Journal { QDate date; QString nomor; int kind; QList<Line> lines; };
    QList<Journal> all;
    const auto &kinds = JournalKinds::all();
    for (int j = 0; j < 80; ++j) {
        Journal jr{QDate(2004, 1 + rnd.bounded(3), 1 + rnd.bounded(5)),
                   QString("N%1").arg(rnd.bounded(40), 3, 10, QChar('0')) + QString::number(j), rnd.bounded(6), {}};
        journal(db, kinds[jr.kind].kind, jr.nomor, jr.date);
        const int n = rnd.bounded(6);
        for (int l = 0; l < n; ++l) {
            const QString akun = QString("1.%1.00").arg(rnd.bounded(12), 2, 10, QChar('0'));
            const qint64 amount = rnd.bounded(1000000);
            const bool debit = rnd.bounded(2);
            const std::optional<Money> value = Money::fromRaw(amount);
            db.exec(QString("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)")
                        .arg(kinds[jr.kind].lines),
                    {jr.nomor, akun, debit ? Sql::money(value) : Sql::nullInt(),
                     debit ? Sql::nullInt() : Sql::money(value)});
            jr.lines << Line{akun, debit ? amount : 0, debit ? 0 : amount};
        }
        all << jr;
    }
    std::sort(all.begin(), all.end(), [](const Journal &a, const Journal &b) {
        return std::tie(a.date, a.nomor, a.kind) < std::tie(b.date, b.nomor, b.kind);
    });
    std::map<std::pair<QString, QString>, qint64> expectedStamp; // (journal, account)
    for (const Journal &jr : all) {
        for (const Line &l : jr.lines) {
            const qint64 change = l.d - l.k;
            balance[l.akun] += sideOf[l.akun] == "Debet" ? change : -change;
        }
        for (const Line &l : jr.lines)
            expectedStamp[{jr.nomor, l.akun}] = balance[l.akun];
    }

    Posting::postUpTo(db, 2004, 3, {}, 7);
    for (const auto &[akun, value] : balance)
        QCOMPARE(saldo(db, akun), Money::fromRaw(value).toPlainString());
    for (const Journal &jr : all)
        for (const Line &l : jr.lines)
            QCOMPARE(stamps(db, kinds[jr.kind].kind, jr.nomor, l.akun).section('|', 0, 0),
                     Money::fromRaw(expectedStamp[{jr.nomor, l.akun}]).toPlainString());
}

QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"

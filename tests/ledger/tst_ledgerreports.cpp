/*
 * Qt Test suite for the ledger movements report, the trial balance and the worksheet, mostly run
 * on the book that book() writes. Each test function opens its own TestDb, fills it with book() or
 * the fx helpers, and calls LedgerMovements::run or TrialBalance::run. The last callback of a run
 * reads the work table just filled (LAPORANBUKUBESAR, NERACASALDO or NERACALAJUR), or prepares
 * pages through the shared ReportEngine. The tests compare those rows, the printed texts or the
 * refusal that was thrown. Refusals arrive as Ledger::Refused or DbError, and snapshots taken
 * before them prove the tables are unchanged. Tests that need PostgreSQL, or that PostgreSQL
 * cannot express, skip themselves.
 */
#include "db/DbError.h"
#include "ledger/LedgerFixture.h"
#include "ledger/LedgerMovements.h"
#include "ledger/MovementReports.h"
#include "ledger/TrialBalance.h"
#include "reports/PagePainter.h"
#include "support/DbSnapshot.h"
#include "support/OutsideWriteLock.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

// The fills of the four ledger reports and the movement layouts, on the small 2004 book.
class TestLedgerReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test function, so every data row starts from the environment it
    // sets.
    void initTestCase() { isolateTestEnvironment(); }
    void movements_data();
    void movements();
    void movementRowsTakeTheirOwnJournal();
    void missingAccountsGroupFirst();
    void inexactPrintedAmounts_data();
    void inexactPrintedAmounts();
    void refusals_data();
    void refusals();
    void failureLeavesTheTable();
    void movementFormats_data();
    void movementFormats();
    void trialBalance_data();
    void trialBalance();
    void trialBalancePrint();
    void worksheet_data();
    void worksheet();
    void printsToPdf();
    void runsWaitForAnotherDesktop_data();
    void runsWaitForAnotherDesktop();
    void sumsPastTheRange_data();
    void sumsPastTheRange();
    void inexactAmountsRefused_data();
    void inexactAmountsRefused();
    void waitsForAnOutsideWriteLock_data();
    void waitsForAnOutsideWriteLock();

private:
    // The engine is a single instance shared by all tests; layouts are looked up in it by name,
    // such as "rptNeracaSaldo".
    static reports::ReportEngine &engine() { return reports::ReportEngine::instance(); }
    // Runs the movements with no step callback and prepares the pages inside the final callback,
    // while the work table still holds this run's rows. If the run refuses, the exception leaves
    // here before pages is returned, so callers that expect a refusal must catch it themselves.
    static reports::PageList runMovements(Database &db, const LedgerMovements::Request &r)
    {
        reports::PageList pages;
        LedgerMovements::run(db, r, {}, [&] {
            QVariantList v = LedgerMovements::values(r);
            // The title map goes after the report's own values, as the last entry of the list
            // handed to prepare().
            v << QVariantMap{{"title", LedgerMovements::title(r)}};
            pages = engine().prepare(LedgerMovements::layout(r), v);
        });
        return pages;
    }
};

// Each expected entry is either a group header "[number name opening]" or a line "date journal
// description d=debit k=credit s=running balance", in the order the grouping query returns them.
void TestLedgerReports::movements_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("expected");

    // Kas opens at 1000. KK/1 credits 250.5, giving 1249.5, and UM/1 credits 100, giving 1149.5.
    const QStringList kas{"[1.1.11.001 Kas 1000]", "2004-03-05 KK/1 Bayar hutang d=NULL k=250.5 s=1249.5",
                          "2004-03-31 UM/1 Beban Maret d=NULL k=100 s=1149.5"};
    QStringList march = kas;
    // Hutang is a credit account, so the 250.5 debit lowers 2000 to 1749.5. Beban's header shows
    // its yearly opening of 0, but its running balance starts from February's 1234.5678: 1234.5678
    // + 100 = 1334.5678.
    march << "[2.1.11.001 Hutang 2000]" << "2004-03-05 KK/1 Bayar hutang d=250.5 k=NULL s=1749.5"
          << "[5.1.11.001 Beban 0]" << "2004-03-31 UM/1 Beban Maret d=100 k=NULL s=1334.5678";
    QTest::newRow("march, every account") << QDate(2004, 3, 1) << QDate(2004, 3, 31) << "" << march;
    QTest::newRow("one account") << QDate(2004, 3, 1) << QDate(2004, 3, 31) << "1.1.11.001" << kas;
    // Blanks around the account number are trimmed, so this row gives the same output as the exact
    // number.
    QTest::newRow("typed with a blank") << QDate(2004, 3, 1) << QDate(2004, 3, 31) << " 1.1.11.001 " << kas;
    // On 15 February only BK/1 falls in the range: Bank goes from 5000 to 5000 - 1234.5678 =
    // 3765.4322.
    QTest::newRow("one day") << QDate(2004, 2, 15) << QDate(2004, 2, 15) << ""
                             << QStringList{"[1.1.21.001 Bank 5000]", "2004-02-15 BK/1 Beban Februari d=NULL k=1234.5678 s=3765.4322",
                                            "[5.1.11.001 Beban 0]", "2004-02-15 BK/1 Beban Februari d=1234.5678 k=NULL s=1234.5678"};
    // An account with no lines in the range produces no group at all, not even its header, and
    // leaves the work table empty.
    QTest::newRow("account without lines") << QDate(2004, 1, 1) << QDate(2004, 12, 31) << "3.1.11.001" << QStringList();
}

void TestLedgerReports::movements()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, account);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    book(db);
    const LedgerMovements::Request r{from, to, account};
    const reports::PageList pages = runMovements(db, r);
    // The grouping command is picked by whether the trimmed account is non-empty; for 2004 that
    // gives MutasiPerAkun2004_Grouping or MutasiBukuBesar2004_Grouping, as the tests below name
    // them.
    QCOMPARE(groups(MovementReports::commandName(2004, !account.trimmed().isEmpty())), expected);
    QVERIFY(texts(pages).contains(LedgerMovements::title(r)));
    // The work table holds what was printed.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LAPORANBUKUBESAR").toInt(), expected.size() - expected.filter("[").size());
}

// Two journals of different kinds share the number KK/1. Each movement row must carry the
// description and amounts of its own journal, not of its namesake.
void TestLedgerReports::movementRowsTakeTheirOwnJournal()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    // A Bank Masuk journal numbered like the Kas Keluar one, posted the same month.
    entry(db, "Bank Masuk", "KK/1", QDate(2004, 3, 6), "1.1.21.001", "3.1.11.001", "10", "Setoran bank");
    // Posting through March gives the new Bank Masuk line its balance stamp before the report
    // reads it.
    Posting::postUpTo(db, 2004, 3);
    runMovements(db, {QDate(2004, 3, 1), QDate(2004, 3, 31), "1.1.21.001"});
    QCOMPARE(groups("MutasiPerAkun2004_Grouping"),
             QStringList({"[1.1.21.001 Bank 5000]", "2004-03-06 KK/1 Setoran bank d=10 k=NULL s=3775.4322"}));
    runMovements(db, {QDate(2004, 3, 1), QDate(2004, 3, 31), "2.1.11.001"});
    // Hutang's row still names the Kas Keluar journal, so matching by number alone did not mix the
    // two.
    QCOMPARE(groups("MutasiPerAkun2004_Grouping").value(1), QString("2004-03-05 KK/1 Bayar hutang d=250.5 k=NULL s=1749.5"));
}

void TestLedgerReports::missingAccountsGroupFirst()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    // Posted and unstamped, on an account the year lacks: the group without account data, balance 0.
    fx::journal(db, "Memorial", "UM/9", QDate(2004, 3, 2), 1);
    // The account number is absent from the year's accounts. Its group header therefore has an
    // empty number and name, and a NULL opening.
    fx::line(db, "Memorial", "UM/9", "0.0.00.001", "0", "");
    const reports::PageList pages = runMovements(db, {QDate(2004, 3, 1), QDate(2004, 3, 2), ""});
    QCOMPARE(groups("MutasiBukuBesar2004_Grouping"),
             QStringList({"[  NULL]", "2004-03-02 UM/9 uji d=0 k=NULL s=0"}));
    // Even a page whose only group lacks account data still prints the column headings.
    QVERIFY(texts(pages).contains("Nomor Akun"));
}

// Each row lists the request, then the refusal text and the title of the Ledger::Refused it must
// raise.
void TestLedgerReports::refusals_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("two years") << QDate(2004, 12, 31) << QDate(2005, 1, 1) << ""
                               << "Laporan Mutasi Buku Besar harus pada tahun yang sama" << "Tahun Mutasi";
    QTest::newRow("2006") << QDate(2006, 1, 1) << QDate(2006, 1, 31) << ""
                          << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Mutasi Buku Besar tidak dapat dibuat"
                          << "Tahun Laporan";
    QTest::newRow("2000") << QDate(2000, 1, 1) << QDate(2000, 1, 31) << ""
                          << "Tahun 2000 tidak mempunyai tabel saldo; Laporan Mutasi Buku Besar tidak dapat dibuat"
                          << "Tahun Laporan";
    QTest::newRow("start after end") << QDate(2004, 3, 31) << QDate(2004, 3, 1) << ""
                                     << "Dari tanggal tidak boleh sesudah sampai tanggal" << "Tanggal Mutasi";
    // The quotes are taken as part of an account number, so the refusal repeats the whole input as
    // an unknown account.
    QTest::newRow("a quote is text") << QDate(2004, 1, 1) << QDate(2004, 12, 31) << "1.1' OR ''='"
                                     << "Nomor akun 1.1' OR ''=' tidak ada di daftar nomor akun" << "Nomor Akun";
}

void TestLedgerReports::refusals()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, account);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TestDb t;
    Database &db = t.db();
    book(db);
    // Filling the work table first gives the refused run something it could destroy.
    runMovements(db, {QDate(2004, 3, 1), QDate(2004, 3, 31), ""});
    const QStringList before = queryRows(db, "SELECT * FROM LAPORANBUKUBESAR ORDER BY nomorjurnal, nomorakun");
    bool read = false;
    try {
        // A refusal must come before the read callback, which would set read.
        LedgerMovements::run(db, {from, to, account}, {}, [&] { read = true; });
        QFAIL("not refused");
    } catch (const Ledger::Refused &e) {
        QCOMPARE(e.text(), text);
        QCOMPARE(e.title(), title);
    }
    QVERIFY(!read);
    QCOMPARE(queryRows(db, "SELECT * FROM LAPORANBUKUBESAR ORDER BY nomorjurnal, nomorakun"), before);

    // The trial balance and the worksheet refuse a year without a table in their own words.
    if (title == "Tahun Laporan") {
        const QDate date = from;
        for (const TrialBalance::Kind *k : {&TrialBalance::neracaSaldo(), &TrialBalance::neracaLajur()}) {
            try {
                TrialBalance::run(db, *k, {date, std::nullopt}, {}, {});
                QFAIL("not refused");
            } catch (const Ledger::Refused &e) {
                QCOMPARE(e.text(), QString("Tahun %1 tidak mempunyai tabel saldo; %2 tidak dapat dibuat")
                                       .arg(date.year())
                                       .arg(k->name));
                QCOMPARE(e.title(), QString("Tahun Laporan"));
            }
        }
    }
}

// A failure raised from the read callback must leave the work table as the previous run left it,
// for both the movements and the worksheet.
void TestLedgerReports::failureLeavesTheTable()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    runMovements(db, {QDate(2004, 3, 1), QDate(2004, 3, 31), ""});
    // The worksheet is filled for 31 March, so the failed January run has a distinct set of rows
    // to replace.
    TrialBalance::run(db, TrialBalance::neracaLajur(), {QDate(2004, 3, 31), std::nullopt}, {}, {});
    const QString movements = "SELECT * FROM LAPORANBUKUBESAR ORDER BY nomorjurnal, nomorakun";
    const QString worksheet = "SELECT * FROM NERACALAJUR ORDER BY nomorakun";
    const QStringList before = queryRows(db, movements);
    const QStringList sheet = queryRows(db, worksheet);
    // Throws from the final callback, after the run has rebuilt its table, as if a query had
    // failed while the pages were read.
    const auto fail = [] { throw DbError("SELECT", QString("injected failure")); };
    QVERIFY_THROWS_EXCEPTION(DbError, LedgerMovements::run(db, {QDate(2004, 1, 1), QDate(2004, 1, 31), ""}, {}, fail));
    QCOMPARE(queryRows(db, movements), before);
    // The ranged request also exercises the range path before the same injected failure.
    QVERIFY_THROWS_EXCEPTION(DbError, TrialBalance::run(db, TrialBalance::neracaLajur(),
                                                        {QDate(2004, 1, 31), TrialBalance::Range{"1", "2"}}, {}, fail));
    QCOMPARE(queryRows(db, worksheet), sheet);
}

// Each layout, chosen by year and by all accounts or one account, formats amounts, dates and
// headings its own way.
void TestLedgerReports::movementFormats_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("perAccount");
    QTest::addColumn<QStringList>("expected"); // texts in order: opening, debit, balance, debit sum
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("heading");
    // Thousands separated by commas with two decimals; a negative balance is put in parentheses.
    const QStringList en2{"1,234,567.50", "1,234,567.50", "(1,234,567.50)", "1,234,567.50"};
    // Rounded to whole units: 1234567.5 prints as 1,234,568.
    const QStringList en0{"1,234,568", "1,234,568", "(1,234,568)", "1,234,568"};
    // Decimal comma, no grouping, negatives in parentheses; idMinus shows negatives with a leading
    // minus instead.
    const QStringList id{"1234567,50", "1234567,50", "(1234567,50)", "1234567,50"};
    const QStringList idMinus{"1234567,50", "1234567,50", "-1234567,50", "1234567,50"};
    QTest::newRow("all 2001") << 2001 << false << en2 << "01-03-01" << true;
    // The 2002 all-accounts layout mixes the two styles: whole units for the first three amounts,
    // decimal comma for the debit sum.
    QTest::newRow("all 2002") << 2002 << false << QStringList{en0[0], en0[1], en0[2], id[3]} << "01-03-2002" << true;
    QTest::newRow("all 2003") << 2003 << false << en0 << "01-03-03" << true;
    QTest::newRow("all 2004") << 2004 << false << id << "01-03-04" << true;
    QTest::newRow("all 2005") << 2005 << false << id << "01-03-05" << true;
    QTest::newRow("one 2001") << 2001 << true << id << "01-03-01" << true;
    QTest::newRow("one 2002") << 2002 << true << idMinus << "01-03-2002" << true;
    QTest::newRow("one 2003") << 2003 << true << en0 << "01-03-03" << false;
    QTest::newRow("one 2004") << 2004 << true << idMinus << "01-03-2004" << false;
    QTest::newRow("one 2005") << 2005 << true << idMinus << "01-03-2005" << false;
}

// One account opening at 1234567.5 and one line that debits the same amount. The line is stamped
// with a balance of -1234567.5, so the report prints a negative balance.
void TestLedgerReports::movementFormats()
{
    QFETCH(int, year);
    QFETCH(bool, perAccount);
    QFETCH(QStringList, expected);
    QFETCH(QString, date);
    QFETCH(bool, heading);
    TestDb t;
    Database &db = t.db();
    fx::account(db, "1.1.11.001", "Debet", "1234567.5", "", year);
    // A posted line whose stamp is negative, entered as posting would leave it.
    fx::journal(db, "Memorial", "UM/1", QDate(year, 3, 1), 1);
    // The line is inserted directly, because the test needs to set its saldo stamp, and both
    // amounts are bound as exact money values.
    db.exec("INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet, saldo) VALUES ('UM/1', '1.1.11.001', ?, ?)",
            {Sql::money(Money::parse("1234567.5")), Sql::money(Money::parse("-1234567.5"))});
    const QStringList all = texts(runMovements(db, {QDate(year, 3, 1), QDate(year, 3, 31), perAccount ? "1.1.11.001" : ""}));
    // Captions differ only in the case of "per", and only in the 2001 per-account layout.
    QCOMPARE(engine().layout(MovementReports::layoutName(year, perAccount)).caption,
             QString(perAccount ? (year == 2001 ? "Mutasi Buku Besar per Nomor Akun" : "Mutasi Buku Besar Per Nomor Akun")
                                : "Mutasi Buku Besar"));
    QStringList amounts;
    // Only texts showing the amount are kept, in page order: opening, debit, balance, debit sum.
    for (const QString &s : all)
        if (s.contains("1234") || s.contains("1,234"))
            amounts << s;
    QCOMPARE(amounts, expected);
    // On failure the message lists every text on the page, to show which date format was printed.
    QVERIFY2(all.contains(date), qPrintable(all.join(" / ")));
    QCOMPARE(all.contains("Saldo"), heading);
    QVERIFY(all.contains("MUTASI BUKU BESAR"));
    QVERIFY(all.contains("Marvesta-II"));
}

// Each row is nomorurut|nomorakun|namaakun|standarsaldo|saldodebet|saldokredit. On 31 March debits
// total 1149.5 + 3765.4322 + 1334.5678 = 6249.5, and credits 1749.5 + 4000 + 500 = 6249.5.
void TestLedgerReports::trialBalance_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QVariant>("range");
    QTest::addColumn<QStringList>("expected");
    const QStringList march{"1|1.1.11.001|Kas|Debet|1149.5|NULL",
                            "2|1.1.21.001|Bank|Debet|3765.4322|NULL",
                            "3|1.1.99.999|Akhir 1.1|Debet|NULL|NULL",
                            "4|1.2.11.001|Awal 1.2|Debet|NULL|NULL",
                            "5|2.1.11.001|Hutang|Kredit|NULL|1749.5",
                            "6|3.1.11.001|Aktiva Bersih|Kredit|NULL|4000",
                            "7|4.1.11.001|Iuran|Kredit|NULL|500",
                            "8|5.1.11.001|Beban|Debet|1334.5678|NULL"};
    QTest::newRow("31 March") << QDate(2004, 3, 31) << QVariant() << march;
    QTest::newRow("range 1.1 to 1.2") << QDate(2004, 3, 31) << QVariant(QStringList{"1.1", "1.2"})
                                      << QStringList{"1|1.1.11.001|Kas|Debet|1149.5|NULL",
                                                     "2|1.1.21.001|Bank|Debet|3765.4322|NULL",
                                                     "3|1.1.99.999|Akhir 1.1|Debet|NULL|NULL"};
    QTest::newRow("range from the middle") << QDate(2004, 3, 31) << QVariant(QStringList{"2", "4.1.11.001"})
                                           << QStringList{"1|2.1.11.001|Hutang|Kredit|NULL|1749.5",
                                                          "2|3.1.11.001|Aktiva Bersih|Kredit|NULL|4000",
                                                          "3|4.1.11.001|Iuran|Kredit|NULL|500"};
    // The bounds are taken as literal text. "%" sorts before every account number, and "1'" sorts
    // before "1.", so no account lies between them.
    QTest::newRow("quote and percent") << QDate(2004, 3, 31) << QVariant(QStringList{"%", "1' OR '1'='1"}) << QStringList();
    // On 1 January only the openings count, so Iuran and Beban, which have none, show NULL on both
    // sides.
    QTest::newRow("1 January") << QDate(2004, 1, 1) << QVariant()
                               << QStringList{"1|1.1.11.001|Kas|Debet|1000|NULL", "2|1.1.21.001|Bank|Debet|5000|NULL",
                                              "3|1.1.99.999|Akhir 1.1|Debet|NULL|NULL", "4|1.2.11.001|Awal 1.2|Debet|NULL|NULL",
                                              "5|2.1.11.001|Hutang|Kredit|NULL|2000", "6|3.1.11.001|Aktiva Bersih|Kredit|NULL|4000",
                                              "7|4.1.11.001|Iuran|Kredit|NULL|NULL", "8|5.1.11.001|Beban|Debet|NULL|NULL"};
}

void TestLedgerReports::trialBalance()
{
    QFETCH(QDate, date);
    QFETCH(QVariant, range);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    book(db);
    TrialBalance::Request r{date, std::nullopt};
    if (range.isValid())
        r.range = TrialBalance::Range{range.toStringList().at(0), range.toStringList().at(1)};
    QList<int> steps;
    // Reads the table inside the run, with money() keeping NULL apart from zero.
    const auto read = [&] {
        QStringList rows;
        QSqlQuery q = db.exec("SELECT nomorurut, nomorakun, namaakun, standarsaldo, saldodebet, saldokredit "
                              "FROM NERACASALDO ORDER BY nomorakun");
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                money(q.value(4)), money(q.value(5))}
                        .join('|');
        return rows;
    };
    // The second run must give the same rows, so the table is rebuilt rather than added to. Both
    // runs report the steps 1, 6, 7.
    for (int run = 1; run <= 2; ++run) { // a second run counts nothing twice
        QStringList rows;
        TrialBalance::run(db, TrialBalance::neracaSaldo(), r, [&](int s) { steps << s; }, [&] { rows = read(); });
        QCOMPARE(rows, expected);
    }
    QCOMPARE(steps, QList<int>({1, 6, 7, 1, 6, 7}));
    QCOMPARE(fx::saldo(db, "4.1.11.001", 2004, "saldoawal"), QString("NULL")); // the report writes no opening balance
}

void TestLedgerReports::trialBalancePrint()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    reports::PageList pages;
    // Only the pages are prepared; the printed texts are checked below.
    TrialBalance::run(db, TrialBalance::neracaSaldo(), {QDate(2004, 3, 31), std::nullopt}, {}, [&] {
        pages = engine().prepare("rptNeracaSaldo", {QVariantMap{{"title", Ledger::perDate(QDate(2004, 3, 31))}}});
    });
    const QStringList all = texts(pages);
    QVERIFY(all.contains("Per 31 March 2004"));
    QVERIFY(all.contains("NERACA SALDO"));
    // Amounts print with a decimal comma and two decimals: 3765.4322 becomes 3765,43 and 1334.5678
    // becomes 1334,57.
    for (const char *s : {"1149,50", "3765,43", "1334,57", "1749,50", "4000,00", "500,00"})
        QVERIFY2(all.contains(s), s);
    QCOMPARE(all.count("6,249.50"), 2); // debits = credits on a balanced book
}

void TestLedgerReports::worksheet_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QVariant>("range");
    QTest::addColumn<QStringList>("expected");
    // nomorakun awaldebet awalkredit saldoawal mutasidebet mutasikredit mutasi saldo saldodebet saldokredit
    const QStringList march{"1.1.11.001|NULL|NULL|1000|500|350.5|149.5|1149.5|1149.5|NULL",
                            "1.1.21.001|NULL|NULL|5000|0|1234.5678|-1234.5678|3765.4322|3765.4322|NULL",
                            "1.1.99.999|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|NULL",
                            "1.2.11.001|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|NULL",
                            "2.1.11.001|NULL|NULL|2000|250.5|0|-250.5|1749.5|NULL|1749.5",
                            "3.1.11.001|NULL|NULL|4000|NULL|NULL|NULL|4000|NULL|4000",
                            "4.1.11.001|NULL|NULL|NULL|0|500|500|500|NULL|500",
                            "5.1.11.001|NULL|NULL|NULL|1334.5678|0|1334.5678|1334.5678|1334.5678|NULL"};
    QTest::newRow("31 March") << QDate(2004, 3, 31) << QVariant() << march;
    // A range narrows the rows but leaves every column of the remaining rows as in the full run.
    QTest::newRow("range keeps every column") << QDate(2004, 3, 31) << QVariant(QStringList{"1.1", "1.2"}) << march.mid(0, 3);
}

void TestLedgerReports::worksheet()
{
    QFETCH(QDate, date);
    QFETCH(QVariant, range);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    book(db);
    TrialBalance::Request r{date, std::nullopt};
    if (range.isValid())
        r.range = TrialBalance::Range{range.toStringList().at(0), range.toStringList().at(1)};
    QList<int> steps;
    QStringList rows;
    reports::PageList pages;
    // The worksheet reports the steps 3, 6, 7, where the trial balance reports 1, 6, 7.
    TrialBalance::run(db, TrialBalance::neracaLajur(), r, [&](int s) { steps << s; }, [&] {
        QSqlQuery q = db.exec("SELECT nomorakun, awaldebet, awalkredit, saldoawal, mutasidebet, mutasikredit, mutasi, "
                              "saldo, saldodebet, saldokredit FROM NERACALAJUR ORDER BY nomorakun");
        while (q.next()) {
            QStringList cells{q.value(0).toString()};
            for (int c = 1; c < 10; ++c)
                cells << money(q.value(c));
            rows << cells.join('|');
        }
        // The pages are prepared inside the run, while NERACALAJUR holds this run's rows.
        pages = engine().prepare("rptNeracaLajur", {QVariantMap{{"title", Ledger::perDate(date)}}});
    });
    QCOMPARE(rows, expected);
    QCOMPARE(steps, QList<int>({3, 6, 7}));
    const QStringList all = texts(pages);
    QVERIFY(all.contains("NERACA LAJUR"));
    QVERIFY(all.contains("Per 31 March 2004"));
    if (!range.isValid()) {
        // The worksheet prints with a decimal point and grouping, so 1234.5678 shows as 1,234.57.
        // The totals of 6,249.50 are checked only on the full, unranged run.
        for (const char *s : {"500.00", "350.50", "1,234.57", "1,149.50", "6,249.50"})
            QVERIFY2(all.contains(s), s);
    }
}

void TestLedgerReports::printsToPdf()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    QTemporaryDir dir;
    // When this variable names a directory, every page is also saved there as an image; when it is
    // empty, no images are written.
    const QString shots = qEnvironmentVariable("TIRASOL_SCREENSHOTS");
    const auto print = [&](const reports::PageList &pl) {
        QCOMPARE(pl.pageCount(), 1);
        // Each file is named after its layout, so the four reports write four distinct files.
        const QString pdf = dir.filePath(pl.layout + ".pdf");
        reports::writePdf(pl, pdf);
        // Anything above 1000 bytes is taken as a page with content.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        if (!shots.isEmpty())
            QVERIFY(reports::renderPage(pl, 0, 110).save(shots + "/report-" + pl.layout + ".png"));
    };
    print(runMovements(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), ""}));
    print(runMovements(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), "1.1.11.001"}));
    // The final callback uses k->layout, so each kind prints with its own layout.
    for (const TrialBalance::Kind *k : {&TrialBalance::neracaLajur(), &TrialBalance::neracaSaldo()}) {
        reports::PageList pl;
        TrialBalance::run(db, *k, {QDate(2004, 3, 31), std::nullopt}, {}, [&] {
            pl = engine().prepare(k->layout, {QVariantMap{{"title", Ledger::perDate(QDate(2004, 3, 31))}}});
        });
        print(pl);
        // The worksheet is wider than a portrait sheet.
        QCOMPARE(pl.pageSize.width() > pl.pageSize.height(), k == &TrialBalance::neracaLajur());
    }
}

// Each row names the lock another connection holds and the report that must wait for it. The trial
// balance is tried under two different locks.
void TestLedgerReports::runsWaitForAnotherDesktop_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("report"); // "movements" or the layout of a balance report
    QTest::newRow("movements") << "LAPORANBUKUBESAR" << "movements";
    QTest::newRow("trial balance after the balance sheet") << "statements" << "rptNeracaSaldo";
    QTest::newRow("trial balance after posting") << "posting" << "rptNeracaSaldo";
    QTest::newRow("worksheet") << "NERACALAJUR" << "rptNeracaLajur";
}

void TestLedgerReports::runsWaitForAnotherDesktop()
{
    QFETCH(QString, lock);
    QFETCH(QString, report);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("desktops share a database on PostgreSQL");
    Database &db = t.db();
    book(db);
    // Movements run from 1 January to the given date; the balance reports run at the date.
    const auto run = [&](const QDate &date) {
        if (report == "movements")
            runMovements(db, {QDate(date.year(), 1, 1), date, ""});
        else
            TrialBalance::run(db, report == "rptNeracaSaldo" ? TrialBalance::neracaSaldo() : TrialBalance::neracaLajur(),
                              {date, std::nullopt}, {}, {});
    };
    const QString table = report == "movements" ? "LAPORANBUKUBESAR"
                          : report == "rptNeracaSaldo" ? "NERACASALDO" : "NERACALAJUR";
    run(QDate(2004, 3, 31));
    // Ordering by nomorakun and then by the second and third columns keeps the row order stable
    // where an account repeats.
    const QStringList before = queryRows(db, QString("SELECT * FROM %1 ORDER BY nomorakun, 2, 3").arg(table));

    // Another desktop runs a report under the same lock: this run waits, here until it gives up.
    DataSource source = db.source();
    source.name = QStringLiteral("AnotherDesktop");
    Database &other = Database::open(source);
    // The lock is held in an open transaction, so it lasts until the rollback below.
    other.begin();
    other.lockRun(lock);
    // With a 300 ms lock_timeout the waiting run fails with a DbError instead of blocking the
    // test.
    db.exec("SET lock_timeout = '300ms'");
    QVERIFY_THROWS_EXCEPTION(DbError, run(QDate(2004, 1, 31)));
    // The run that gave up must leave the previous March rows in place.
    QCOMPARE(queryRows(db, QString("SELECT * FROM %1 ORDER BY nomorakun, 2, 3").arg(table)), before);
    other.rollback();
    Database::close(source.name);
    // In PostgreSQL a lock_timeout of 0 disables the timeout again.
    db.exec("SET lock_timeout = 0");
    run(QDate(2004, 1, 31));
    // Now unblocked, the January run replaces the March rows, so the table differs.
    QVERIFY(queryRows(db, QString("SELECT * FROM %1 ORDER BY nomorakun, 2, 3").arg(table)) != before);
}

namespace {

// An amount as whole units and a fraction, down to the smallest there is.
QString units(const QVariant &v)
{
    // The amount is read as a count of ten-thousandths. A raw value of 12345000 gives 1234 and
    // fraction 5000, and "1234.5000" is trimmed to 1234.5. A raw value of -12345 gives -1.2345.
    if (v.isNull())
        return "NULL";
    const qint64 raw = v.toLongLong();
    // Negating in unsigned arithmetic keeps the lowest qint64 in range: -9223372036854775808
    // becomes 922337203685477.5808.
    const quint64 magnitude = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    QString s = QString::number(magnitude / 10000);
    if (const quint64 fraction = magnitude % 10000) {
        // Padding to four digits first keeps leading zeros: a fraction of 50 becomes .0050 and
        // then .005.
        s += '.' + QString::number(fraction).rightJustified(4, '0');
        while (s.endsWith('0'))
            s.chop(1);
    }
    return raw < 0 ? '-' + s : s;
}

// The rows of a trial balance or worksheet run, or "refused: <what it said>".
QStringList balanceRun(Database &db, const TrialBalance::Kind &kind, const QDate &date)
{
    // The worksheet is recognised by the identity of the Kind instance, not by its name.
    const bool worksheet = &kind == &TrialBalance::neracaLajur();
    QStringList rows;
    try {
        TrialBalance::run(db, kind, {date, std::nullopt}, {}, [&] {
            QSqlQuery q =
                db.exec(worksheet ? "SELECT nomorakun, awaldebet, awalkredit, saldoawal, mutasidebet, "
                                    "mutasikredit, mutasi, saldo, saldodebet, saldokredit FROM NERACALAJUR "
                                    "ORDER BY nomorakun"
                                  : "SELECT nomorakun, saldodebet, saldokredit FROM NERACASALDO ORDER BY nomorakun");
            while (q.next()) {
                QStringList cells{q.value(0).toString()};
                // The column count comes from the query, so the same loop reads three columns from
                // NERACASALDO and ten from NERACALAJUR.
                for (int c = 1; c < q.record().count(); ++c)
                    cells << units(q.value(c));
                rows << cells.join('|');
            }
        });
    } catch (const DbError &e) {
        // Only DbError turns into a "refused:" row; a Ledger::Refused would leave the test.
        return {"refused: " + e.message()};
    }
    return rows;
}

} // namespace

void TestLedgerReports::sumsPastTheRange_data()
{
    // Each journal is "MM-DD a>b amount": account a is debited and b credited for the amount.
    QTest::addColumn<QString>("opening");      // of account 1, Debet; account 2 is Kredit and opens at 0
    QTest::addColumn<QStringList>("journals"); // posted in this order (fx::postedOneByOne)
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("trialBalance"); // nomorakun|saldodebet|saldokredit
    QTest::addColumn<QStringList>("worksheet");
    const QString half = "500000000000000";
    // Amounts span 922337203685477.5807 down to -922337203685477.5808. lower + upper is
    // 461168601842738.7903 + 461168601842738.7904, which is exactly the largest.
    const QString lower = "461168601842738.7903"; // lower + upper is the largest amount
    const QString upper = "461168601842738.7904";
    const QString largest = "922337203685477.5807";
    const QString smallest = "-922337203685477.5808";
    const QDate dec31(2004, 12, 31);
    // Account 1 is debited half twice, 1000000000000000 in all, which is more than the largest
    // amount. Its balance is half, so the trial balance prints and the worksheet refuses its debit
    // sum.
    QTest::newRow("debits past the range")
        << "0" << QStringList{"01-01 1>2 " + half, "01-02 2>1 " + half, "01-03 1>2 " + half} << dec31
        << QStringList{"1|" + half + "|NULL", "2|NULL|" + half}
        << QStringList{"refused: Mutasi debet akun 1 melebihi batas nilai uang; jumlahnya tidak dapat dicetak"};
    QTest::newRow("credits past the range")
        << "0" << QStringList{"01-01 2>1 " + half, "01-02 1>2 " + half, "01-03 2>1 " + half} << dec31
        << QStringList{"1|-" + half + "|NULL", "2|NULL|-" + half}
        << QStringList{"refused: Mutasi kredit akun 1 melebihi batas nilai uang; jumlahnya tidak dapat dicetak"};
    // Account 1's debits are lower + 2 × upper, which is past the range, while its balance of
    // lower + upper is exactly the largest.
    QTest::newRow("the largest balance")
        << "0" << QStringList{"01-01 1>2 " + lower, "01-02 1>2 " + upper, "01-03 2>1 " + upper, "01-04 1>2 " + upper}
        << dec31 << QStringList{"1|" + largest + "|NULL", "2|NULL|" + largest}
        << QStringList{"refused: Mutasi debet akun 1 melebihi batas nilai uang; jumlahnya tidak dapat dicetak"};
    // Account 1's debits add up to exactly the largest amount, so the worksheet prints it whole,
    // with zero on the other side.
    QTest::newRow("the largest sums") << "0" << QStringList{"01-01 1>2 " + lower, "01-02 1>2 " + upper} << dec31
                                      << QStringList{"1|" + largest + "|NULL", "2|NULL|" + largest}
                                      << QStringList{"1|NULL|NULL|NULL|" + largest + "|0|" + largest + "|" + largest +
                                                         "|" + largest + "|NULL",
                                                     "2|NULL|NULL|NULL|0|" + largest + "|" + largest + "|" + largest +
                                                         "|NULL|" + largest};
    // One more than the largest sum, though the balance it makes is the smallest there is.
    QTest::newRow("the smallest balance")
        << "0" << QStringList{"01-01 2>1 " + upper, "01-02 2>1 " + upper} << dec31
        << QStringList{"1|" + smallest + "|NULL", "2|NULL|" + smallest}
        << QStringList{"refused: Mutasi kredit akun 1 melebihi batas nilai uang; jumlahnya tidak dapat dicetak"};
    // Posted after February's journal, January's journals take account 1 past the range by
    // 31 January, where the report adds them first.
    QTest::newRow("balance past the range at the date")
        << half << QStringList{"02-01 2>1 " + half, "01-15 1>2 " + half} << QDate(2004, 1, 31)
        << QStringList{"refused: Saldo akun 1 melebihi batas nilai uang pada jurnal UM/2004/002; saldo tidak dapat "
                       "dihitung"}
        << QStringList{
               "refused: Saldo akun 1 per 31 January 2004 melebihi batas nilai uang; saldo tidak dapat dihitung"};
}

// Sums past what one amount holds, of journals posting accepted: the reports show the exact
// figures, or refuse in their own words naming the account and the column they cannot show;
// the movements copy every line.
void TestLedgerReports::sumsPastTheRange()
{
    QFETCH(QString, opening);
    QFETCH(QStringList, journals);
    QFETCH(QDate, date);
    QFETCH(QStringList, trialBalance);
    QFETCH(QStringList, worksheet);
    TestDb t;
    Database &db = t.db();
    fx::account(db, "1", "Debet", opening.toLatin1().constData());
    fx::account(db, "2", "Kredit");
    fx::postedOneByOne(db, journals);
    QCOMPARE(balanceRun(db, TrialBalance::neracaSaldo(), date), trialBalance);
    QCOMPARE(balanceRun(db, TrialBalance::neracaLajur(), date), worksheet);
    // The movements copy lines without adding them, so these sums never refuse. Each journal gives
    // one row per account, which is two rows for all accounts and one for account 1.
    for (const QString &account : {QString(), QString("1")}) {
        int rows = 0;
        LedgerMovements::run(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), account}, {},
                             [&] { rows = db.scalar("SELECT COUNT(*) FROM LAPORANBUKUBESAR").toInt(); });
        QCOMPARE(rows, int(journals.size()) * (account.isEmpty() ? 2 : 1));
    }
}

void TestLedgerReports::inexactPrintedAmounts_data()
{
    QTest::addColumn<QString>("account"); // empty: every account
    QTest::addColumn<QString>("update");  // what makes an amount inexact
    QTest::addColumn<QString>("refusal");
    // Every refusal ends with this text, after the place of the amount.
    const QString tail = QStringLiteral(" bukan nilai uang yang tepat; laporan mutasi buku besar tidak dapat dicetak");
    // Four kinds of stored value, each written once as an opening and once as a line's balance
    // stamp, for both reports: sixteen rows.
    const QList<std::pair<const char *, const char *>> kinds{
        {"real", "12345.6789"}, {"real past the range", "1e20"}, {"text", "'seratus'"}, {"blob", "x'3132'"}};
    for (const auto &[kind, value] : kinds) {
        for (const QString &account : {QString(), QString("1")}) {
            const QString report = account.isEmpty() ? "all accounts" : "one account";
            QTest::addRow("opening, %s, %s", kind, qPrintable(report))
                << account << QString("UPDATE SALDOAWAL2004 SET saldoawal = %1 WHERE nomorakun = '1'").arg(value)
                << "Saldo awal akun 1 di SALDOAWAL2004" + tail;
            QTest::addRow("stamp, %s, %s", kind, qPrintable(report))
                << account << QString("UPDATE DETAILJURNALMEMORIAL SET saldo = %1 WHERE nomorakun = '1'").arg(value)
                << "Saldo akun 1 pada jurnal UM/1 di DETAILJURNALMEMORIAL" + tail;
        }
    }
}

// The movements print each account's opening and each line's running balance: one stored
// inexactly is refused by name, never printed as the number it would be read as.
void TestLedgerReports::inexactPrintedAmounts()
{
    QFETCH(QString, account);
    QFETCH(QString, update);
    QFETCH(QString, refusal);
    TestDb t;
    // The update stores a value of another type in a money column, which this test does only off
    // PostgreSQL.
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    fx::account(db, "1", "Debet", "100");
    fx::account(db, "2", "Kredit");
    fx::journal(db, "Memorial", "UM/1", QDate(2004, 1, 5), 1);
    fx::line(db, "Memorial", "UM/1", "1", "5", "");
    fx::line(db, "Memorial", "UM/1", "2", "", "5");
    // The update is the only change after the fixture, so the refusal must name the amount it
    // touched.
    db.exec(update);
    // The snapshot covers the whole database, so a refused run may not change any table.
    const QStringList before = dbSnapshot(db);
    QString said;
    bool read = false;
    try {
        LedgerMovements::run(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), account}, {}, [&] { read = true; });
    } catch (const DbError &e) {
        said = e.message();
    }
    QCOMPARE(said, refusal);
    QVERIFY(!read);
    QCOMPARE(dbSnapshot(db), before);
}

void TestLedgerReports::inexactAmountsRefused_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("account"); // of the movements
    QTest::addColumn<QString>("real");    // what holds a real number
    QTest::addColumn<QString>("refusal"); // empty: it goes through
    QTest::newRow("worksheet, a line")
        << "worksheet"
        << ""
        << "debet"
        << "Jumlah baris akun 1 pada jurnal UM/1 bukan nilai uang yang tepat; saldo tidak "
           "dapat dihitung";
    QTest::newRow("worksheet, an opening as entered")
        << "worksheet"
        << ""
        << "saldodebet"
        << "Saldo debet akun 1 di SALDOAWAL2004 bukan nilai uang yang tepat; saldo tidak dapat dihitung";
    QTest::newRow("movements, a line") << "movements"
                                       << ""
                                       << "debet"
                                       << "Jumlah baris akun 1 pada jurnal UM/1 bukan nilai uang yang tepat; jumlah "
                                          "mutasinya tidak dapat dihitung";
    // The real number sits on account 1's line, and a report limited to account 2 never adds it,
    // so this run goes through.
    QTest::newRow("movements of another account") << "movements"
                                                  << "2"
                                                  << "debet"
                                                  << "";
}

// A book written before money was exact may hold 12.75 as a real number: a report that adds
// it refuses by name, as posting does, rather than print it rounded.
void TestLedgerReports::inexactAmountsRefused()
{
    QFETCH(QString, report);
    QFETCH(QString, account);
    QFETCH(QString, real);
    QFETCH(QString, refusal);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    fx::account(db, "1", "Debet");
    fx::account(db, "2", "Kredit");
    fx::journal(db, "Memorial", "UM/1", QDate(2004, 1, 5), 1);
    fx::line(db, "Memorial", "UM/1", "1", "5", "");
    fx::line(db, "Memorial", "UM/1", "2", "", "5");
    // 50000.5 is written into the column as a real number rather than as an exact amount.
    if (real == "debet")
        db.exec("UPDATE DETAILJURNALMEMORIAL SET debet = 50000.5 WHERE nomorakun = '1'");
    else
        db.exec("UPDATE SALDOAWAL2004 SET saldodebet = 50000.5 WHERE nomorakun = '1'");
    QString said;
    try {
        if (report == "worksheet")
            TrialBalance::run(db, TrialBalance::neracaLajur(), {QDate(2004, 12, 31), std::nullopt}, {}, {});
        else
            LedgerMovements::run(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), account}, {}, {});
    } catch (const DbError &e) {
        said = e.message();
    }
    QCOMPARE(said, refusal);
}

void TestLedgerReports::waitsForAnOutsideWriteLock_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("trial balance") << "rptNeracaSaldo";
    QTest::newRow("worksheet") << "rptNeracaLajur";
    QTest::newRow("movements") << "movements";
}

// Each report writes its work table: it takes the write lock before it reads, so it waits for
// another program's write (on PostgreSQL: for a posting run) as its message says.
void TestLedgerReports::waitsForAnOutsideWriteLock()
{
    QFETCH(QString, report);
    TestDb t;
    Database &db = t.db();
    book(db);
    int rows = 0;
    {
        // The lock is held for the whole run and released when this block ends.
        OutsideWriteLock lock(db, Posting::lockKey());
        try {
            const auto count = [&] { rows = db.scalar("SELECT COUNT(*) FROM LAPORANBUKUBESAR").toInt(); };
            if (report == "movements")
                LedgerMovements::run(db, {QDate(2004, 1, 1), QDate(2004, 12, 31), ""}, {}, count);
            else
                TrialBalance::run(
                    db, report == "rptNeracaSaldo" ? TrialBalance::neracaSaldo() : TrialBalance::neracaLajur(),
                    {QDate(2004, 3, 31), std::nullopt}, {}, [&] {
                        rows = db.scalar(report == "rptNeracaSaldo" ? "SELECT COUNT(*) FROM NERACASALDO"
                                                                    : "SELECT COUNT(*) FROM NERACALAJUR")
                                   .toInt();
                    });
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // The run finished without error and the lock reports that it had to wait.
        QVERIFY(lock.waited());
    }
    // The book has 10 movement lines in 2004 and 8 accounts, which are the rows the balance
    // reports write.
    QCOMPARE(rows, report == "movements" ? 10 : 8);
}

QTEST_MAIN(TestLedgerReports)
#include "tst_ledgerreports.moc"

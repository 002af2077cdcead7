/*
 * Exercises the full balance-sheet and net-assets runs on the book that book2004 builds. It covers
 * two-column and one-column runs, the dates stored in the row tables and in TANGGALPENJELASAN, the
 * note tables, and the date and year checks made before a run. It also covers rollback when a step
 * fails and the progress and prepared callbacks. Most tests create a TestDb, load the book, call
 * StatementRun, and read results either as "current/comparison" pairs or as raw rows through
 * queryRows. failureRollsBack takes a dbSnapshot before and after to show that a failed run leaves
 * every table as it was.
 */
#include "db/StatementTables.h"
#include "statements/StatementFixture.h"
#include "statements/StatementRun.h"
#include "support/DbSnapshot.h"
#include "support/InjectedFailure.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace sfx;

// The balance-sheet and net-assets runs on the 2004 book.
class TestStatementRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void twoColumns_data();
    void twoColumns();
    void equalDates();
    void oneColumnAfterTwo();
    void notes();
    void refusals_data();
    void refusals();
    void failureRollsBack_data();
    void failureRollsBack();
    void progressSteps();
};

namespace {

// Only "neraca" gives the balance sheet; "aktiva" and any other name give net assets.
const StatementRun::Kind &kindOf(const QString &name)
{
    return name == QLatin1String("neraca") ? StatementRun::neraca() : StatementRun::aktivaBersih();
}

// In most runs Dec31 is the current date and Jun30 the comparison date.
const QDate Dec31(2004, 12, 31);
const QDate Jun30(2004, 6, 30);

// "column=current/comparison" of both rows.
QStringList pairs(Database &db, const StatementRun::Kind &k, const QStringList &columns)
{
    // l.row holds the current column and l.rowLalu the comparison column.
    const auto &l = k.lines();
    QStringList out;
    for (const QString &c : columns)
        out << QStringLiteral("%1=%2/%3").arg(c, cell(db, l.row, c), cell(db, l.rowLalu, c));
    return out;
}

// Strips the values so that each expected list also serves as the column list handed to pairs.
QStringList columnsOf(const QStringList &expected)
{
    QStringList out;
    for (const QString &e : expected)
        out << e.section('=', 0, 0);
    return out;
}

} // namespace

void TestStatementRuns::twoColumns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("backDated");
    QTest::addColumn<QStringList>("expected");
    // Traced for the current/comparison columns: totalaktiva is 1100 + 270 + 220 + 40 = 1630 and
    // 1000 + 320 + 220 + 40 = 1580. totalkewajiban is 1200 + 350 + 80 = 1630 and 1200 + 300 + 80 =
    // 1580, so both sides balance in each column.
    QTest::newRow("neraca") << "neraca" << false
                            << QStringList{"depositoberjangka=1100/1000", "jumlahinvestasi=1100/1000",
                                           "sertifikatdeposito=NULL/NULL", "selisihinvestasi=NULL/NULL",
                                           "kasdanbank=270/320", "aktivadiluarinvestasi=270/320",
                                           "operasionaltanahdanbangunan=0/0", "peralatankantor=300/300",
                                           "akumulasipenyusutan=-80/-80", "jumlahaktivaoperasional=220/220",
                                           "aktivalainlain=40/40", "totalaktiva=1630/1580",
                                           "totalkewajiban=1630/1580", "kewajibanaktuaria=1200/1200",
                                           "selisihkewajibanaktuaria=350/300", "hutangmanfaat=80/80",
                                           "totaldiluarkewajibanaktuaria=80/80", "hasilusahaberjalan=150/100"};
    // backDated moves 10 from kasdanbank to aktivalainlain in both columns (270 to 260, 40 to 50)
    // while the totals stay 1630 and 1580.
    QTest::newRow("neraca back-dated")
        << "neraca" << true
        << QStringList{"kasdanbank=260/310", "aktivalainlain=50/50", "totalaktiva=1630/1580",
                       "totalkewajiban=1630/1580"};
    // aktivabersih is aktivatersedia less jumlahkewajibanjangkapendek: 1630 - 80 = 1550 and 1580 -
    // 80 = 1500.
    QTest::newRow("aktiva bersih")
        << "aktiva" << false
        << QStringList{"jumlahinvestasi=1100/1000", "kasdanbank=270/320", "peralatankantor=220/220",
                       "kendaraan=0/0", "aktivatersedia=1630/1580", "jumlahkewajibanjangkapendek=80/80",
                       "aktivabersih=1550/1500"};
    QTest::newRow("aktiva bersih back-dated")
        << "aktiva" << true
        << QStringList{"kasdanbank=260/310", "aktivalainlain=50/50", "aktivatersedia=1630/1580",
                       "aktivabersih=1550/1500"};
}

void TestStatementRuns::twoColumns()
{
    QFETCH(QString, statement);
    QFETCH(bool, backDated);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    book2004(db);
    if (backDated)
        sfx::backDated(db);
    const StatementRun::Kind &k = kindOf(statement);
    StatementRun::twoColumns(db, k, Dec31, Jun30);
    QCOMPARE(pairs(db, k, columnsOf(expected)), expected);
    // Each row table must hold exactly one row, dated with its own column's date. dateText reads
    // the date as text so that the expected strings can be compared directly.
    QCOMPARE(queryRows(db, "SELECT " + db.dialect().dateText("tanggal") + " FROM " + k.lines().row),
             QStringList{"2004-12-31"});
    QCOMPARE(queryRows(db, "SELECT " + db.dialect().dateText("tanggal") + " FROM " + k.lines().rowLalu),
             QStringList{"2004-06-30"});
}

void TestStatementRuns::equalDates()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    // Equal dates are accepted, as the refusals data also shows, and give identical current and
    // comparison columns.
    StatementRun::twoColumns(db, StatementRun::neraca(), Jun30, Jun30);
    QCOMPARE(pairs(db, StatementRun::neraca(), {"kasdanbank", "totalaktiva", "hasilusahaberjalan"}),
             QStringList({"kasdanbank=320/320", "totalaktiva=1580/1580", "hasilusahaberjalan=100/100"}));
    const QString all = "SELECT nomorakun, namaakun, standarsaldo, saldo FROM %1 ORDER BY nomorakun";
    // With both dates equal, NERACASALDO and NERACASALDOLALU hold the same twelve account rows.
    QCOMPARE(queryRows(db, all.arg("NERACASALDO")), queryRows(db, all.arg("NERACASALDOLALU")));
    QCOMPARE(queryRows(db, all.arg("NERACASALDO")).size(), 12);
    const QString dates = "SELECT " + db.dialect().dateText("tanggal") + " FROM %1";
    QCOMPARE(queryRows(db, dates.arg("LAPORANNERACA")), QStringList{"2004-06-30"});

    StatementRun::twoColumns(db, StatementRun::aktivaBersih(), Jun30, Jun30);
    QCOMPARE(pairs(db, StatementRun::aktivaBersih(), {"aktivabersih"}), QStringList{"aktivabersih=1500/1500"});
    // The net-assets run with equal dates leaves SALDOAKTIVABERSIH with no rows.
    QCOMPARE(queryRows(db, "SELECT * FROM SALDOAKTIVABERSIH"), QStringList{});
}

void TestStatementRuns::oneColumnAfterTwo()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    const QString dates = "SELECT " + db.dialect().dateText("tanggalkini") + ", " +
                          db.dialect().dateText("tanggallalu") + " FROM TANGGALPENJELASAN";
    // Before any two-column run TANGGALPENJELASAN has no row, and a one-column run does not create
    // one.
    StatementRun::oneColumn(db, StatementRun::neraca(), QDate(2004, 9, 30)); // an empty table stays empty
    QCOMPARE(queryRows(db, dates), QStringList{});
    StatementRun::twoColumns(db, StatementRun::neraca(), Dec31, Jun30);
    QCOMPARE(queryRows(db, dates), QStringList{"2004-12-31|2004-06-30"});
    // After a two-column run, a one-column run changes tanggalkini only: "2004-12-31|2004-06-30"
    // becomes "2004-09-30|2004-06-30".
    StatementRun::oneColumn(db, StatementRun::neraca(), QDate(2004, 9, 30));
    QCOMPARE(queryRows(db, dates), QStringList{"2004-09-30|2004-06-30"});
    // 30 Sep: the deposit is in, the December receipt not yet.
    QCOMPARE(pairs(db, StatementRun::neraca(), {"depositoberjangka", "kasdanbank", "totalaktiva"}),
             QStringList({"depositoberjangka=1100/1000", "kasdanbank=220/320", "totalaktiva=1580/1580"}));
}

void TestStatementRuns::notes()
{
    TestDb t;
    Database &db = t.db();
    // The test runs only where the notes tables exist in the schema.
    if (!db.tableExists("DEPOSITOBERJANGKA"))
        QSKIP("the notes engine has not created its tables");
    book2004(db);
    StatementRun::twoColumns(db, StatementRun::neraca(), Dec31, Jun30);
    // mutasi is saldo less saldolalu: 11000000 - 10000000 = 1000000.
    QCOMPARE(queryRows(db, "SELECT nomorakun, saldolalu, saldo, mutasi FROM DEPOSITOBERJANGKA"),
             QStringList{"1.1.11.001|10000000|11000000|1000000"});
    QCOMPARE(queryRows(db, "SELECT saldo, saldolalu FROM SELISIHKEWAJIBANAKTUARIA WHERE nomorakun = '6'"),
             QStringList{"1500000|1000000"});
}

void TestStatementRuns::refusals_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("two");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("text"); // empty: accepted
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("focus");
    // B and L are the expected focus values. Accepted rows carry 0, which is never compared
    // because check returns nothing for them.
    const int B = StatementRun::Refusal::Berjalan, L = StatementRun::Refusal::Lalu;
    // 29 June before 30 June is refused only when two columns are asked for; a one-column check
    // ignores the comparison date's order.
    QTest::newRow("date order") << "neraca" << true << QDate(2004, 6, 29) << Jun30
                                << "Tanggal berjalan harus setelah tanggal yang lalu" << "Tanggal Laporan" << B;
    QTest::newRow("date order, one column") << "neraca" << false << QDate(2004, 6, 29) << Jun30 << "" << "" << 0;
    QTest::newRow("equal dates") << "neraca" << true << Jun30 << Jun30 << "" << "" << 0;
    // A current year of 2003 cannot sit beside 2002, yet 2002 beside 2001 passes, so the cut falls
    // at 2003.
    QTest::newRow("2003 beside 2002")
        << "neraca" << true << QDate(2003, 1, 1) << QDate(2002, 12, 31)
        << "Laporan Neraca mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya" << "Tahun Laporan" << L;
    QTest::newRow("2003 beside 2002, aktiva bersih")
        << "aktiva" << true << QDate(2003, 1, 1) << QDate(2002, 12, 31)
        << "Laporan Aktiva Bersih mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya"
        << "Tahun Laporan" << L;
    QTest::newRow("2002 beside 2001") << "neraca" << true << QDate(2002, 1, 1) << QDate(2001, 12, 31) << "" << ""
                                       << 0;
    // A year without a balance table is refused with focus on whichever date falls in it: the
    // current date for 2006, the comparison date for 2000.
    QTest::newRow("2006") << "neraca" << false << QDate(2006, 1, 31) << Jun30
                          << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Neraca tidak dapat dibuat"
                          << "Tahun Laporan" << B;
    QTest::newRow("2006 beside 2005, aktiva bersih")
        << "aktiva" << true << QDate(2006, 1, 31) << QDate(2005, 6, 30)
        << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Aktiva Bersih tidak dapat dibuat" << "Tahun Laporan" << B;
    QTest::newRow("2000 comparison") << "neraca" << true << QDate(2001, 1, 31) << QDate(2000, 12, 31)
                                      << "Tahun 2000 tidak mempunyai tabel saldo; Laporan Neraca tidak dapat dibuat"
                                      << "Tahun Laporan" << L;
    // With one column the comparison year is not checked, so 2000 passes here.
    QTest::newRow("2000 comparison, one column") << "neraca" << false << QDate(2001, 1, 31) << QDate(2000, 12, 31)
                                                  << "" << "" << 0;
}

void TestStatementRuns::refusals()
{
    QFETCH(QString, statement);
    QFETCH(bool, two);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, focus);
    // check returns an optional refusal; an empty result means the run would be accepted.
    const auto r = StatementRun::check(kindOf(statement), berjalan, lalu, two);
    QCOMPARE(r.has_value(), !text.isEmpty());
    if (r) {
        QCOMPARE(r->text, text);
        QCOMPARE(r->title, title);
        QCOMPARE(int(r->focus), focus);
    }
}

void TestStatementRuns::failureRollsBack_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("two");
    QTest::newRow("neraca, two columns") << "neraca" << true;
    QTest::newRow("neraca, one column") << "neraca" << false;
    QTest::newRow("aktiva bersih, two columns") << "aktiva" << true;
}

// The current column's lines fail, after the comparison column and its notes are done.
void TestStatementRuns::failureRollsBack()
{
    QFETCH(QString, statement);
    QFETCH(bool, two);
    TestDb t;
    Database &db = t.db();
    book2004(db);
    const StatementRun::Kind &k = kindOf(statement);
    // This first run sets up the state that the failing run below must leave unchanged.
    StatementRun::twoColumns(db, k, Dec31, Jun30);
    const QStringList before = dbSnapshot(db);
    const QString row = k.lines().row;
    // An UPDATE on the current row table is made to fail. The new dates of 30 September and 31
    // March mean a completed run would have changed the tables.
    injectFailure(db, QStringLiteral("UPDATE"), row);
    try {
        if (two)
            StatementRun::twoColumns(db, k, QDate(2004, 9, 30), QDate(2004, 3, 31));
        else
            StatementRun::oneColumn(db, k, QDate(2004, 9, 30));
        QFAIL("the run did not fail");
    } catch (const StatementRun::Failed &f) {
        // The reason carries the injected message, while the text starts with the statement's name
        // and "tidak dapat dibuat".
        QVERIFY2(f.reason().contains("injected failure"), qPrintable(f.reason()));
        QVERIFY(f.text().startsWith(k.statement + " tidak dapat dibuat"));
    }
    // An equal snapshot shows the comparison column's completed lines and notes were undone along
    // with the failed current column.
    QCOMPARE(dbSnapshot(db), before);
}

void TestStatementRuns::progressSteps()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    QStringList steps;
    bool prepared = false;
    // The fourth argument receives a step number and status for each progress report. The fifth is
    // called once the rows are prepared.
    StatementRun::twoColumns(
        db, StatementRun::aktivaBersih(), Dec31, Jun30,
        [&](int step, const QString &status) { steps << QStringLiteral("%1 %2").arg(step).arg(status); },
        [&] {
            prepared = true;
            QVERIFY(db.inTransaction()); // the report reads the rows before the commit
            if (db.dialect().isPostgres()) // the statements lock and the posting lock are held
                QCOMPARE(db.scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                   "AND pid = pg_backend_pid() AND granted")
                             .toInt(),
                         2);
        });
    // The prepared callback must have run, and the transaction it saw must be closed by the time
    // twoColumns returns.
    QVERIFY(prepared);
    QVERIFY(!db.inTransaction());
    // Only four reports arrive, at steps 1, 5, 8 and 10, so the step numbers skip values.
    QCOMPARE(steps, QStringList({"1 Menentukan saldo terakhir...", "5 Pemindahan saldo terakhir...",
                                 "8 Perhitungan laporan aktiva bersih...", "10 Proses perhitungan selesai"}));
}

QTEST_MAIN(TestStatementRuns)
#include "tst_statementruns.moc"

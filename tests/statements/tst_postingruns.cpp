/*
 * Tests the two-column statement runs for the balance sheet, net assets and results, which replay
 * postings up to each of two dates, and the statement lines that fill each row table from its
 * balance table. Most tests drive a run through StatementWindow::CetakDuaKolomPosting on a
 * registered window, while others call StatementRun directly. They then check the row tables, the
 * recorded messages and reports, and the window's widgets. Each test builds its own TestDb, mostly
 * from book2002. initTestCase must register the windows before any test opens one, and init clears
 * any fixed system setting before each test.
 */
#include "db/StatementTables.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "shell/modMarvesta.h"
#include "statements/OperatingFixture.h"
#include "statements/StatementRun.h"
#include "statements/StatementWindowFixture.h"
#include "statements/ui/StatementWindow.h"
#include "support/DbSnapshot.h"
#include "support/InjectedFailure.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ofx;

// The statements in the layout used before 2003 and the two-column runs on replayed postings.
class TestPostingRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Runs before every test function, so a fixed setting left by one test cannot change the runs
    // of the next.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void lines_data();
    void lines();
    void runs_data();
    void runs();
    void progress_data();
    void progress();
    void equalDates_data();
    void equalDates();
    void from2003AsTheLookUp();
    void resultsAcrossYearEnd();
    void okKeeps2003Layout();
    void refusals_data();
    void refusals();
    void failureRollsBack_data();
    void failureRollsBack();
    void commands();
    void reports_data();
    void reports();
};

namespace {

using namespace swx;

// The current report date used by most 2002 tests. Jun30 is the comparison date, so the comparison
// column covers postings up to 30 June.
const QDate Dec31(2002, 12, 31);
const QDate Jun30(2002, 6, 30);

// Maps a window name to its run kind. Any name other than the first two, including
// CetakPerhitunganHasilUsaha, falls through to the results kind.
const StatementRun::Kind &kindOf(const QString &window)
{
    if (window == "CetakNeraca")
        return StatementRun::neraca();
    if (window == "CetakAktivaBersih")
        return StatementRun::aktivaBersih();
    return StatementRun::hasilUsaha();
}

// Maps the short statement key used in lines_data to its line set. Any key other than "neraca" and
// "aktiva", such as "hasil", gives the results lines.
const StatementLines::Lines &linesOf(const QString &statement)
{
    if (statement == "neraca")
        return StatementLines::neraca();
    if (statement == "aktiva")
        return StatementLines::aktivaBersih();
    return StatementLines::hasilUsaha();
}

// The 2002 book of the runs: two openings left empty, four posted journals, one unposted.
void book2002(Database &db)
{
    account(db, "1.3.11.001", "Debet", "1000", "", 2002);
    account(db, "2.1.11.001", "Kredit", "", "", 2002);
    account(db, "3.1.11.001", "Kredit", "", "", 2002);
    account(db, "4.1.11.001", "Debet", "0", "", 2002);
    posted(db, "Bank Masuk", "BM/01/2002/0001", QDate(2002, 3, 1), {{"1.3.11.001", 100}, {"3.1.11.001", -100}});
    posted(db, "Bank Masuk", "BM/01/2002/0002", QDate(2002, 5, 10), {{"1.3.11.001", 200}, {"2.1.11.001", -200}});
    posted(db, "Bank Masuk", "BM/01/2002/0003", QDate(2002, 9, 1), {{"1.3.11.001", 50}, {"3.1.11.001", -50}});
    posted(db, "Kas Keluar", "KK/01/2002/0001", QDate(2002, 10, 15), {{"4.1.11.001", 30}, {"1.3.11.001", -30}});
    // The fifth journal gets its 999 lines but is never posted. No expected figure in this test
    // includes 999, so runs must skip unposted journals.
    journal(db, "Bank Masuk", "BM/01/2002/0004", QDate(2002, 11, 20));
    line(db, "Bank Masuk", "BM/01/2002/0004", "1.3.11.001", "999", "");
    line(db, "Bank Masuk", "BM/01/2002/0004", "3.1.11.001", "", "999");
}

} // namespace

void TestPostingRuns::initTestCase()
{
    // Registers a factory under each window kind's name, so tests can open a StatementWindow for
    // that kind by name.
    isolateTestEnvironment();
    for (const StatementWindowKind *k : {&StatementWindowKind::CetakNeraca(), &StatementWindowKind::CetakAktivaBersih(),
                                         &StatementWindowKind::CetakPerhitunganHasilUsaha()})
        ui::registerWindow(k->name, [k](QWidget *parent) { return new StatementWindow(*k, parent); });
}

// Each set on balances put straight into its balance table; then the twin pair.
void TestPostingRuns::lines_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<QStringList>("expected");
    // Each entry is "account=balance". lines() inserts the same set into both the current and the
    // comparison balance tables.
    const QStringList neraca{"1.1.11.001=1000", "1.1.21.001=400", "1.1.91.001=60",   "1.1.15.001=25",
                             "1.2.11.001=30",   "1.3.11.001=200", "1.3.310.001=5",   "1.4.11.001=120",
                             "1.4.41.001=20",   "1.6.11.001=500", "2.1.11.001=1800", "2.2.11.001=40",
                             "2.2.61.001=10",   "3.1.11.001=300", "4.1.11.001=100",  "5.3.11.001=20"};
    QTest::newRow("neraca") << "neraca" << neraca
                            << QStringList{"akumulasipenyusutanbangunan=-60", "jumlahinvestasi=1485",
                                           "piutangiurannormal=5", "aktivadiluarinvestasi=205",
                                           "akumulasipenyusutan=-20", "jumlahaktivaoperasional=100",
                                           "aktivalainlain=NULL", "hasilusahaberjalan=180",
                                           "selisihkewajibanaktuaria=320", "totalaktiva=2140", "hutangmanfaat=40",
                                           "jumlahkewajibanjangkapendek=50", "totalkewajiban=1850"};
    QStringList noDepreciation = neraca;
    noDepreciation.removeAll("1.4.41.001=20");
    QTest::newRow("neraca without depreciation")
        << "neraca" << noDepreciation
        << QStringList{"akumulasipenyusutan=NULL", "jumlahaktivaoperasional=120", "totalaktiva=2160"};
    const QStringList aktiva{"1.1.11.001=1000", "1.2.12.001=50",  "1.2.11.001=30",  "1.1.21.001=400",
                             "1.2.21.001=-40",  "1.3.11.001=200", "1.3.31.001=5",   "1.4.11.001=120",
                             "1.4.41.001=20",   "1.4.21.001=80",  "2.2.11.001=15",  "2.2.61.001=10"};
    QTest::newRow("aktiva bersih")
        << "aktiva" << aktiva
        << QStringList{"depositoberjangka=1050", "saham=360", "sertifikatdeposito=0", "obligasi=0",
                       "reksadana=0", "tanahdanbangunan=0", "jumlahinvestasi=1410", "jumlahaktivadiluar=205",
                       "depositooncall=0", "peralatankantor=100", "peralatankomputer=80",
                       "aktivaoperasionallainnya=0", "jumlahaktiva=180", "aktivatersedia=1795", "hutangpajak=15",
                       "hutangmanfaat=NULL", "jumlahkewajibanjangkapendek=25", "aktivabersih=1770"};
    // With both liability accounts gone, the single line hutangpajak reads NULL, but the sum
    // jumlahkewajibanjangkapendek reads 0. aktivabersih then equals aktivatersedia at 1795, where
    // before it was 1795 minus 25 = 1770.
    QStringList noLiabilities = aktiva;
    noLiabilities.removeAll("2.2.11.001=15");
    noLiabilities.removeAll("2.2.61.001=10");
    QTest::newRow("aktiva bersih without short-term liabilities")
        << "aktiva" << noLiabilities
        << QStringList{"hutangpajak=NULL", "jumlahkewajibanjangkapendek=0", "aktivabersih=1795"};
    QTest::newRow("hasil usaha")
        << "hasil"
        << QStringList{"3.1.11.001=900", "3.1.31.001=40", "3.1.21.001=100", "3.1.91.001=10",
                       "3.1.41.001=5",   "4.1.11.001=300", "4.2.11.001=70", "4.2.41.001=15",
                       "5.1.11.001=60",  "5.2.11.001=20",  "5.3.11.001=30"}
        << QStringList{"bunga=940", "sewa=NULL", "jumlahpendapataninvestasi=1055", "hasilusahainvestasi=755",
                       "biayajasapihakketiga=-15", "jumlahbebanoperasional=85", "bebanlainlain=-20",
                       "jumlahpendapatanlainlain=40", "hasilusahasebelumpajak=710", "hasilusahasesudahpajak=680"};
    // With no balances at all, line columns stay NULL while totals such as
    // jumlahpendapataninvestasi come out as 0.
    QTest::newRow("empty balances") << "hasil" << QStringList{}
                                    << QStringList{"bunga=NULL", "jumlahpendapataninvestasi=0",
                                                   "hasilusahasesudahpajak=0"};
}

void TestPostingRuns::lines()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    const StatementLines::Lines &l = linesOf(statement);
    // Fills both balance tables alike, so the Comparison run below reads the same figures as the
    // Current run and must produce an identical row.
    for (const QString &table : {l.balance, l.balanceLalu})
        for (const QString &b : balances)
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, saldo) VALUES (?, ?)").arg(table),
                    {b.section('=', 0, 0), Sql::money(m(b.section('=', 1).toLatin1().constData()))});
    // Gives each row table one dated row, which the lines then write into.
    for (const QString &table : {l.row, l.rowLalu})
        db.exec(QStringLiteral("INSERT INTO %1 (tanggal) VALUES (?)").arg(table), {"2002-12-31"});
    StatementLines::run(db, l, StatementLines::Column::Current);
    QStringList got;
    for (const QString &e : expected)
        got << e.section('=', 0, 0) + '=' + cell(db, l.row, e.section('=', 0, 0));
    QCOMPARE(got, expected);

    // The columns these lines do not write keep what the insert gave them.
    QStringList written;
    // Collects every column some Line step writes. Every other money column of this row table must
    // stay NULL after the run.
    for (const auto &s : l.steps)
        if (s.kind == StatementLines::Step::Line)
            written << s.column;
    // Looks up this statement's row table among all statement rows to get its full list of money
    // columns.
    for (const auto &r : StatementTables::statementRows())
        if (r.current == l.row)
            for (const QString &c : r.moneyColumns)
                if (!written.contains(c))
                    QVERIFY2(cell(db, l.row, c) == "NULL", qPrintable(c));

    // The twin reads and writes only its own pair, and gives the same row.
    const QString current = queryRows(db, "SELECT * FROM " + l.row).join('\n');
    StatementLines::run(db, l, StatementLines::Column::Comparison);
    QCOMPARE(queryRows(db, "SELECT * FROM " + l.rowLalu).join('\n'), current);
    QCOMPARE(queryRows(db, "SELECT * FROM " + l.row).join('\n'), current);
}

// The three runs on the 2002 book, 31 December against 30 June, from their windows.
void TestPostingRuns::runs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("status");
    // Expected pairs read "column=current/comparison". kasdanbank's 1300 is the 1000 opening plus
    // March's 100 and May's 200. Its 1320 then adds September's 50 and takes away October's 30.
    QTest::newRow("neraca") << "CetakNeraca"
                            << QStringList{"kasdanbank=1320/1300", "hasilusahaberjalan=120/100",
                                           "selisihkewajibanaktuaria=-120/-100", "totalaktiva=1200/1200",
                                           "kewajibanaktuaria=200/200"}
                            << "Neraca" << "Per 31 December 2002 dan 30 June 2002" << 16
                            << "Process completed succesfully";
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih"
                                   << QStringList{"aktivatersedia=1320/1300", "jumlahkewajibanjangkapendek=0/0",
                                                  "aktivabersih=1320/1300"}
                                   << "rptAktivaBersih" << "Per 31 December 2002 dan 30 June 2002" << 10
                                   << "Proses perhitungan selesai";
    // The results column for 31 December counts only September's 50 of interest and October's 30
    // of cost, so 50 - 30 = 20. The 30 June column counts March's 100 with no costs.
    QTest::newRow("hasil usaha") << "CetakPerhitunganHasilUsaha"
                                 << QStringList{"bunga=50/100", "jumlahbebaninvestasi=30/0",
                                                "hasilusahasesudahpajak=20/100"}
                                 << "rptHasilUsaha"
                                 << "Periode yang berakhir s/d 31 December 2002 dan s/d 30 June 2002" << 16
                                 << "Generating report...";
}

void TestPostingRuns::runs()
{
    QFETCH(QString, window);
    QFETCH(QStringList, expected);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(int, steps);
    QFETCH(QString, status);
    TestDb t;
    Database &db = t.db();
    book2002(db);
    ReportRecorder reports;
    MessageRecorder messages;
    // The window is opened by its registered name and destroyed at the end of the test.
    std::unique_ptr<StatementWindow> w(open(window));
    setDates(w.get(), Dec31, Jun30);
    // Runs the replay-based two-column statement through the window with the dates set above. It
    // must finish without any message box.
    w->CetakDuaKolomPosting();
    QCOMPARE(messages.count(), 0);
    const StatementLines::Lines &l = kindOf(window).lines();
    // Reads the named columns from the current and comparison rows together, in the same
    // "column=current/comparison" form as the expected list.
    QCOMPARE(pairs(db, l.row, l.rowLalu, columnsOf(expected)), expected);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, layout);
    QCOMPARE(reports.printed.last().params.last().toMap().value("title").toString(), title);
    // The progress bar's maximum is the kind's step count: 16 for the balance sheet and results,
    // 10 for net assets.
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->maximum(), steps);
    QCOMPARE(child<QLabel>(w.get(), "lblStatus")->text(), status);
    // After a successful run both buttons are enabled again and no override cursor is left behind.
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdCancel")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The run leaves the report dates in the shared module state as ISO strings.
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, QString("2002-12-31"));
    QCOMPARE(modMarvesta::state().gTanggalLalu, QString("2002-06-30"));
    // Only the net-assets window is checked for keeping its own copy of the comparison date.
    if (window == "CetakAktivaBersih")
        QCOMPARE(w->tanggalLalu(), QString("2002-06-30"));
    // Empty openings count as 0 and stay empty.
    QCOMPARE(queryRows(db, "SELECT nomorakun FROM SALDOAWAL2002 WHERE saldoawal IS NULL ORDER BY nomorakun"),
             QStringList({"2.1.11.001", "3.1.11.001"}));
    // After the run no opening row has an empty tempsaldo, so the replay filled it for every
    // account, including those whose opening stayed NULL.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM SALDOAWAL2002 WHERE tempsaldo IS NULL"), QStringList{"0"});
}

// What the window shows on the way, as the fund's staff know it from the screens.
void TestPostingRuns::progress_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("marks");
    // The replay status text, to which each expected mark appends the date being replayed.
    const QString replay = "Posting transactions and generating saldo akhir untuk ";
    // Each mark reads "step status" as the callback receives them. The replay is reported with
    // step -1, first for the comparison date. A status can be empty, as at step 12.
    QTest::newRow("neraca") << "CetakNeraca"
                            << QStringList{"1 Preparing Laporan Neraca ...",
                                           "-1 " + replay + "2002-06-30",
                                           "7 Generating Laporan Neraca 2002-06-30",
                                           "8 Generating Penjelasan Laporan Neraca 2002-06-30",
                                           "9 " + replay + "2002-12-31",
                                           "11 Generating Penjelasan Laporan Neraca 2002-06-30",
                                           "12 ",
                                           "16 Generating report..."};
    // Net assets reports in the language of its own status texts and reaches its maximum of 10
    // both when replaying 31 December and when generating.
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih"
                                   << QStringList{"-1 Posting transaksi dan mendapatkan saldo akhir untuk 2002-06-30",
                                                  "7 Membuat Laporan Aktiva Bersih 2002-06-30",
                                                  "10 Posting transaksi dan mendapatkan saldo akhir untuk 2002-12-31",
                                                  "10 Generating report..."};
    QTest::newRow("hasil usaha") << "CetakPerhitunganHasilUsaha"
                                 << QStringList{"1 Preparing Laporan Hasil Usaha ...",
                                                "-1 " + replay + "2002-06-30",
                                                "7 Generating Laporan Neraca 2002-06-30",
                                                "8 Generating Penjelasan Laporan Hasil Usaha 2002-06-30",
                                                "9 ",
                                                "11 Generating Penjelasan Laporan Hasil Usaha 2002-06-30",
                                                "13 Generating report...",
                                                "16 "};
}

void TestPostingRuns::progress()
{
    QFETCH(QString, window);
    QFETCH(QStringList, marks);
    TestDb t;
    book2002(t.db());
    QStringList got;
    // Calls the run directly, without a window. The lambda records every step and status pair in
    // the order the run reports them.
    StatementRun::twoColumnsPosting(t.db(), kindOf(window), Dec31, Jun30,
                                    [&](int step, const QString &status) { got << QString("%1 %2").arg(step).arg(status); });
    QCOMPARE(got, marks);
}

void TestPostingRuns::equalDates_data()
{
    QTest::addColumn<QString>("window");
    // Lists the balance columns compared between the two balance tables for each kind.
    QTest::addColumn<QString>("balanceColumns"); // empty: the current balances stay empty
    QTest::newRow("neraca") << "CetakNeraca" << "nomorakun, namaakun, standarsaldo, saldo";
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih" << "";
    QTest::newRow("hasil usaha") << "CetakPerhitunganHasilUsaha" << "nomorakun, namaakun, saldo";
}

void TestPostingRuns::equalDates()
{
    QFETCH(QString, window);
    QFETCH(QString, balanceColumns);
    TestDb t;
    Database &db = t.db();
    book2002(db);
    const StatementRun::Kind &k = kindOf(window);
    const StatementLines::Lines &l = k.lines();
    // Both dates equal, so the two columns cover the same period and their rows must be identical.
    StatementRun::twoColumnsPosting(db, k, Jun30, Jun30);
    QCOMPARE(queryRows(db, "SELECT * FROM " + l.row), queryRows(db, "SELECT * FROM " + l.rowLalu));
    // Guards against the equality passing because both row tables are empty.
    QVERIFY(!queryRows(db, "SELECT * FROM " + l.rowLalu).isEmpty());
    if (balanceColumns.isEmpty()) {
        // For net assets the current balance table stays empty when the dates are equal.
        QCOMPARE(queryRows(db, "SELECT * FROM " + l.balance), QStringList{});
    } else {
        const QString all = "SELECT " + balanceColumns + " FROM %1 ORDER BY nomorakun";
        QCOMPARE(queryRows(db, all.arg(l.balance)), queryRows(db, all.arg(l.balanceLalu)));
        // Four rows, one per account of book2002 including the two with empty openings.
        QCOMPARE(queryRows(db, all.arg(l.balance)).size(), 4);
    }
}

// From 2003 on the runs compute the 2003 lines and show the 2003 layouts; on a book posted
// up to the dates, the balance sheet and net assets equal those of the look-up runs.
void TestPostingRuns::from2003AsTheLookUp()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    ReportRecorder reports;
    const QDate berjalan(2004, 12, 31), lalu(2004, 6, 30);
    for (const char *name : {"CetakNeraca", "CetakAktivaBersih"}) {
        const StatementLines::Lines &l = kindOf(name).lines();
        // The look-up run through twoColumns sets the reference rows. The window's posting run
        // must then leave the same current and comparison rows.
        StatementRun::twoColumns(db, kindOf(name), berjalan, lalu);
        const QStringList lookUp = queryRows(db, "SELECT * FROM " + l.row) + queryRows(db, "SELECT * FROM " + l.rowLalu);
        std::unique_ptr<StatementWindow> w(open(name));
        setDates(w.get(), berjalan, lalu);
        w->CetakDuaKolomPosting();
        QCOMPARE(queryRows(db, "SELECT * FROM " + l.row) + queryRows(db, "SELECT * FROM " + l.rowLalu), lookUp);
    }
    std::unique_ptr<StatementWindow> w(open("CetakPerhitunganHasilUsaha"));
    setDates(w.get(), berjalan, lalu);
    w->CetakDuaKolomPosting();
    QStringList layouts;
    // Collects the layout of every report printed in this test, in order. Only the three window
    // runs print, so there are exactly three.
    for (const PrintedReport &r : reports.printed)
        layouts << r.layout;
    QCOMPARE(layouts, QStringList({"rptNeraca2003", "rptAktivaBersih2003", "rptHasilUsaha2003"}));
    // The current results cover 1 July to 31 December: the September receipt, not the March one.
    QCOMPARE(pairs(db, "LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", {"bunga"}), QStringList{"bunga=50/150"});
}

// Comparison 30 June 2003, report 30 June 2004: the current results run from 1 July 2003 by
// the calendar, across the year end, and stop at the report date.
void TestPostingRuns::resultsAcrossYearEnd()
{
    TestDb t;
    Database &db = t.db();
    // The 2004 opening of the cash account is written separately. The last argument of account
    // differs between the 2003 and 2004 rows.
    account(db, "1.1.11.001", "Debet", "1000", "", 2003);
    account(db, "1.1.11.001", "Debet", "1090", "", 2004, false);
    for (int year : {2003, 2004}) {
        account(db, "3.1.11.001", "Kredit", "0", "", year, year == 2003);
        account(db, "4.1.11.001", "Debet", "0", "", year, year == 2003);
    }
    const auto interest = [&](const char *nomor, const QDate &date, int amount) {
        posted(db, "Kas Masuk", nomor, date, {{"1.1.11.001", amount}, {"3.1.11.001", -amount}});
    };
    // The six receipts sit on both sides of each 30 June and 1 July, so the checks below show
    // which boundary dates each column includes.
    interest("KM/01/2003/0001", QDate(2003, 3, 1), 100);
    interest("KM/01/2003/0002", QDate(2003, 6, 30), 1);
    interest("KM/01/2003/0003", QDate(2003, 7, 1), 20);
    interest("KM/01/2004/0001", QDate(2004, 1, 1), 4);
    interest("KM/01/2004/0002", QDate(2004, 6, 30), 5);
    interest("KM/01/2004/0003", QDate(2004, 7, 1), 7);
    posted(db, "Memorial", "UM/01/2003/0001", QDate(2003, 11, 1), {{"4.1.11.001", 30}, {"1.1.11.001", -30}});
    ReportRecorder reports;
    std::unique_ptr<StatementWindow> w(open("CetakPerhitunganHasilUsaha"));
    setDates(w.get(), QDate(2004, 6, 30), QDate(2003, 6, 30));
    w->CetakDuaKolomPosting();
    QCOMPARE(reports.printed.size(), 1);
    // Current results run from 1 July 2003 to 30 June 2004: 20 + 4 + 5 = 29 of interest, without 1
    // July 2004's 7. The comparison counts 100 + 1 = 101 up to 30 June 2003. The 30 of November
    // cost gives 29 - 30 = -1.
    QCOMPARE(pairs(db, "LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU",
                   {"bunga", "jumlahbebaninvestasi", "hasilusahasesudahpajak"}),
             QStringList({"bunga=29/101", "jumlahbebaninvestasi=30/0", "hasilusahasesudahpajak=-1/101"}));
    // Skips the first balance row and checks that the results balance table ends with the
    // current-period totals of the two accounts.
    QCOMPARE(balances(db, "SALDOHASILUSAHA").mid(1), QStringList({"3.1.11.001=29", "4.1.11.001=30"}));
}

// OK keeps the runs of the framework: two columns of 2002 in the 2003 layout.
void TestPostingRuns::okKeeps2003Layout()
{
    TestDb t;
    book2002(t.db());
    ReportRecorder reports;
    std::unique_ptr<StatementWindow> w(open("CetakNeraca"));
    setDates(w.get(), Dec31, Jun30);
    // Where CetakDuaKolomPosting prints the "Neraca" layout for the same dates, the OK button
    // prints the 2003 layout.
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, QString("rptNeraca2003"));
}

void TestPostingRuns::refusals_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // Each kind gets four refusals: a current date before the comparison date, a 2003 current date
    // compared with 2002, and two years (2006 and 2000) with no balance table.
    for (const char *n : {"CetakNeraca", "CetakAktivaBersih", "CetakPerhitunganHasilUsaha"}) {
        const QString statement = kindOf(n).statement;
        QTest::addRow("%s date order", n) << n << QDate(2002, 6, 29) << Jun30
                                          << "Tanggal berjalan harus setelah tanggal yang lalu" << "Tanggal Laporan"
                                          << "DTBerjalan";
        QTest::addRow("%s 2003 layout", n)
            << n << QDate(2003, 1, 1) << QDate(2002, 12, 31)
            << statement + " mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya" << "Tahun Laporan"
            << "DTLalu";
        QTest::addRow("%s 2006", n) << n << QDate(2006, 12, 31) << QDate(2006, 6, 30)
                                    << "Tahun 2006 tidak mempunyai tabel saldo; " + statement + " tidak dapat dibuat"
                                    << "Tahun Laporan" << "DTBerjalan";
        QTest::addRow("%s 2000", n) << n << QDate(2000, 12, 31) << QDate(2000, 6, 30)
                                    << "Tahun 2000 tidak mempunyai tabel saldo; " + statement + " tidak dapat dibuat"
                                    << "Tahun Laporan" << "DTBerjalan";
    }
}

void TestPostingRuns::refusals()
{
    QFETCH(QString, window);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDb t;
    Database &db = t.db();
    book2002(db);
    // A prior run at 30 September leaves filled tables. The refused run must leave them exactly as
    // they were.
    StatementRun::twoColumnsPosting(db, kindOf(window), QDate(2002, 9, 30), Jun30);
    // Set by hand so the test can confirm a refused run does not overwrite the shared current
    // date.
    modMarvesta::state().gTanggalBerjalan = "2002-09-30";
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(window));
    // The window is shown and exposed so that focus can move to the date edit named in the
    // refusal.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList before = dbSnapshot(db); // the window has read its settings
    setDates(w.get(), berjalan, lalu);
    w->CetakDuaKolomPosting();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().title, title);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    // A refusal moves focus to the date edit to correct, DTBerjalan or DTLalu, as the data row
    // gives.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(reports.printed.size(), 0);
    // A refused run writes nothing, so the whole database matches the snapshot taken before the
    // dates were set.
    QCOMPARE(dbSnapshot(db), before);
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, QString("2002-09-30"));
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestPostingRuns::failureRollsBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("neraca") << "CetakNeraca";
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih";
    QTest::newRow("hasil usaha") << "CetakPerhitunganHasilUsaha";
}

// The current column's lines fail, after the comparison replay, its lines and its notes.
void TestPostingRuns::failureRollsBack()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    book2002(db);
    const StatementRun::Kind &k = kindOf(window);
    // A completed run fills the row tables, so the row has something to UPDATE. The injected
    // failure then fires partway through the second run.
    StatementRun::twoColumnsPosting(db, k, Dec31, Jun30);
    const QString row = k.lines().row;
    // Makes the next UPDATE on this kind's row table fail. That UPDATE is the current column's
    // lines, after the comparison replay and the comparison column's writes.
    injectFailure(db, QStringLiteral("UPDATE"), row);
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(window));
    const QStringList before = dbSnapshot(db); // the window has read its settings
    setDates(w.get(), QDate(2002, 9, 30), QDate(2002, 3, 31));
    w->CetakDuaKolomPosting();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    // The error box is titled with the statement name and carries the failing statement's error
    // text.
    QCOMPARE(messages.last().title, k.statement);
    QVERIFY2(messages.last().text.contains("injected failure"), qPrintable(messages.last().text));
    QCOMPARE(reports.printed.size(), 0);
    // Everything the failed run wrote before the failure, comparison replay included, is gone, so
    // the database equals the snapshot.
    QCOMPARE(dbSnapshot(db), before);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Each command returns its fields by name: the columns, then the comparison twins.
void TestPostingRuns::commands()
{
    TestDb t;
    Database &db = t.db();
    book2002(db);
    struct Case
    {
        const char *command;
        // A reference to the run kind, which must outlive the case list. The kinds returned by
        // StatementRun live beyond this function.
        const StatementRun::Kind &kind;
        // The count of statement columns after tanggal, so a record holds tanggal plus these, then
        // tanggallalu plus their twins.
        int columns;
        QStringList names;
    };
    // Each case lists a sample of field names that must be present, taken from the start, middle
    // and end of both halves.
    const QList<Case> cases{
        {"LaporanNeraca", StatementRun::neraca(), 37,
         {"tanggal", "depositoberjangka", "totalkewajiban", "tanggallalu", "akumulasipenyusutanbangnanlalu",
          "piutangionvestasilalu", "perlatankantorlalu", "aktivaoperasonallainnyalalu", "bebanharusdibayardimukalalu",
          "hutangpajaklalu", "totalkewajibanlalu"}},
        {"LaporanAktivaBersih", StatementRun::aktivaBersih(), 31,
         {"tanggal", "jumlahaktiva", "pendapatandimuka", "tanggallalu", "jumlahaktivalalu", "pendapatandimukalalu"}},
        {"LaporanHasilUsaha", StatementRun::hasilUsaha(), 27,
         {"tanggal", "labarugipenjualan", "bebanlainlain", "tanggallalu", "labarugipenjualanlalu", "bebanlainlainlalu"}},
    };
    for (const Case &c : cases) {
        // Each kind's run fills its own pair of row tables on the shared database before its
        // report command is queried.
        StatementRun::twoColumnsPosting(db, c.kind, Dec31, Jun30);
        const QString sql = reports::ReportEngine::instance().registry().command(c.command)->sql;
        QSqlQuery q = db.exec(sql);
        QVERIFY(q.next());
        const QSqlRecord r = q.record();
        // For example, the balance sheet's 37 columns give 2 * (37 + 1) = 76 fields, and the
        // comparison half starts at index 38 with tanggallalu.
        QCOMPARE(r.count(), 2 * (c.columns + 1));
        QStringList fields;
        for (int i = 0; i < r.count(); ++i)
            fields << r.fieldName(i).toLower();
        QCOMPARE(fields.first(), QString("tanggal"));
        QCOMPARE(fields.at(c.columns + 1), QString("tanggallalu"));
        // Removing duplicates leaves the count unchanged only if every field name is distinct.
        fields.removeDuplicates();
        QCOMPARE(fields.size(), r.count());
        for (const QString &n : c.names)
            QVERIFY2(fields.contains(n), qPrintable(QString("%1: %2").arg(c.command, n)));
        // Each row table holds one row, so the command returns exactly one record.
        QVERIFY(!q.next());
    }
}

// The three layouts on the 2002 book as printed; saved as pictures on request.
void TestPostingRuns::reports_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("layout");
    // Items are checked as a subsequence of the page texts, so repeated figures such as "1,200"
    // must appear that many times in that order.
    QTest::addColumn<QStringList>("present"); // in the order printed
    QTest::newRow("neraca") << "CetakNeraca" << "Neraca"
                            << QStringList{"N E R A C A", "(dalam rupiah)", "31 December 2002", "30 June 2002",
                                           "AKTIVA", "Investasi (Nilai Perolehan)", "Deposito Berjangka",
                                           "Akumulasi Penyusutan Bangunan", "Jumlah Investasi", "Kas dan Bank",
                                           "1,320", "1,300", "Piutang Iuran", "Perangkat Komputer", "Peralatan Kantor ",
                                           "Selisih Kewajiban Aktuaria", "(120)", "(100)", "TOTAL AKTIVA", "1,200",
                                           "1,200", "KEWAJIBAN", "Kewajiban Aktuaria", "200", "200",
                                           "TOTAL KEWAJIBAN", "Marvesta-II"};
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih" << "rptAktivaBersih"
                                   << QStringList{"LAPORAN AKTIVA BERSIH", "31 December 2002", "30 June 2002",
                                                  "Investasi (Nilai Wajar)", "Penyertaan Saham", "-20,00", "(20,00)",
                                                  "Kas dan Bank", "1320,00", "1300,00", "Perangkat Komputer ",
                                                  "Peralatan Kantor ", "Jumlah Aktiva Operasional", "0,00", "0,00",
                                                  "AKTIVA TERSEDIA", "1300,00", "1280,00", "Hutang Pajak",
                                                  "AKTIVA BERSIH", "Marvesta-II"};
    QTest::newRow("hasil usaha") << "CetakPerhitunganHasilUsaha" << "rptHasilUsaha"
                                 << QStringList{"LAPORAN PERHITUNGAN HASIL USAHA", "(dalam rupiah)", "Keterangan",
                                                "Catatan", "31 December 2002", "30 Juni 2002", "Pendapatan Investasi",
                                                "Bunga", "50,00", "100,00", "Laba (rugi) Penjualan/Pelepasan",
                                                "Jumlah Pendapatan Investasi", "50,00", "100,00", "Beban Investasi",
                                                "Biaya Transaksi Surat Berharga", "30,00", "0,00",
                                                "Biaya Jasa Pihak Ketiga", "(20,00)", "(20,00)",
                                                "HASIL USAHA SESUDAH PAJAK", "0,00", "80,00"};
}

void TestPostingRuns::reports()
{
    QFETCH(QString, window);
    QFETCH(QString, layout);
    QFETCH(QStringList, present);
    TestDb t;
    Database &db = t.db();
    book2002(db);
    // The -20 share investment lowers aktiva tersedia to 1300,00 and 1280,00. The 20 third-party
    // cost lowers the results to 50 - 30 - 20 = 0,00 now and 100 - 20 = 80,00 for 30 June.
    if (window != "CetakNeraca") { // a share investment and a third-party cost in both columns
        account(db, "1.1.51.001", "Debet", "-20", "", 2002);
        account(db, "4.2.41.001", "Debet", "20", "", 2002);
    }
    const StatementWindowKind *wk = window == "CetakNeraca"         ? &StatementWindowKind::CetakNeraca()
                                    : window == "CetakAktivaBersih" ? &StatementWindowKind::CetakAktivaBersih()
                                                                    : &StatementWindowKind::CetakPerhitunganHasilUsaha();
    // The report title is built from the window kind, with the comparison date passed by pointer.
    const QString title = wk->title(Dec31, &Jun30);
    reports::PageList pages;
    // No progress callback is given. The last callback prepares the layout from inside the run, so
    // the pages read the row tables the run has just filled.
    StatementRun::twoColumnsPosting(db, kindOf(window), Dec31, Jun30, {}, [&] {
        pages = reports::ReportEngine::instance().prepare(layout, {QVariantMap{{"title", title}}});
    });
    QCOMPARE(pages.pageCount(), 1);
    const QStringList all = texts(pages);
    QVERIFY(all.contains(title));
    int at = 0;
    for (const QString &p : present) {
        // Searches from just past the previous match, so a missing item or one out of order fails
        // with the item and position named.
        const int i = all.indexOf(p, at);
        QVERIFY2(i >= 0, qPrintable(QString("%1 after item %2").arg(p).arg(at)));
        at = i + 1;
    }
    exportsAndSnapshots(pages, layout);
}

QTEST_MAIN(TestPostingRuns)
#include "tst_postingruns.moc"

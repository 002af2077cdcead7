/*
 * Checks the results-of-operations statement that StatementRun computes. book() posts a small 2004
 * ledger into a fresh TestDb. A one- or two-column run then fills the current table
 * LAPORANHASILUSAHA and the comparison table LAPORANHASILUSAHALALU. The tests read these back as
 * "column=current/comparison" pairs, where a blank cell reads NULL. They also check that equal
 * dates give identical columns, how the TANGGALHASILUSAHA date row carries over between runs, the
 * lines of an empty ledger, and that a failing run leaves every table as it was.
 */
#include "db/StatementTables.h"
#include "statements/OperatingFixture.h"
#include "statements/StatementRun.h"
#include "support/InjectedFailure.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace ofx;

// The results of operations: its lines, both runs and their dates.
class TestHasilUsaha : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void twoColumns_data();
    void twoColumns();
    void equalDates();
    void datesTable();
    void emptyBalances();
    void failureRollsBack();
};

namespace {

// Comparison date: it sees only the March journals, while the December date sees the September
// ones as well.
const QDate Jun30(2004, 6, 30);
const QDate Dec31(2004, 12, 31);

// Balances at 31 December: 3.1.11.001=900, 3.1.17.001=100, 4.1.11.001=300, 4.2.13.004=10,
// 4.2.13.010=5, 5.1.15.001=60, 5.2.11.001=20, 5.3.11.001=30; part of them by 30 June.
void book(Database &db, bool withTransactionCost)
{
    // The amounts of each posted journal sum to zero, e.g. March: 380 - 400 + 20 = 0 and
    // September: 615 - 500 - 100 + 10 + 5 - 60 + 30 = 0.
    account(db, "1.1.11.001", "Debet", "1000");
    for (const char *n : {"3.1.11.001", "3.1.17.001", "5.1.15.001"})
        account(db, n, "Kredit", "");
    for (const char *n : {"4.2.13.004", "4.2.13.010", "5.2.11.001", "5.3.11.001"})
        account(db, n, "Debet", "");
    // Without this account the second data row checks the investment expense lines with no account
    // behind them.
    if (withTransactionCost) {
        account(db, "4.1.11.001", "Debet", "");
        posted(db, "Memorial", "UM/01/2004/0001", QDate(2004, 3, 1), {{"4.1.11.001", 100}, {"1.1.11.001", -100}});
        posted(db, "Memorial", "UM/01/2004/0002", QDate(2004, 9, 1), {{"4.1.11.001", 200}, {"1.1.11.001", -200}});
    }
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 3, 1),
           {{"1.1.11.001", 380}, {"3.1.11.001", -400}, {"5.2.11.001", 20}});
    posted(db, "Kas Masuk", "KM/01/2004/0002", QDate(2004, 9, 1),
           {{"1.1.11.001", 615},
            {"3.1.11.001", -500},
            {"3.1.17.001", -100},
            {"4.2.13.004", 10},
            {"4.2.13.010", 5},
            {"5.1.15.001", -60},
            {"5.3.11.001", 30}});
}

} // namespace

void TestHasilUsaha::twoColumns_data()
{
    // withTransactionCost chooses the ledger, and expected lists only the lines that row checks,
    // each as current/comparison.
    QTest::addColumn<bool>("withTransactionCost");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("book") << true
                          << QStringList{"bunga=900/400",
                                         "deviden=100/0",
                                         "sewa=0/0",
                                         "jumlahpendapataninvestasi=1000/400",
                                         "biayasuratberharga=300/100",
                                         "jumlahbebaninvestasi=300/100",
                                         "hasilusahainvestasi=700/300",
                                         "gajikaryawan=NULL/NULL",
                                         "biayapenyusutanaktiva=10/0",
                                         "biayajasapihakketiga=NULL/NULL",
                                         "jumlahbebanoperasional=15/0",
                                         "pendapatanlainlain=60/0",
                                         "bebanlainlain=-20/-20",
                                         "jumlahpendapatanlainlain=40/-20",
                                         "hasilusahasebelumpajak=725/280",
                                         "pajakpenghasilan=30/0",
                                         "hasilusahasesudahpajak=695/280",
                                         "pendapatanbebanlainlain=NULL/NULL"};
    // No investment expense account: the total is 0, so the result is still printed.
    QTest::newRow("no 4.1 account") << false
                                    << QStringList{"biayasuratberharga=NULL/NULL", "jumlahbebaninvestasi=0/0",
                                                   "hasilusahainvestasi=1000/400", "hasilusahasebelumpajak=1025/380",
                                                   "hasilusahasesudahpajak=995/380"};
}

void TestHasilUsaha::twoColumns()
{
    QFETCH(bool, withTransactionCost);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    book(db, withTransactionCost);
    // The current date comes before the comparison date in the argument order.
    StatementRun::twoColumns(db, StatementRun::hasilUsaha(), Dec31, Jun30);
    QCOMPARE(pairs(db, "LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", columnsOf(expected)), expected);
    // The one-column run gives the current column alone.
    StatementRun::oneColumn(db, StatementRun::hasilUsaha(), Dec31);
    // The one-column run leaves the comparison table as the two-column run wrote it, so the same
    // pairs, comparison halves included, must still match.
    QCOMPARE(pairs(db, "LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", columnsOf(expected)), expected);
}

void TestHasilUsaha::equalDates()
{
    TestDb t;
    Database &db = t.db();
    book(db, true);
    // Both columns at 30 June: the two tables must agree row for row, and the after-tax figure
    // equals the June comparison of twoColumns, 280.
    StatementRun::twoColumns(db, StatementRun::hasilUsaha(), Jun30, Jun30);
    const StatementTables::StatementRow &r = StatementTables::hasilUsaha();
    const QString row = "SELECT " + db.dialect().dateText("tanggal") + ", " + r.moneyColumns.join(", ") + " FROM %1";
    QCOMPARE(queryRows(db, row.arg(r.current)), queryRows(db, row.arg(r.comparison)));
    QCOMPARE(cell(db, r.current, "hasilusahasesudahpajak"), QString("280"));
    const QString all = "SELECT nomorakun, namaakun, saldo FROM %1 ORDER BY nomorakun";
    QCOMPARE(queryRows(db, all.arg("SALDOHASILUSAHA")), queryRows(db, all.arg("SALDOHASILUSAHALALU")));
    // Nine rows, one per account that book(db, true) opens, including those with no June movement
    // such as 3.1.17.001.
    QCOMPARE(queryRows(db, all.arg("SALDOHASILUSAHA")).size(), 9);
}

void TestHasilUsaha::datesTable()
{
    TestDb t;
    Database &db = t.db();
    book(db, true);
    const QString dates = "SELECT " + db.dialect().dateText("tanggalkini") + ", " +
                          db.dialect().dateText("tanggallalu") + " FROM TANGGALHASILUSAHA";
    StatementRun::oneColumn(db, StatementRun::hasilUsaha(), Dec31); // an empty table stays empty
    QCOMPARE(queryRows(db, dates), QStringList{});
    StatementRun::twoColumns(db, StatementRun::hasilUsaha(), Dec31, Jun30);
    QCOMPARE(queryRows(db, dates), QStringList{"2004-12-31|2004-06-30"});
    // A one-column run replaces only tanggalkini and keeps the comparison date of the earlier
    // two-column run.
    StatementRun::oneColumn(db, StatementRun::hasilUsaha(), QDate(2004, 9, 30));
    QCOMPARE(queryRows(db, dates), QStringList{"2004-09-30|2004-06-30"});
}

// No balances at all: the investment income lines are 0, the totals 0, every other line blank.
void TestHasilUsaha::emptyBalances()
{
    TestDb t;
    Database &db = t.db();
    // No ledger and no earlier two-column run, so every comparison cell stays blank.
    StatementRun::oneColumn(db, StatementRun::hasilUsaha(), Dec31);
    const QStringList expected{"bunga=0/NULL", "jumlahpendapataninvestasi=0/NULL", "biayasuratberharga=NULL/NULL",
                               "jumlahbebaninvestasi=0/NULL", "bebanlainlain=NULL/NULL",
                               "jumlahpendapatanlainlain=0/NULL", "hasilusahasesudahpajak=0/NULL"};
    QCOMPARE(pairs(db, "LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", columnsOf(expected)), expected);
}

// A failure in the middle of a run leaves every table as the previous run left it.
void TestHasilUsaha::failureRollsBack()
{
    TestDb t;
    Database &db = t.db();
    book(db, true);
    StatementRun::twoColumns(db, StatementRun::hasilUsaha(), Dec31, Jun30);
    // Snapshots each table in a fixed order, skipping tables the database lacks, so a before/after
    // comparison is possible without every table existing.
    const auto state = [&] {
        QStringList out;
        for (const char *table : {"LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", "SALDOHASILUSAHA",
                                  "SALDOHASILUSAHALALU", "TANGGALHASILUSAHA", "PENJELASANBUNGA"})
            if (db.tableExists(table))
                out << queryRows(db, QString("SELECT * FROM %1 ORDER BY 1").arg(table));
        return out;
    };
    const QStringList before = state();
    // The tax line is the last but one step of the current column.
    injectFailure(db, QStringLiteral("UPDATE OF pajakpenghasilan"), QStringLiteral("LAPORANHASILUSAHA"),
                  QStringLiteral("NEW.pajakpenghasilan IS NOT NULL"));
    // Only the Failed exception with the statement's message prefix counts as the expected
    // failure.
    bool failed = false;
    try {
        // These dates differ from the first run, so a run that completed would have changed the
        // tables and the equal state below would not hold.
        StatementRun::twoColumns(db, StatementRun::hasilUsaha(), QDate(2004, 11, 30), QDate(2004, 3, 31));
    } catch (const StatementRun::Failed &f) {
        failed = true;
        QVERIFY(f.text().startsWith("Laporan Perhitungan Hasil Usaha tidak dapat dibuat"));
    }
    QVERIFY(failed);
    QCOMPARE(state(), before);
}

QTEST_MAIN(TestHasilUsaha)
#include "tst_hasilusaha.moc"

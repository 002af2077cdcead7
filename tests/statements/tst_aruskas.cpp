#include "db/DbError.h"
#include "db/StatementTables.h"
#include "reports/ReportEngine.h"
#include "statements/ArusKasRun.h"
#include "statements/ArusKasFixture.h"
#include "statements/StatementRun.h"
#include "support/DbSnapshot.h"
#include "support/InjectedFailure.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace akfx;

// The cash-flow statement: lines summed over the copied cash and bank journal lines, the
// balancing step, the columns' windows and openings, both layouts, the run's frame.
class TestArusKas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void oneColumn();
    void twoColumns();
    void balancing_data();
    void balancing();
    void equalDates();
    void acrossTheYearEnd();
    void lookUpVariant();
    void journalsThatNeverCount_data();
    void journalsThatNeverCount();
    void before2003_data();
    void before2003();
    void failureRollsBack();
    void progress();
    void twoDesktops();
};

namespace {

const QDate Jan31(2004, 1, 31);
const QDate Mar31(2004, 3, 31);
const QString Row = QStringLiteral("LAPORANARUSKAS");
const QString RowLalu = QStringLiteral("LAPORANARUSKASLALU");

const StatementRun::Kind &kind()
{
    return StatementRun::arusKas();
}

QStringList rowOf(Database &db, const QString &table)
{
    const auto &r = StatementTables::arusKas();
    return queryRows(db, "SELECT " + db.dialect().dateText("tanggal") + ", " + r.moneyColumns.join(", ") + " FROM " +
                             table);
}

// The January column as both tables of a one-column run and the comparison of two hold it.
const QStringList JanuaryColumn{"bunga=200",
                                "deviden=0",
                                "penanamaninvestasi=-50",
                                "aruskasinvestasi=150",
                                "bebanoperasional=0",
                                "pendapatanlainlain=0",
                                "bebanlaindiluarinvestasi=0",
                                "aruskasoperasional=0",
                                "aruskaspendanaan=0",
                                "kenaikankasbersih=150",
                                "kasawalperiode=1100",
                                "kasakhirperiode=1250",
                                "pelepasandoc=NULL",
                                "iurannormal=NULL"};

QStringList column(Database &db, const QString &table, const QStringList &expected)
{
    QStringList out;
    for (const QString &e : expected) {
        const QString c = e.section('=', 0, 0);
        out << c + "=" + cell(db, table, c);
    }
    return out;
}

} // namespace

// One column: the 2003 lines from 1 January to the report date, copied into both tables.
void TestArusKas::oneColumn()
{
    TestDb t;
    Database &db = t.db();
    january(db);
    StatementRun::oneColumn(db, kind(), Jan31);
    QCOMPARE(column(db, Row, JanuaryColumn), JanuaryColumn);
    QCOMPARE(rowOf(db, Row), rowOf(db, RowLalu));
    QCOMPARE(rowOf(db, Row).first().section('|', 0, 0), QString("2004-01-31"));
    // The comparison copies carry the amount on both sides; the sums read only the side set.
    QCOMPARE(queryRows(db, "SELECT nomorakun, debet, kredit FROM ARUSBANKDANKASMASUKLALU ORDER BY nomorakun"),
             QStringList({"1.3.31.001|2000000|-", "3.1.11.001|2000000|2000000"}));
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, jenisjurnal FROM POSTINGBANKDANKASKELUAR"),
             QStringList{"KK/01/2004/0001|Kas Keluar"});
}

// Two columns: the current column covers February and March only; operating payments keep
// their amount without a receipt, late-payment interest counts once, and the equipment
// bought reaches the statement through the balancing step.
void TestArusKas::twoColumns()
{
    TestDb t;
    Database &db = t.db();
    firstQuarter(db);
    StatementRun::twoColumns(db, kind(), Mar31, Jan31);
    QCOMPARE(column(db, RowLalu, JanuaryColumn), JanuaryColumn);
    const QStringList current{"bunga=0",
                              "penanamaninvestasi=0",
                              "aruskasinvestasi=0",
                              "bebanoperasional=-30",
                              "penjualanaktivaoperasional=0",
                              "pembelianaktivaoperasional=0",
                              "penjualanaktivalain=0",
                              "pendapatanlainlain=0",
                              "bebanlaindiluarinvestasi=-70",
                              "aruskasoperasional=-100",
                              "bungaiuran=10",
                              "aruskaspendanaan=10",
                              "kenaikankasbersih=-90",
                              "kasawalperiode=1250",
                              "kasakhirperiode=1160"};
    QCOMPARE(column(db, Row, current), current);
    // Each column's closing cash from the replay of its own period.
    QCOMPARE(balances(db, "SALDOARUSKAS").filter("1.3.3"), QStringList({"1.3.31.001=1080", "1.3.32.001=80"}));
    QCOMPARE(balances(db, "SALDOARUSKASLALU").filter("1.3.3"), QStringList({"1.3.31.001=1150", "1.3.32.001=100"}));
    // The current copies keep the lines as entered.
    QCOMPARE(queryRows(db, "SELECT nomorakun, debet, kredit FROM ARUSBANKDANKASKELUAR ORDER BY nomorakun"),
             QStringList({"1.3.31.001|-|700000", "1.3.32.001|-|300000", "1.4.11.001|700000|-", "4.2.11.001|300000|-"}));
}

// The balancing step: cash the lines did not select lands in other income when it came in
// and in other expense when it went out; nothing when the lines explain it.
void TestArusKas::balancing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("inflow residual") << "Memorial"
                                     << "1.3.31.001"
                                     << "3.1.11.001"
                                     << QStringList{"bunga=0",
                                                    "pendapatanlainlain=40",
                                                    "bebanlaindiluarinvestasi=0",
                                                    "aruskasoperasional=40",
                                                    "kenaikankasbersih=40",
                                                    "kasakhirperiode=1140"};
    QTest::newRow("outflow residual") << "Memorial"
                                      << "4.2.11.001"
                                      << "1.3.32.001"
                                      << QStringList{"bebanoperasional=0",           "pendapatanlainlain=0",
                                                     "bebanlaindiluarinvestasi=-40", "aruskasoperasional=-40",
                                                     "kenaikankasbersih=-40",        "kasakhirperiode=1060"};
    QTest::newRow("none") << "Kas Masuk"
                          << "1.3.31.001"
                          << "3.1.11.001"
                          << QStringList{"bunga=40",
                                         "pendapatanlainlain=0",
                                         "bebanlaindiluarinvestasi=0",
                                         "aruskasoperasional=0",
                                         "kenaikankasbersih=40",
                                         "kasakhirperiode=1140"};
    QTest::newRow("other income received")
        << "Bank Masuk"
        << "1.3.32.001"
        << "5.1.11.001" << QStringList{"pendapatanlainlain=40", "bebanlaindiluarinvestasi=0", "kenaikankasbersih=40"};
}

void TestArusKas::balancing()
{
    QFETCH(QString, kind);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    account(db, "1.3.31.001", "Debet", "1000");
    account(db, "1.3.32.001", "Debet", "100");
    account(db, "4.2.11.001", "Debet", "");
    for (const char *n : {"3.1.11.001", "5.1.11.001"})
        account(db, n, "Kredit", "");
    posted(db, kind, "X/01/2004/0001", QDate(2004, 1, 10),
           {{debit.toLatin1().constData(), 40}, {credit.toLatin1().constData(), -40}});
    StatementRun::oneColumn(db, ::kind(), Jan31);
    QCOMPARE(column(db, Row, expected), expected);
    // Every 2003 column balances.
    QCOMPARE(cell(db, Row, "kasawalperiode").toLongLong() + cell(db, Row, "kenaikankasbersih").toLongLong(),
             cell(db, Row, "kasakhirperiode").toLongLong());
}

// Equal dates: the current column lists no journal; it opens and closes with the
// comparison closing.
void TestArusKas::equalDates()
{
    TestDb t;
    Database &db = t.db();
    firstQuarter(db);
    StatementRun::twoColumns(db, kind(), Jan31, Jan31);
    QCOMPARE(column(db, RowLalu, JanuaryColumn), JanuaryColumn);
    const QStringList current{"bunga=0",
                              "penanamaninvestasi=0",
                              "aruskasinvestasi=0",
                              "pendapatanlainlain=0",
                              "bebanlaindiluarinvestasi=0",
                              "aruskasoperasional=0",
                              "kenaikankasbersih=0",
                              "kasawalperiode=1250",
                              "kasakhirperiode=1250"};
    QCOMPARE(column(db, Row, current), current);
    QCOMPARE(queryRows(db, "SELECT * FROM ARUSBANKDANKASMASUK"), QStringList{});
}

// Across a year end each column reads its own year's balances; the current column's
// journals start on 1 January.
void TestArusKas::acrossTheYearEnd()
{
    TestDb t;
    Database &db = t.db();
    account(db, "1.3.31.001", "Debet", "500", "", 2003);
    account(db, "3.1.11.001", "Kredit", "", "", 2003);
    account(db, "1.3.31.001", "Debet", "600", "", 2004, false);
    account(db, "3.1.11.001", "Kredit", "", "", 2004, false);
    posted(db, "Kas Masuk", "KM/01/2003/0001", QDate(2003, 6, 1), {{"1.3.31.001", 100}, {"3.1.11.001", -100}});
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 2, 1), {{"1.3.31.001", 30}, {"3.1.11.001", -30}});
    StatementRun::twoColumns(db, kind(), Mar31, QDate(2003, 12, 31));
    const QStringList expected{
        "bunga=30/100",           "pendapatanlainlain=0/0", "bebanlaindiluarinvestasi=0/0", "kenaikankasbersih=30/100",
        "kasawalperiode=600/500", "kasakhirperiode=630/600"};
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
    QCOMPARE(queryRows(db, "SELECT " + db.dialect().dateText("tanggaljurnal") + " FROM POSTINGBANKDANKASMASUK"),
             QStringList{"2004-02-01"});
}

// The look-up variant that no control calls gives the rows of the replay run.
void TestArusKas::lookUpVariant()
{
    TestDb t;
    Database &db = t.db();
    firstQuarter(db);
    StatementRun::twoColumns(db, kind(), Mar31, Jan31);
    const QStringList replayed = rowOf(db, Row) + rowOf(db, RowLalu);
    StatementRun::inFrame(db, kind(), {}, [&] { ArusKasRun::twoColumnsLookUp(db, Mar31, Jan31, {}); });
    QCOMPARE(rowOf(db, Row) + rowOf(db, RowLalu), replayed);
    // Both balance tables are left at the report date.
    QCOMPARE(balances(db, "SALDOARUSKASLALU"), balances(db, "SALDOARUSKAS"));
    QVERIFY(balances(db, "SALDOARUSKAS").contains("1.3.31.001=1080"));
}

// Memorial journals, unposted journals and an unposted journal of the other kind under a
// listed number never count; nothing is plugged either.
void TestArusKas::journalsThatNeverCount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<int>("posting");
    QTest::newRow("memorial") << "Memorial"
                              << "UM/01/2004/0001" << 1;
    QTest::newRow("adjusting") << "Penyesuaian"
                               << "JP/01/2004/0001" << 1;
    QTest::newRow("unposted") << "Kas Masuk"
                              << "KM/01/2004/0002" << 0;
    QTest::newRow("other kind, listed number") << "Bank Masuk"
                                               << "KM/01/2004/0001" << 0;
}

void TestArusKas::journalsThatNeverCount()
{
    QFETCH(QString, kind);
    QFETCH(QString, nomor);
    QFETCH(int, posting);
    TestDb t;
    Database &db = t.db();
    january(db);
    // An interest receipt booked against an investment: no cash moves.
    journal(db, kind, nomor, QDate(2004, 1, 25), posting);
    line(db, kind, nomor, "1.1.11.001", "999", "");
    line(db, kind, nomor, "3.1.11.001", "", "999");
    StatementRun::oneColumn(db, ::kind(), Jan31);
    QCOMPARE(column(db, Row, JanuaryColumn), JanuaryColumn);
}

// Before 2003: balances over ranges, shared as the fund's layout of those years shares them;
// the comparison opening is the stored closing of its date.
void TestArusKas::before2003_data()
{
    QTest::addColumn<int>("storedRows");       // for the comparison date
    QTest::addColumn<QStringList>("expected"); // empty: the run fails
    const QStringList lines{"bunga=20/20",
                            "sewa=100/100",
                            "aruskasinvestasi=120/120",
                            "aruskasoperasional=400/400",
                            "aruskaspendanaan=500/500",
                            "kenaikankasbersih=1020/1020",
                            "pelepasandoc=0/0",
                            "iurannormal=100/100",
                            "bebanlaindiluarinvestasi=NULL/NULL"};
    QTest::newRow("stored opening") << 1 << lines + QStringList{"kasawalperiode=1070/50", "kasakhirperiode=2090/1070"};
    QTest::newRow("no stored opening") << 0
                                       << lines + QStringList{"kasawalperiode=NULL/NULL", "kasakhirperiode=NULL/NULL"};
    QTest::newRow("two stored openings") << 2 << QStringList{};
}

void TestArusKas::before2003()
{
    QFETCH(int, storedRows);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    // Only one of the interest ranges has an account; it keeps its amount.
    account(db, "3.1.12.001", "Kredit", "20", "", 2002);
    account(db, "3.1.85.001", "Kredit", "100", "", 2002);
    // A figure stored for another date is no opening of this one.
    db.exec("INSERT INTO LAPORANARUSKASLALULALU (tanggal, kasakhirperiode) VALUES (?, ?)",
            {"2001-12-31", Sql::money(m("999"))});
    for (int i = 0; i < storedRows; ++i)
        db.exec("INSERT INTO LAPORANARUSKASLALULALU (tanggal, kasakhirperiode) VALUES (?, ?)",
                {"2002-06-30", Sql::money(m("50"))});
    const QDate berjalan(2002, 12, 31), lalu(2002, 6, 30);
    if (expected.isEmpty()) {
        const QStringList before = dbSnapshot(db);
        try {
            StatementRun::twoColumns(db, kind(), berjalan, lalu);
            QFAIL("the run did not fail");
        } catch (const StatementRun::Failed &f) {
            QVERIFY2(f.reason().contains("LAPORANARUSKASLALULALU"), qPrintable(f.reason()));
        }
        QCOMPARE(dbSnapshot(db), before);
        return;
    }
    StatementRun::twoColumns(db, kind(), berjalan, lalu);
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
}

// A failure after the comparison column rolls the whole run back.
void TestArusKas::failureRollsBack()
{
    TestDb t;
    Database &db = t.db();
    firstQuarter(db);
    StatementRun::oneColumn(db, kind(), Jan31);
    const QStringList before = dbSnapshot(db);
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("ARUSBANKDANKASKELUAR"));
    try {
        StatementRun::twoColumns(db, kind(), Mar31, Jan31);
        QFAIL("the run did not fail");
    } catch (const StatementRun::Failed &f) {
        QVERIFY2(f.reason().contains("injected failure"), qPrintable(f.reason()));
        QVERIFY(f.text().startsWith("Laporan Arus Kas tidak dapat dibuat"));
    }
    QCOMPARE(dbSnapshot(db), before);
}

// The stages of each run as the window shows them.
void TestArusKas::progress()
{
    TestDb t;
    Database &db = t.db();
    january(db);
    QStringList steps;
    const auto record = [&](int step, const QString &status) { steps << QString("%1 %2").arg(step).arg(status); };
    StatementRun::twoColumns(db, kind(), Mar31, Jan31, record);
    const QString lines = "Generating Laporan Arus Kas 2004-01-31";
    QCOMPARE(steps, QStringList({"1 Posting transactions and generating saldo akhir untuk 2004-01-31", "3 " + lines,
                                 "5 " + lines, "7 " + lines, "9 " + lines, "10 " + lines}));
    steps.clear();
    StatementRun::oneColumn(db, kind(), Jan31, record);
    QCOMPARE(steps, QStringList({"1 Menentukan saldo terakhir...", "8 Perhitungan laporan arus kas...",
                                 "10 Proses perhitungan selesai"}));
}

// Two desktops on one PostgreSQL database: the second run waits for the first, and each
// report reads its own run's figures.
void TestArusKas::twoDesktops()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("SQLite serialises writers by its file lock");
    Database &db = t.db();
    firstQuarter(db);
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    Database &second = Database::open(other);
    second.exec("SET lock_timeout = '300ms'");
    const auto texts = [](const reports::PageList &pages) {
        QStringList out;
        for (int p = 0; p < pages.pageCount(); ++p)
            out << pages.texts(p);
        return out;
    };
    reports::PageList first, mine;
    bool waited = false;
    StatementRun::oneColumn(db, kind(), Jan31, {}, [&] {
        try {
            StatementRun::twoColumns(second, kind(), Mar31, Jan31);
        } catch (const StatementRun::Failed &f) {
            waited = f.reason().contains(QLatin1String("Laporan Keuangan sedang berjalan di komputer lain"));
        }
        first = reports::ReportEngine::instance().prepare("rptArusKasSatuKolom", {});
    });
    QVERIFY(waited);
    // The report engine reads this test's first connection; the second desktop's rows are
    // read on its own connection inside its run, and by the engine once it committed.
    QString closing;
    StatementRun::twoColumns(second, kind(), Mar31, Jan31, {}, [&] { closing = cell(second, Row, "kasakhirperiode"); });
    QCOMPARE(closing, QString("1160"));
    mine = reports::ReportEngine::instance().prepare("rptArusKas2003", {});
    QVERIFY(texts(first).contains("1,250"));
    QVERIFY(!texts(first).contains("1,160"));
    QVERIFY(texts(mine).contains("1,160"));
    QVERIFY(texts(mine).contains("(90)"));
    Database::close(other.name);
}

QTEST_MAIN(TestArusKas)
#include "tst_aruskas.moc"

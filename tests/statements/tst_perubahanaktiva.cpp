/*
 * Tests the statement of changes in net assets, kept in PERUBAHANAKTIVABERSIH and its comparison
 * table PERUBAHANAKTIVABERSIHLALU. ColumnReplay fixes the period each column covers, and a run
 * replays that period's postings over the year's opening balances. The balancing step puts any
 * residual into other income or other expense, and each column's opening and closing must agree
 * with the net assets at its dates. Further tests cover equal dates, the look-up variant, the
 * pre-2003 layout that starts from a stored opening in PERUBAHANAKTIVABERSIHLALULALU, and the
 * progress stages and locks seen by the run's callbacks.
 */
#include "db/StatementTables.h"
#include "statements/ColumnReplay.h"
#include "statements/OperatingFixture.h"
#include "statements/PerubahanAktivaRun.h"
#include "statements/StatementRun.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace ofx;

// The statement of changes in net assets: the replayed columns, both layouts, the balancing
// step and the agreement with the net assets at each date.
class TestPerubahanAktiva : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void periods_data();
    void periods();
    void twoColumns();
    void balancing_data();
    void balancing();
    void reconciliation_data();
    void reconciliation();
    void comparisonInEarlierYear_data();
    void comparisonInEarlierYear();
    void equalDates();
    void lookUpVariant();
    void before2003_data();
    void before2003();
    void progressAndLocks();
};

namespace {

const QDate Jun30(2004, 6, 30);
const QDate Dec31(2004, 12, 31);
const QString Row = QStringLiteral("PERUBAHANAKTIVABERSIH");
const QString RowLalu = QStringLiteral("PERUBAHANAKTIVABERSIHLALU");

// Opening net assets 1,400 (1.1 1,000 + 1.2 500 - 2.3 100); interest of 100 on 1 March and
// 50 on 1 September, investments written up by 100 and 50, contributions on both
// selections, a transfer out in November.
void book(Database &db)
{
    // Net assets at 30 June: 1.1 1,070 + 1.2 600 - 2.3 100 = 1,570. At 31 December: 1,080 + 650 -
    // 100 = 1,630.
    account(db, "1.1.11.001", "Debet", "1000");
    account(db, "1.2.11.001", "Debet", "500");
    account(db, "2.3.11.001", "Kredit", "100");
    for (const char *n : {"3.1.11.001", "2.2.11.003", "2.2.11.020", "2.2.11.021", "2.2.11.022", "2.2.11.023"})
        account(db, n, "Kredit", "");
    account(db, "1.6.11.029", "Debet", "");
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 3, 1), {{"1.1.11.001", 100}, {"3.1.11.001", -100}});
    posted(db, "Memorial", "UM/01/2004/0001", QDate(2004, 4, 1), {{"1.2.11.001", 100}, {"1.1.11.001", -100}});
    posted(db, "Kas Masuk", "KM/01/2004/0002", QDate(2004, 5, 1),
           {{"1.1.11.001", 70}, {"2.2.11.020", -30}, {"2.2.11.022", -40}});
    posted(db, "Kas Masuk", "KM/01/2004/0003", QDate(2004, 9, 1), {{"1.1.11.001", 50}, {"3.1.11.001", -50}});
    posted(db, "Memorial", "UM/01/2004/0002", QDate(2004, 10, 1), {{"1.2.11.001", 50}, {"1.1.11.001", -50}});
    posted(db, "Kas Masuk", "KM/01/2004/0004", QDate(2004, 11, 1), {{"1.1.11.001", 25}, {"2.2.11.021", -25}});
    posted(db, "Kas Keluar", "KK/01/2004/0001", QDate(2004, 11, 2), {{"1.6.11.029", 15}, {"1.1.11.001", -15}});
    journal(db, "Kas Masuk", "KM/01/2004/0005", QDate(2004, 12, 1)); // not posted: counts nowhere
    line(db, "Kas Masuk", "KM/01/2004/0005", "1.1.11.001", "999", "");
    line(db, "Kas Masuk", "KM/01/2004/0005", "3.1.11.001", "", "999");
}

// Reads the date and every money column in the StatementTables order, one string per row, so whole
// rows can be compared as they are stored.
QStringList rowOf(Database &db, const QString &table)
{
    const auto &r = StatementTables::perubahanAktivaBersih();
    return queryRows(db, "SELECT " + db.dialect().dateText("tanggal") + ", " + r.moneyColumns.join(", ") + " FROM " +
                             table);
}

} // namespace

void TestPerubahanAktiva::periods_data()
{
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("first");
    // The day after 28 February 2004 is the leap day, not 1 March.
    QTest::newRow("leap day") << QDate(2004, 2, 28) << QDate(2004, 12, 31) << QDate(2004, 2, 29);
    QTest::newRow("year end") << QDate(2003, 12, 31) << QDate(2004, 12, 31) << QDate(2004, 1, 1);
    QTest::newRow("month end") << QDate(2004, 4, 30) << QDate(2004, 5, 31) << QDate(2004, 5, 1);
    // By the calendar: the rest of the earlier year belongs to the current column.
    QTest::newRow("earlier year") << QDate(2003, 6, 30) << QDate(2004, 12, 31) << QDate(2003, 7, 1);
}

void TestPerubahanAktiva::periods()
{
    QFETCH(QDate, lalu);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, first);
    // The current column starts the day after the comparison date and ends on the current date.
    const ColumnReplay::Period p = ColumnReplay::current(lalu, berjalan);
    QCOMPARE(p.first, first);
    QCOMPARE(p.last, berjalan);
    // The comparison column runs from 1 January of the comparison date's year to that date.
    QCOMPARE(ColumnReplay::comparison(lalu).first, QDate(lalu.year(), 1, 1));
    QCOMPARE(ColumnReplay::comparison(lalu).last, lalu);
}

// Both columns of the 2004 book, comparison 30 June: the current column holds only the
// second half year, the closing agrees with the net assets at 31 December (1,630).
void TestPerubahanAktiva::twoColumns()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), Dec31, Jun30);
    // Comparison: additions 100 + 100 + 70 = 270 and increase 1,570 - 1,400 = 170, so the residual
    // 100 lands in bebanlainlain. Current: additions 50 + 50 + 25 = 125 and increase 1,630 - 1,570
    // = 60, so deductions are 15 transferred out plus 50 balancing = 65.
    const QStringList expected{"bunga=50/100",
                               "jumlahpendapataninvestasi=50/100",
                               "peningkataninvestasi=50/100",
                               "iuranpemberikerja=0/70",
                               "iuranpeserta=25/0",
                               "iurantambahan=0/0",
                               "pendapatanlainlain=NULL/NULL",
                               "danadaripensiunlain=0/0",
                               "jumlahpenambahan=125/270",
                               "bebaninvestasi=NULL/NULL",
                               "danakepensiunlain=15/0",
                               "bebanlainlain=50/100",
                               "jumlahpengurangan=65/100",
                               "kenaikanaktivabersih=60/170",
                               "aktivabersihawaltahun=1570/1400",
                               "aktivabersihakhirtahun=1630/1570",
                               "jumlahiuran=NULL/NULL"};
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
    // The replay balances hold the year opening plus the column's own period only: 1,000 + 70 for
    // January to June, and 1,000 + (50 - 50 + 25 - 15) = 1,010 for July to December.
    QCOMPARE(balances(db, "SALDOPERUBAHANAKTIVALALU").first(), QString("1.1.11.001=1070"));
    QCOMPARE(balances(db, "SALDOPERUBAHANAKTIVA").first(), QString("1.1.11.001=1010"));
    // One movement row dated at the current date, with these money lines blank; queryRows prints a
    // blank as '-'.
    QCOMPARE(queryRows(db, "SELECT " + db.dialect().dateText("tanggal") + ", bunga, aktivabersihakhirtahun FROM "
                                                                        "MUTASIPERUBAHANAKTIVA"),
             QStringList{"2004-12-31|-|-"});
}

// The residual between the change in net assets and the increase: other income when
// positive, other expense when negative; a blank line takes it as well.
void TestPerubahanAktiva::balancing_data()
{
    QTest::addColumn<QString>("otherIncome"); // before the step; "" blank
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("expected");
    // Increase 1,100 - 1,000 = 100 against additions less deductions 100 - 40 = 60 leaves 40 of
    // other income, so additions become 140.
    QTest::newRow("income") << "" << "1100"
                            << QStringList{"pendapatanlainlain=40", "bebanlainlain=NULL", "jumlahpenambahan=140",
                                           "jumlahpengurangan=40", "kenaikanaktivabersih=100"};
    // Increase 30 against 60 leaves -30, booked as 30 of other expense, so deductions become 70.
    QTest::newRow("expense") << "" << "1030"
                             << QStringList{"pendapatanlainlain=NULL", "bebanlainlain=30", "jumlahpenambahan=100",
                                            "jumlahpengurangan=70", "kenaikanaktivabersih=30"};
    QTest::newRow("agrees") << "" << "1060"
                            << QStringList{"pendapatanlainlain=NULL", "bebanlainlain=NULL", "kenaikanaktivabersih=60"};
    // 10 of other income is already in the row, with 90 of investment income. The residual 40 is
    // added to it, giving 50, and the additions stay 140.
    QTest::newRow("on top of income") << "10" << "1100"
                                      << QStringList{"pendapatanlainlain=50", "jumlahpenambahan=140",
                                                     "kenaikanaktivabersih=100"};
}

void TestPerubahanAktiva::balancing()
{
    QFETCH(QString, otherIncome);
    QFETCH(QString, closing);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    // Additions 100 (90 of investment income and the other income), deductions 40.
    const QString income = otherIncome.isEmpty() ? "100" : QString::number(100 - otherIncome.toInt());
    // One current row with the inputs the balancing step works from: additions, other income,
    // deductions of 40, opening 1,000 and the closing under test.
    db.exec("INSERT INTO PERUBAHANAKTIVABERSIH (tanggal, jumlahpendapataninvestasi, pendapatanlainlain, "
            "bebaninvestasi, aktivabersihawaltahun, aktivabersihakhirtahun) VALUES (?, ?, ?, ?, ?, ?)",
            {"2004-12-31", Sql::money(m(income.toLatin1())), Sql::money(m(otherIncome.toLatin1())),
             Sql::money(m("40")), Sql::money(m("1000")), Sql::money(m(closing.toLatin1()))});
    // The current lines from their increase on: the balancing step and its reruns.
    StatementLines::Lines lines = StatementLines::perubahanAktiva2003(StatementLines::Column::Current, 2004);
    // Finds the closing step. The loop relies on the layout having one, and dropping that step
    // keeps the inserted closing.
    int from = 0;
    while (lines.steps[from].column != "aktivabersihakhirtahun")
        ++from;
    QList<StatementLines::Step> steps;
    // Of the steps before it only the blank-to-zero steps and the three totals stay, so the run
    // works from the inserted figures.
    for (int i = 0; i < from; ++i) {
        const StatementLines::Step &st = lines.steps[i];
        if (st.kind == StatementLines::Step::ZeroIfNull ||
            QStringList{"jumlahpenambahan", "jumlahpengurangan", "kenaikanaktivabersih"}.contains(st.column))
            steps << st;
    }
    // The kept steps, then every step after the closing one.
    lines.steps = steps + lines.steps.mid(from + 1);
    StatementLines::run(db, lines, StatementLines::Column::Current);
    QStringList got;
    for (const QString &e : expected)
        got << e.section('=', 0, 0) + "=" + cell(db, Row, e.section('=', 0, 0));
    QCOMPARE(got, expected);
}

// Opening and closing agree with the net assets at each date, within a year and across its
// end (2003 opens 1,000, 31 Dec 2003 1,100, 31 Dec 2004 1,150).
void TestPerubahanAktiva::reconciliation_data()
{
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QStringList>("expected"); // opening and closing, current/comparison
    QTest::newRow("within 2004") << QDate(2004, 12, 31) << QDate(2004, 6, 30)
                                 << QStringList{"aktivabersihawaltahun=1100/1100", "aktivabersihakhirtahun=1150/1100"};
    QTest::newRow("across the year end") << QDate(2004, 12, 31) << QDate(2003, 12, 31)
                                         << QStringList{"aktivabersihawaltahun=1100/1000",
                                                        "aktivabersihakhirtahun=1150/1100"};
    QTest::newRow("within 2003") << QDate(2003, 12, 31) << QDate(2003, 3, 31)
                                 << QStringList{"aktivabersihawaltahun=1000/1000", "aktivabersihakhirtahun=1100/1000"};
}

void TestPerubahanAktiva::reconciliation()
{
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    // 2003: opens 1,000, interest 100 in June. 2004: opens 1,100 (the closing), 50 in September.
    account(db, "1.1.11.001", "Debet", "1000", "", 2003);
    account(db, "3.1.11.001", "Kredit", "", "", 2003);
    account(db, "1.1.11.001", "Debet", "1100", "", 2004, false);
    account(db, "3.1.11.001", "Kredit", "", "", 2004, false);
    posted(db, "Kas Masuk", "KM/01/2003/0001", QDate(2003, 6, 1), {{"1.1.11.001", 100}, {"3.1.11.001", -100}});
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 9, 1), {{"1.1.11.001", 50}, {"3.1.11.001", -50}});
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), berjalan, lalu);
    // Within 2004 the increase that the next check reads is 1,150 - 1,100 = 50, the September
    // interest.
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
    // The increase is the change in every column.
    QCOMPARE(cell(db, Row, "kenaikanaktivabersih"),
             QString::number(expected[1].section('=', 1).section('/', 0, 0).toInt() -
                             expected[0].section('=', 1).section('/', 0, 0).toInt()));
    // One column opens with the net assets of its year's opening balances.
    StatementRun::oneColumn(db, StatementRun::perubahanAktivaBersih(), berjalan);
    // A one-column run writes the same figures to both tables, opening with its year's opening
    // balances: 1,100 for 2004 and 1,000 for 2003.
    const QString opening = berjalan.year() == 2004 ? "1100" : "1000";
    QCOMPARE(pairs(db, Row, RowLalu, {"aktivabersihawaltahun", "aktivabersihakhirtahun"}),
             QStringList({"aktivabersihawaltahun=" + opening + "/" + opening,
                          "aktivabersihakhirtahun=" + expected[1].section('=', 1).section('/', 0, 0) + "/" +
                              expected[1].section('=', 1).section('/', 0, 0)}));
}

// The current column runs from the day after the comparison date by the calendar, across the
// year end too: nothing between the two dates is lost, nothing counted twice. Interest of 100
// on 15 November 2003 and 10 on 10 February 2004; 2004 opens with the 2003 closing.
void TestPerubahanAktiva::comparisonInEarlierYear_data()
{
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QStringList>("expected"); // current/comparison
    // Interest is the only movement, so bunga and the increase share a value, and nothing is left
    // to balance into other income or expense.
    const auto rows = [](const char *bunga, const char *opening, const char *closing) {
        return QStringList{QStringLiteral("bunga=%1").arg(bunga),
                           QStringLiteral("kenaikanaktivabersih=%1").arg(bunga),
                           QStringLiteral("aktivabersihawaltahun=%1").arg(opening),
                           QStringLiteral("aktivabersihakhirtahun=%1").arg(closing),
                           "pendapatanlainlain=NULL/NULL",
                           "bebanlainlain=NULL/NULL"};
    };
    // The current column runs 1 October 2003 to 31 March 2004 and takes both interests, 100 + 10 =
    // 110. The comparison, January to September 2003, has none.
    QTest::newRow("comparison in the autumn before")
        << QDate(2004, 3, 31) << QDate(2003, 9, 30) << rows("110/0", "1000/1000", "1110/1000");
    // The current column covers January to March 2004, 10, opening at the 1,100 the comparison
    // closes with after its 100.
    QTest::newRow("comparison at the year end")
        << QDate(2004, 3, 31) << QDate(2003, 12, 31) << rows("10/100", "1100/1000", "1110/1100");
    QTest::newRow("within the report year")
        << QDate(2004, 3, 31) << QDate(2004, 1, 31) << rows("10/0", "1100/1100", "1110/1100");
    QTest::newRow("within the earlier year")
        << QDate(2003, 12, 31) << QDate(2003, 9, 30) << rows("100/0", "1000/1000", "1100/1000");
}

void TestPerubahanAktiva::comparisonInEarlierYear()
{
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    account(db, "1.3.31.001", "Debet", "1000", "", 2003);
    account(db, "2.2.11.001", "Kredit", "1000", "", 2003);
    account(db, "3.1.11.001", "Kredit", "0", "", 2003);
    account(db, "1.3.31.001", "Debet", "1100", "", 2004, false);
    account(db, "2.2.11.001", "Kredit", "1100", "", 2004, false);
    account(db, "3.1.11.001", "Kredit", "0", "", 2004, false);
    posted(db, "Kas Masuk", "KM/01/2003/0001", QDate(2003, 11, 15), {{"1.3.31.001", 100}, {"3.1.11.001", -100}});
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 2, 10), {{"1.3.31.001", 10}, {"3.1.11.001", -10}});
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), berjalan, lalu);
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
    // The current closing is kept to compare with the aktivabersih line of the statement of net
    // assets run for the same dates.
    const QStringList closing = pairs(db, Row, RowLalu, {"aktivabersihakhirtahun"});
    // Each column closes with the net assets of the statement of net assets at its date.
    StatementRun::twoColumns(db, StatementRun::aktivaBersih(), berjalan, lalu);
    QCOMPARE(pairs(db, "LAPORANAKTIVABERSIH", "LAPORANAKTIVABERSIHLALU", {"aktivabersih"}).first().section('=', 1),
             closing.first().section('=', 1));
}

// Equal dates: the current column is the comparison closing as opening and closing, nothing else.
void TestPerubahanAktiva::equalDates()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    // Equal dates at 30 June: the comparison closes at 1,570 as in twoColumns.
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), Jun30, Jun30);
    QCOMPARE(cell(db, RowLalu, "aktivabersihakhirtahun"), QString("1570"));
    QStringList current = rowOf(db, Row);
    QCOMPARE(current.size(), 1);
    QStringList cells = current[0].split('|');
    QCOMPARE(cells.takeFirst(), QString("2004-06-30"));
    const auto &r = StatementTables::perubahanAktivaBersih();
    for (int i = 0; i < cells.size(); ++i) {
        const bool net = r.moneyColumns[i].startsWith("aktivabersih");
        // queryRows shows the stored money value, so the 1570 that cell() reads appears as
        // 15700000, and a blank as '-'.
        QCOMPARE(cells[i], net ? QString("15700000") : QString("-"));
    }
    // The current period is empty, so no replay balances are written.
    QCOMPARE(queryRows(db, "SELECT * FROM SALDOPERUBAHANAKTIVA"), QStringList{});
}

// The look-up variant gives the rows of the replay run.
void TestPerubahanAktiva::lookUpVariant()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    const StatementRun::Kind &k = StatementRun::perubahanAktivaBersih();
    StatementRun::twoColumns(db, k, Dec31, Jun30);
    const QStringList replayed = rowOf(db, Row) + rowOf(db, RowLalu);
    // The look-up variant runs inside StatementRun::inFrame with no callbacks, after the normal
    // run, and must leave the same rows.
    StatementRun::inFrame(db, k, {}, [&] { PerubahanAktivaRun::twoColumnsLookUp(db, Dec31, Jun30, {}); });
    QCOMPARE(rowOf(db, Row) + rowOf(db, RowLalu), replayed);
}

// Before 2003: the stored opening, additions less deductions, 2.1.30.500 once.
void TestPerubahanAktiva::before2003_data()
{
    QTest::addColumn<int>("storedRows");
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QStringList>("expected"); // empty: the run fails
    // Comparison January to June 2002: interest 500 less 200 gives 300 on the stored 1,000, so
    // 1,300. The current half year has no postings, so it opens and closes at 1,300.
    QTest::newRow("stored opening")
        << 1 << false
        << QStringList{"bunga=0/500", "jumlahpenambahan=0/500", "bebaninvestasi=0/200", "jumlahpengurangan=0/200",
                       "kenaikanaktivabersih=0/300", "aktivabersihawaltahun=1300/1000",
                       "aktivabersihakhirtahun=1300/1300", "danadaripensiunlain=0/0", "pendapatanlainlain=NULL/NULL"};
    QTest::newRow("transfer to another fund")
        << 1 << true
        << QStringList{"manfaatpensiun=0/0", "danakepensiunlain=0/10", "jumlahpengurangan=0/210",
                       "kenaikanaktivabersih=0/290", "aktivabersihakhirtahun=1290/1290"};
    // Without a stored opening the increase is still 300, but opening and closing stay blank.
    QTest::newRow("no stored opening")
        << 0 << false
        << QStringList{"kenaikanaktivabersih=0/300", "aktivabersihawaltahun=NULL/NULL",
                       "aktivabersihakhirtahun=NULL/NULL"};
    // Two stored openings make the run fail.
    QTest::newRow("two stored openings") << 2 << false << QStringList{};
}

void TestPerubahanAktiva::before2003()
{
    QFETCH(int, storedRows);
    QFETCH(bool, transfer);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    account(db, "1.1.11.001", "Debet", "1000", "", 2002);
    account(db, "3.1.11.001", "Kredit", "", "", 2002);
    account(db, "4.1.11.001", "Debet", "", "", 2002);
    posted(db, "Kas Masuk", "KM/01/2002/0001", QDate(2002, 2, 1), {{"1.1.11.001", 500}, {"3.1.11.001", -500}});
    posted(db, "Kas Keluar", "KK/01/2002/0001", QDate(2002, 3, 1), {{"4.1.11.001", 200}, {"1.1.11.001", -200}});
    if (transfer) {
        account(db, "2.1.30.500", "Debet", "", "", 2002);
        posted(db, "Kas Keluar", "KK/01/2002/0002", QDate(2002, 4, 1), {{"2.1.30.500", 10}, {"1.1.11.001", -10}});
    }
    for (int i = 0; i < storedRows; ++i)
        db.exec("INSERT INTO PERUBAHANAKTIVABERSIHLALULALU (tanggal, aktivabersihakhirtahun) VALUES (?, ?)",
                {"2001-12-31", Sql::money(m("1000"))});
    const QDate berjalan(2002, 12, 31), lalu(2002, 6, 30);
    if (expected.isEmpty()) {
        // A 2004 run first, so there are rows that show the failed run changed nothing.
        StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), Dec31, Jun30);
        const QStringList before = rowOf(db, Row) + rowOf(db, RowLalu);
        QVERIFY_THROWS_EXCEPTION(StatementRun::Failed, StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(),
                                                                                berjalan, lalu));
        QCOMPARE(rowOf(db, Row) + rowOf(db, RowLalu), before);
        return;
    }
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), berjalan, lalu);
    QCOMPARE(pairs(db, Row, RowLalu, columnsOf(expected)), expected);
    // The 2003 layout's own lines stay blank in this layout.
    QCOMPARE(cell(db, RowLalu, "bebanoperasional"), QString("NULL"));
}

// The run's stages as the window shows them; the report is read under both locks.
void TestPerubahanAktiva::progressAndLocks()
{
    TestDb t;
    Database &db = t.db();
    book(db);
    QStringList steps;
    bool prepared = false;
    // The progress callback records each reported step number with its status text.
    StatementRun::twoColumns(
        db, StatementRun::perubahanAktivaBersih(), Dec31, Jun30,
        [&](int step, const QString &status) { steps << QString("%1 %2").arg(step).arg(status); },
        [&] {
            prepared = true;
            // The prepare callback runs inside the run's transaction. On PostgreSQL this backend
            // then holds exactly two granted advisory locks.
            QVERIFY(db.inTransaction());
            if (db.dialect().isPostgres())
                QCOMPARE(db.scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                   "AND pid = pg_backend_pid() AND granted")
                             .toInt(),
                         2);
        });
    QVERIFY(prepared);
    // The transaction is closed once the run returns.
    QVERIFY(!db.inTransaction());
    const QString replay = "Posting transactions and generating saldo akhir untuk ";
    // Status is reported at these steps only: comparison replay and report at 3 and 7, current
    // replay at 8 and 14, and the report at 17, the maximum runs_data expects for this statement.
    QCOMPARE(steps, QStringList({"3 " + replay + "2004-06-30", "7 Generating laporan Perubahan Aktuva Bersih 2004-06-30",
                                 "8 " + replay + "2004-12-31", "14 " + replay + "2004-12-31",
                                 "17 Generating report..."}));
}

QTEST_MAIN(TestPerubahanAktiva)
#include "tst_perubahanaktiva.moc"

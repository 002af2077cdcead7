/*
 * Tests the line engine directly. Each data row fills a statement's balance table with account
 * amounts, runs the current column's lines into a one-row table that has just been reset, and
 * reads named cells back as text, where NULL marks a blank cell. twinsAgree fills both balance
 * tables with the same amounts and runs both columns. It then checks that every money column
 * StatementTables lists for that statement reads the same in the current and comparison rows.
 */
#include "db/StatementTables.h"
#include "statements/StatementFixture.h"
#include "statements/StatementLines.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace sfx;
using StatementLines::Column;

// The line engine on hand-made balances: selections, NULL rules and the zeroing group.
class TestStatementLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void lines_data();
    void lines();
    void twinsAgree();
};

namespace {

// Only "neraca" picks the balance-sheet lines. Every other name, including the data rows'
// "aktiva", gives the net-assets lines.
const StatementLines::Lines &linesOf(const QString &name)
{
    return name == QLatin1String("neraca") ? StatementLines::neraca2003() : StatementLines::aktivaBersih2003();
}

// "account=amount" pairs into a period balance table; an empty amount is NULL.
void fill(Database &db, const QString &table, const QStringList &balances)
{
    for (const QString &b : balances) {
        const QStringList p = b.split('=');
        db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, saldo) VALUES (?, ?)").arg(table),
                {p[0], Sql::money(m(p[1].toLatin1().constData()))});
    }
}

void runColumn(Database &db, const StatementLines::Lines &l, Column c)
{
    // Column::Current writes into l.row; any other column writes into l.rowLalu.
    const QString row = c == Column::Current ? l.row : l.rowLalu;
    // Clearing before the insert leaves exactly one dated row, so an earlier run on the same table
    // cannot add a second row to read.
    db.exec(QStringLiteral("DELETE FROM %1").arg(row));
    db.exec(QStringLiteral("INSERT INTO %1 (tanggal) VALUES ('2004-12-31')").arg(row));
    StatementLines::run(db, l, c);
}

} // namespace

void TestStatementLines::lines_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<QStringList>("expected"); // "column=value", NULL for blank
    // With nothing to sum, plain selections stay NULL while the totals read 0.
    QTest::newRow("neraca, no balances")
        << "neraca" << QStringList{}
        << QStringList{"depositooncall=NULL", "selisihinvestasi=NULL", "akumulasipenyusutan=NULL",
                       "operasionaltanahdanbangunan=0", "jumlahinvestasi=0", "aktivadiluarinvestasi=0",
                       "jumlahaktivaoperasional=0", "totalaktiva=0", "hasilusahaberjalan=0",
                       "selisihkewajibanaktuaria=0", "totaldiluarkewajibanaktuaria=0", "totalkewajiban=0",
                       "hutangpajak=NULL"};
    // Byte order: '1.3.2.999' sorts between '1.3.11.000' and '1.3.28.999'; '1.3.1.500' before them.
    QTest::newRow("neraca, text ranges")
        << "neraca" << QStringList{"1.3.2.999=100", "1.3.1.500=10", "1.3.29.001=1", "1.3.11.000=1000", "1.3.28.999=2000"}
        << QStringList{"piutanghasilinvestasi=3100", "piutanginvestasi=1", "aktivadiluarinvestasi=3111"};
    // Accounts come from several groups, so the totals draw on more than one line; the expected
    // values are fixed by hand.
    QTest::newRow("neraca, totals")
        << "neraca"
        << QStringList{"1.1.10.001=7", "1.1.27.001=5", "1.4.11.001=300", "1.5.001.001=40", "3.1.11.001=90",
                       "2.2.11.001=20"}
        << QStringList{"jumlahinvestasi=12", "akumulasipenyusutanbangunan=5", "akumulasipenyusutan=NULL",
                       "jumlahaktivaoperasional=300", "aktivalainlain=40", "totalaktiva=345",
                       "hasilusahaberjalan=90", "selisihkewajibanaktuaria=110", "totalkewajiban=110"};
    // Traced: akumulasipenyusutan is -(80 + 1) = -81, jumlahaktivaoperasional is 300 - 81 = 219,
    // and totalaktiva is 219 + 9 = 228.
    QTest::newRow("neraca, depreciation negated")
        << "neraca" << QStringList{"1.4.11.001=300", "1.4.15.001=80", "1.4.19.999=1", "1.3.34.004=9"}
        << QStringList{"akumulasipenyusutan=-81", "jumlahaktivaoperasional=219", "totalaktiva=228",
                       "piutangiurantambahan=NULL", "aktivadiluarinvestasi=9"};
    // Accounts present with a NULL saldo leave their selections NULL and still give the investment
    // total 0.
    QTest::newRow("neraca, NULL balance")
        << "neraca" << QStringList{"1.1.15.001=", "1.1.11.001="}
        << QStringList{"depositooncall=NULL", "depositoberjangka=NULL", "jumlahinvestasi=0"};
    QTest::newRow("aktiva bersih, no balances")
        << "aktiva" << QStringList{}
        << QStringList{"depositooncall=NULL", "tanahbangunanbuku=0", "kendaraan=0", "jumlahinvestasi=0",
                       "jumlahaktivadiluar=0", "jumlahaktivaoperasional=0", "aktivalainlain=0", "aktivatersedia=0",
                       "jumlahkewajibanjangkapendek=0", "aktivabersih=0", "kewajibandiluaraktuaria=NULL"};
    // Traced: peralatankantor is 300 - 80 = 220, and jumlahaktivaoperasional is 220 + 50 - 7 =
    // 263. aktivatersedia is 8 + 263 + 100 + 1 - 2 = 370, and aktivabersih is 370 - 4 = 366.
    QTest::newRow("aktiva bersih, book values and groups")
        << "aktiva"
        << QStringList{"1.2.12.001=5", "1.1.27.001=3", "1.4.11.001=300", "1.4.15.001=80", "1.4.13.001=50",
                       "1.4.19.001=7", "1.3.2.999=100", "1.3.29.001=1", "2.3.16.001=4", "1.5.11.001=-2"}
        << QStringList{"depositoberjangka=5", "jumlahinvestasi=8", "peralatankantor=220", "kendaraan=50",
                       "jumlahaktivaoperasional=263", "piutanginvestasi=100", "piutanghasilinvestasi=1",
                       "aktivalainlain=-2", "aktivatersedia=370", "diluarkewajibanaktuarialain=4",
                       "aktivabersih=366"};
}

void TestStatementLines::lines()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, expected);
    // A new TestDb is made for each data row, so one row's balances do not meet the next row's.
    TestDb t;
    Database &db = t.db();
    const StatementLines::Lines &l = linesOf(statement);
    fill(db, l.balance, balances);
    runColumn(db, l, Column::Current);
    QStringList got;
    // Builds "column=value" strings in the order of expected, so a single QCOMPARE shows each
    // mismatch beside its column name.
    for (const QString &e : expected)
        got << e.section('=', 0, 0) + '=' + cell(db, l.row, e.section('=', 0, 0));
    QCOMPARE(got, expected);
}

// The comparison column runs the same lines on its own pair.
void TestStatementLines::twinsAgree()
{
    TestDb t;
    Database &db = t.db();
    const QStringList balances{"1.1.11.001=1000", "1.2.13.001=3", "1.3.31.001=270", "1.4.11.001=300",
                               "1.4.15.001=80", "2.1.11.001=1200", "2.3.11.001=80", "3.1.11.001=200",
                               "4.1.11.001=50"};
    for (const StatementLines::Lines *l : {&StatementLines::neraca2003(), &StatementLines::aktivaBersih2003()}) {
        fill(db, l->balance, balances);
        fill(db, l->balanceLalu, balances);
        runColumn(db, *l, Column::Current);
        runColumn(db, *l, Column::Comparison);
        // The statement is found by its current row-table name, and the moneyColumns listed there
        // are the columns compared.
        const StatementTables::StatementRow *r = nullptr;
        for (const auto &row : StatementTables::statementRows())
            if (row.current == l->row)
                r = &row;
        // A statement missing from statementRows fails here rather than passing with nothing
        // compared.
        QVERIFY(r);
        for (const QString &c : r->moneyColumns)
            QCOMPARE(c + '=' + cell(db, l->rowLalu, c), c + '=' + cell(db, l->row, c));
    }
}

QTEST_MAIN(TestStatementLines)
#include "tst_statementlines.moc"

#include "db/StatementTables.h"
#include "statements/StatementFixture.h"
#include "statements/StatementRun.h"
#include "support/DbSnapshot.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace sfx;

// The statement runs where a line's sum reaches the money range's ends: exact when the
// total fits, refused in the program's words with nothing changed when it does not, and
// an amount that is not a whole count refused by name.
class TestStatementRange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void rangeEnds_data();
    void rangeEnds();
    void inexactAmount_data();
    void inexactAmount();
};

namespace {

const QDate Dec31(2004, 12, 31);
const QDate Jun30(2004, 6, 30);

// Two thirds of the largest amount: two of them pass the range, three of either sign do not
// fit in any order of summing.
const char *const Big = "600000000000000";

enum Form { OneColumn, TwoColumns, Replayed };

const StatementRun::Kind &kindOf(const QString &name)
{
    if (name == "neraca")
        return StatementRun::neraca();
    if (name == "aktiva bersih")
        return StatementRun::aktivaBersih();
    if (name == "perubahan aktiva")
        return StatementRun::perubahanAktivaBersih();
    return StatementRun::arusKas();
}

void run(Database &db, const StatementRun::Kind &k, int form)
{
    switch (form) {
    case OneColumn:
        StatementRun::oneColumn(db, k, Dec31);
        break;
    case TwoColumns:
        StatementRun::twoColumns(db, k, Dec31, Jun30);
        break;
    default:
        StatementRun::twoColumnsPosting(db, k, Dec31, Jun30);
    }
}

// Cash accounts opening with the amounts (as typed), and one journal-less account besides.
void cash(Database &db, const QStringList &amounts)
{
    for (int i = 0; i < amounts.size(); ++i)
        account(db, QStringLiteral("1.3.31.%1").arg(i + 1, 3, 10, QLatin1Char('0')), "Debet",
                amounts[i].toLatin1().constData());
    account(db, "2.1.11.001", "Kredit", "1");
}

} // namespace

void TestStatementRange::rangeEnds_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("line");   // the cash line "column@table" of the comparison or only column
    QTest::addColumn<QString>("beyond"); // the line named when three amounts pass the range
    // clang-format off
    QTest::newRow("neraca, one column") << "neraca" << int(OneColumn) << "kasdanbank@LAPORANNERACA" << "kasdanbank di LAPORANNERACA";
    QTest::newRow("neraca, replayed") << "neraca" << int(Replayed) << "kasdanbank@LAPORANNERACALALU" << "kasdanbank di LAPORANNERACALALU";
    QTest::newRow("aktiva bersih, two columns") << "aktiva bersih" << int(TwoColumns) << "kasdanbank@LAPORANAKTIVABERSIHLALU" << "kasdanbank di LAPORANAKTIVABERSIHLALU";
    QTest::newRow("perubahan aktiva, one column") << "perubahan aktiva" << int(OneColumn) << "aktivabersihakhirtahun@PERUBAHANAKTIVABERSIHLALU" << "aktivabersihawaltahun di PERUBAHANAKTIVABERSIHLALU";
    QTest::newRow("arus kas, one column") << "arus kas" << int(OneColumn) << "kasawalperiode@LAPORANARUSKASLALU" << "kasawalperiode di LAPORANARUSKASLALU";
    QTest::newRow("arus kas, replayed") << "arus kas" << int(TwoColumns) << "kasakhirperiode@LAPORANARUSKASLALU" << "kasawalperiode di LAPORANARUSKASLALU";
    // clang-format on
}

void TestStatementRange::rangeEnds()
{
    QFETCH(QString, statement);
    QFETCH(int, form);
    QFETCH(QString, line);
    QFETCH(QString, beyond);
    const StatementRun::Kind &k = kindOf(statement);
    const QString big = QString::fromLatin1(Big);
    {
        // The partial sums leave the range on the way; the total does not.
        TestDb t;
        Database &db = t.db();
        cash(db, {big, big, "-" + big});
        try {
            run(db, k, form);
        } catch (const StatementRun::Failed &e) {
            QFAIL(qPrintable(e.text()));
        }
        QCOMPARE(cell(db, line.section('@', 1), line.section('@', 0, 0)), text(m(Big)));
    }
    TestDb t;
    Database &db = t.db();
    cash(db, {big, big, "1"});
    const QStringList before = dbSnapshot(db);
    try {
        run(db, k, form);
        QFAIL("a line beyond the money range was stored");
    } catch (const StatementRun::Failed &e) {
        QCOMPARE(e.text(), QStringLiteral("%1 tidak dapat dibuat:\nBaris %2 melebihi batas nilai uang yang dapat "
                                          "disimpan\n\nTidak ada data yang diubah.")
                               .arg(k.statement, beyond));
    }
    QCOMPARE(dbSnapshot(db), before);
}

void TestStatementRange::inexactAmount_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("change"); // SQL that puts a real where an amount belongs
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("arus kas: an opening balance")
        << "arus kas" << "UPDATE SALDOAWAL2004 SET saldoawal = 12345.5 WHERE nomorakun = '1.3.31.002'"
        << "Saldo awal akun 1.3.31.002 di SALDOAWAL2004 bukan nilai uang yang tepat; saldo tidak dapat dihitung";
    QTest::newRow("arus kas: a cash journal's line")
        << "arus kas" << "UPDATE DETAILKASMASUK SET kredit = -12345.5 WHERE nomorakun = '2.1.11.001'"
        << "Jumlah baris akun 2.1.11.001 pada jurnal KM/2004/001 bukan nilai uang yang tepat; saldo tidak dapat dihitung";
    // clang-format on
}

// A real in an older SQLite book would be summed rounded: the run names it and stops.
void TestStatementRange::inexactAmount()
{
    QFETCH(QString, statement);
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    cash(db, {"10", "20"});
    journal(db, "Kas Masuk", "KM/2004/001", QDate(2004, 3, 1));
    line(db, "Kas Masuk", "KM/2004/001", "1.3.31.001", "5", "");
    line(db, "Kas Masuk", "KM/2004/001", "2.1.11.001", "", "5");
    Posting::postUpTo(db, 2004, 12);
    db.exec(change);
    const StatementRun::Kind &k = kindOf(statement);
    const QStringList before = dbSnapshot(db);
    try {
        run(db, k, OneColumn);
        QFAIL("an inexact amount was summed");
    } catch (const StatementRun::Failed &e) {
        QCOMPARE(e.reason(), reason);
    }
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_GUILESS_MAIN(TestStatementRange)
#include "tst_statementrange.moc"

/*
 * Checks that a grouped report's group footers and report footer add up money amounts exactly,
 * even when a sum goes past the qint64 range that one amount is held in. initTestCase registers a
 * command grouped by journal over DETAILJURNALMEMORIAL, together with a layout built by layout().
 * Each data row inserts the amounts of two journals and works out their totals in 128-bit
 * integers. The test then prepares the report and sorts the texts of its one page into columns by
 * x position. Each text is read back under its column's pattern, and a final column is read as
 * whole units.
 */
#include "WideCount.h"

#include "db/Database.h"
#include "reports/ReportEngine.h"
#include "support/TestDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <limits>

using namespace reports;

// Footers and report totals at the ends of the money range: each is the exact sum of its
// rows, whatever range one amount may hold, and the smallest amount prints with one sign.
class TestWideTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sums_data();
    void sums();

private:
    static ReportEngine &engine() { return ReportEngine::instance(); }
};

namespace {

constexpr qlonglong Least = std::numeric_limits<qint64>::min();
constexpr qlonglong Most = std::numeric_limits<qint64>::max();
// Serves as both the width of every control and the step between columns, so sums() finds a text's
// column as its x offset divided by Column.
constexpr int Column = 1100;

// Builds one control whose kind key ("field" or "sum") names the column it shows. A null pattern
// adds no format or locale keys.
QJsonObject control(const char *kind, const QString &column, int x, const wide::Pattern *p)
{
    QJsonObject c{{kind, column}, {"x", x}, {"y", 0}, {"w", Column}, {"h", 195}};
    if (p) {
        c["format"] = p->text;
        c["locale"] = p->locale;
    }
    return c;
}

// A footer, group and report, summing the amounts under every pattern the layouts use,
// and their count of whole units as a plain number.
QByteArray layout()
{
    const QList<wide::Pattern> patterns = wide::layoutPatterns();
    QJsonArray detail, sums;
    for (int i = 0; i < patterns.size(); ++i) {
        detail << control("field", "debet", i * Column, &patterns[i]);
        sums << control("sum", "debet", i * Column, &patterns[i]);
    }
    // Sits after every pattern column, so it is the last entry of the columns list in sums(). The
    // detail band has no field at this x, so the column holds only the footers and the grand
    // total.
    QJsonObject units = control("sum", "debet", int(patterns.size()) * Column, nullptr);
    units["money"] = false;
    units["format"] = "#,##0;(#,##0)";
    units["locale"] = 1033;
    sums << units;
    const QJsonObject band{{"height", 200}};
    // The group footer and the report footer share one sums array. Each column therefore prints a
    // footer per journal and one report total.
    QJsonObject d = band, g = band, r = band, h = band;
    d["controls"] = detail;
    g["controls"] = sums;
    r["controls"] = sums;
    // Placed at Column / 2 so that its x is never a multiple of Column, which keeps the journal
    // number out of the collected columns.
    h["controls"] = QJsonArray{control("field", "nomorjurnal", Column / 2, nullptr)};
    const QJsonObject l{{"caption", "Uji"},
                        {"width", int(patterns.size() + 1) * Column},
                        {"font", QJsonObject{{"face", "Arial"}, {"size", 8.25}}},
                        {"groupHeader", h},
                        {"detail", d},
                        {"groupFooter", g},
                        {"reportFooter", r}};
    return QJsonDocument(l).toJson();
}

} // namespace

void TestWideTotals::initTestCase()
{
    isolateTestEnvironment();
    CommandDef c;
    c.name = "UjiJumlah_Grouping";
    c.detail = "UjiJumlah";
    c.groupBy = {"nomorjurnal"};
    // Ordering by journal and account makes the detail rows print in the same order as the
    // expected list built in sums().
    c.sql = "SELECT nomorjurnal, nomorakun, debet FROM DETAILJURNALMEMORIAL ORDER BY nomorjurnal, nomorakun";
    engine().registry().addCommand(c);
    engine().registry().addLayout({"rptUjiJumlah", c.name, layout()});
    engine().reloadLayouts();
}

void TestWideTotals::sums_data()
{
    QTest::addColumn<QList<qlonglong>>("first");  // the first journal's amounts
    QTest::addColumn<QList<qlonglong>>("second"); // the second's
    const qlonglong half = 5000000000000000000LL; // 500,000,000,000,000.00
    QTest::newRow("two halves of a thousand trillion") << QList<qlonglong>{half} << QList<qlonglong>{half};
    // The first journal alone is 2 × Most, already beyond qint64, and the grand total is 3 × Most.
    QTest::newRow("three largest") << QList<qlonglong>{Most, Most} << QList<qlonglong>{Most};
    QTest::newRow("two smallest") << QList<qlonglong>{Least, Least} << QList<qlonglong>{Most};
    // The first journal is Least + Most = -1, and the grand total -1 + Least falls one below the
    // qint64 minimum.
    QTest::newRow("ends cancel") << QList<qlonglong>{Least, Most} << QList<qlonglong>{Least};
    // The report total equals Least, so each column must print the smallest amount with a single
    // sign.
    QTest::newRow("smallest alone") << QList<qlonglong>{Least} << QList<qlonglong>{0};
}

void TestWideTotals::sums()
{
    QFETCH(QList<qlonglong>, first);
    QFETCH(QList<qlonglong>, second);
    TestDb t;
    Database &db = t.db();
    const QList<QList<qlonglong>> journals{first, second};
    // Totals are 128-bit because a journal's sum or the grand total can overflow qint64.
    QList<__int128> totals;
    for (int j = 0; j < journals.size(); ++j) {
        __int128 total = 0;
        for (int i = 0; i < journals[j].size(); ++i) {
            // Accounts are numbered 1.1.0, 1.1.1 and so on. With at most two amounts per journal,
            // their text order matches insertion order.
            db.exec(
                "INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet) VALUES (?, ?, ?)",
                {QString("UM/%1").arg(j + 1), QString("1.1.%1").arg(i), Sql::money(Money::fromRaw(journals[j][i]))});
            total += journals[j][i];
        }
        totals << total;
    }
    const __int128 grand = totals[0] + totals[1];

    const PageList pl = engine().prepare("rptUjiJumlah");
    QCOMPARE(pl.pageCount(), 1);
    const QList<wide::Pattern> patterns = wide::layoutPatterns();
    // Per column, in page order: a journal's rows and its footer, then the report's total.
    QList<QStringList> columns(patterns.size() + 1);
    const int left = engine().layout("rptUjiJumlah").left;
    for (const PageItem &it : pl.pages[0].items) {
        // Offsets are taken from the layout's left margin. Only text items starting exactly on a
        // column boundary are kept.
        const int x = it.rect.x() - left;
        if (it.kind == PageItem::Text && x % Column == 0 && x / Column < columns.size())
            columns[x / Column] << it.text;
    }
    QList<__int128> expected; // what each text of a column holds, as a count of 1/10000
    // For "three largest" the list is Most, Most, 2·Most, Most, Most, 3·Most: each journal's rows
    // and then its footer, followed by the grand total.
    for (int j = 0; j < journals.size(); ++j) {
        for (qlonglong v : journals[j])
            expected << v;
        expected << totals[j];
    }
    expected << grand;

    for (int p = 0; p < patterns.size(); ++p) {
        const wide::Pattern &pattern = patterns[p];
        QCOMPARE(columns[p].size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const auto printed = wide::read(columns[p][i], pattern);
            // The read value is compared with the expected count as rounded for this pattern, not
            // with the raw count.
            const __int128 want = wide::rounded(expected[i], pattern);
            QVERIFY2(printed && *printed == want,
                     qPrintable(QString("%1: \"%2\" for %3").arg(pattern.text, columns[p][i], wide::toText(want))));
        }
    }
    // The plain number reads each count as whole units: the journals' sums, then the report's.
    const wide::Pattern units{"#,##0;(#,##0)", 1033, "", 0, true, true};
    // Three values, because this column has no detail rows: the two journal footers and the report
    // total.
    const QList<__int128> unitTotals{totals[0], totals[1], grand};
    QCOMPARE(columns.last().size(), unitTotals.size());
    for (int i = 0; i < unitTotals.size(); ++i)
        QVERIFY2(wide::read(columns.last()[i], units) == unitTotals[i], qPrintable(columns.last()[i]));
}

QTEST_MAIN(TestWideTotals)
#include "tst_widetotals.moc"

/*
 * Checks how IsiListView fills a QTreeWidget from a Recordset and how AturLebarKolom fits the
 * column widths afterwards. Most cases use the ledger recordset, whose seven fields mix money,
 * narrow and wide text, timestamp, big integer and fixed char types, so the headers show which
 * types become columns. Two cases build the recordset from a real query through
 * Recordset::fromQuery, with money types forced on chosen fields. Money travels as an integer
 * count scaled by 10000, so a stored 125000 is shown as 12.5.
 */
#include "db/Database.h"
#include "shell/ui/ModListView.h"
#include "support/TestDb.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

using namespace modListView;

// The list-view filler: which fields become columns, their alignment, the rows and the fitted widths.
class TestListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void columnsByType();
    void rowLimit_data();
    void rowLimit();
    void listsWithoutRows();
    void fitting_data();
    void fitting();
    void secondFillReplacesFirst();
    void fromQuery();
    void inexactAmounts_data();
    void inexactAmounts();

private:
    static Recordset ledger(int records);
    static QStringList headers(QTreeWidget &list);
};

// Builds a recordset with the given number of rows. Row i has urut i*10000 (shown as i), nomor
// "1.1.i.000", debet 125000 on odd i and NULL on even i, and catatan always NULL. With 0 it gives
// the fields and no rows.
Recordset TestListView::ledger(int records)
{
    Recordset rs;
    rs.fields = {{"urut", adCurrency, 8},  {"nomor", adVarChar, 12},    {"nama", adWChar, 40},
                 {"debet", adCurrency, 8}, {"tanggal", adDBTimeStamp, 8}, {"jumlah", adBigInt, 8},
                 {"catatan", adChar, 5}};
    // The NULL debet on even rows and the all-NULL catatan show that a NULL cell stays empty and
    // still keeps its row.
    for (int i = 1; i <= records; ++i)
        rs.rows << QVariantList{qlonglong(i) * 10000, QString("1.1.%1.000").arg(i), "x",
                                i % 2 ? QVariant(qlonglong(125000)) : QVariant(), "2004-01-01", 5, QVariant()};
    return rs;
}

// Reads the header text of every column in order, so a case can compare the whole column set as
// one list.
QStringList TestListView::headers(QTreeWidget &list)
{
    QStringList out;
    for (int c = 0; c < list.columnCount(); ++c)
        out << list.headerItem()->text(c);
    return out;
}

void TestListView::columnsByType()
{
    QTreeWidget list;
    Recordset rs = ledger(2);
    IsiListView(&list, rs, 0);
    // Only urut, nomor, debet and catatan are kept, so the wide-char, timestamp and big-integer
    // fields are left out; the kept ones keep the recordset's order.
    QCOMPARE(headers(list), (QStringList{"urut", "nomor", "debet", "catatan"}));
    // A money field first reads left to right; further right it is right-aligned.
    const auto align = [&list](int c) { return list.headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask; };
    QCOMPARE(align(0), int(Qt::AlignLeft));
    QCOMPARE(align(1), int(Qt::AlignLeft));
    QCOMPARE(align(2), int(Qt::AlignRight));
    QCOMPARE(list.topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    // A column's starting width is its defined size times 200 twips: nomor has size 12, so 2400
    // twips, converted to this widget's pixels.
    QCOMPARE(list.columnWidth(1), twipsToPixels(&list, 12 * 200));
    // urut stores 10000 and shows 1, and debet's 125000 shows 12.5. That is four decimal places
    // with the trailing zeros dropped.
    QCOMPARE(list.topLevelItem(0)->text(0), QString("1"));
    QCOMPARE(list.topLevelItem(0)->text(2), QString("12.5"));
    QCOMPARE(list.topLevelItem(1)->text(2), QString()); // NULL amount, row still there
    QCOMPARE(list.topLevelItem(1)->text(1), QString("1.1.2.000"));
}

void TestListView::rowLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cursor");
    // A positive limit stops after that many rows and leaves the cursor on index 2, the last row
    // read. Zero or a negative limit reads all ten rows and leaves the cursor at 10, past the end.
    QTest::newRow("three") << 3 << 3 << 2;
    QTest::newRow("none") << 0 << 10 << 10;
    QTest::newRow("negative") << -1 << 10 << 10;
}

void TestListView::rowLimit()
{
    QFETCH(int, limit);
    QFETCH(int, rows);
    QFETCH(int, cursor);
    QTreeWidget list;
    Recordset rs = ledger(10);
    IsiListView(&list, rs, limit);
    QCOMPARE(list.topLevelItemCount(), rows);
    QCOMPARE(rs.position, cursor);
}

void TestListView::listsWithoutRows()
{
    QTreeWidget list;
    Recordset empty = ledger(0);
    // An empty recordset still defines the four visible columns.
    IsiListView(&list, empty, 0);
    QCOMPARE(list.columnCount(), 4);
    QCOMPARE(list.topLevelItemCount(), 0);
    // With no row to measure, fitting leaves nomor at its defined width of 12 × 200 twips.
    AturLebarKolom(&list, true);
    QCOMPARE(list.columnWidth(1), twipsToPixels(&list, 12 * 200));

    // When the record count is unknown no row is read, even though four exist; the columns still
    // come from the fields, and this fill replaces the previous one.
    Recordset unknown = ledger(4);
    unknown.countKnown = false;
    IsiListView(&list, unknown, 0);
    QCOMPARE(list.columnCount(), 4);
    QCOMPARE(list.topLevelItemCount(), 0);

    // Every field here is of a hidden type, so no column is made and the one existing row is not
    // added either.
    Recordset hidden;
    hidden.fields = {{"nama", adVarWChar, 40}, {"waktu", adDBTimeStamp, 8}};
    hidden.rows << QVariantList{"a", "b"};
    IsiListView(&list, hidden, 0);
    QCOMPARE(list.columnCount(), 0);
    QCOMPARE(list.topLevelItemCount(), 0);
}

void TestListView::fitting_data()
{
    QTest::addColumn<bool>("headers");
    QTest::newRow("with headers") << true;
    QTest::newRow("without headers") << false;
}

void TestListView::fitting()
{
    QFETCH(bool, headers);
    QTreeWidget list;
    Recordset rs = ledger(3);
    IsiListView(&list, rs, 0);
    AturLebarKolom(&list, headers);
    const QFontMetrics fm(list.font());
    // Each fitted width is the widest measured text plus a pad of 200 twips; with headers on, the
    // header text is measured too.
    const int pad = twipsToPixels(&list, 200);
    // "catatan" holds only NULLs.
    QCOMPARE(list.columnWidth(3), headers ? fm.horizontalAdvance("catatan") + pad : pad);
    QCOMPARE(list.columnWidth(1), std::max(fm.horizontalAdvance("1.1.1.000"), fm.horizontalAdvance("1.1.3.000")) + pad);
}

void TestListView::secondFillReplacesFirst()
{
    QTreeWidget list;
    Recordset first = ledger(5);
    IsiListView(&list, first, 0);
    Recordset second;
    second.fields = {{"kode", adVarChar, 4}};
    second.rows << QVariantList{"A"};
    // A second fill on the same widget drops the first recordset's columns and its five rows
    // instead of appending to them.
    IsiListView(&list, second, 0);
    QCOMPARE(headers(list), QStringList{"kode"});
    QCOMPARE(list.topLevelItemCount(), 1);
    QCOMPARE(list.topLevelItem(0)->text(0), QString("A"));
}

void TestListView::fromQuery()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet) VALUES ('KM/2004/01/015', '1.3.34.003', ?)",
            {Sql::money(*Money::parse("1500000"))});
    QSqlQuery q = db.exec("SELECT * FROM IMPORTAKUN");
    // The type map marks debet and kredit as money, which is what right-aligns column 2. The
    // stored 1500000 comes back as 1500000 and the NULL kredit as empty text.
    Recordset rs = Recordset::fromQuery(q, {{"debet", adCurrency}, {"kredit", adCurrency}});
    QTreeWidget list;
    IsiListView(&list, rs, 0);
    QCOMPARE(headers(list), (QStringList{"nomor_jurnal", "nomor_akun", "debet", "kredit"}));
    QCOMPARE(list.headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(list.topLevelItem(0)->text(2), QString("1500000"));
    QCOMPARE(list.topLevelItem(0)->text(3), QString());
}

void TestListView::inexactAmounts_data()
{
    // The amount as SQL on each database; empty where that database has no such value.
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<QString>("shown");
    const QString inexact = QStringLiteral("(nilai tidak tepat)");
    // A plain integer is taken as an already scaled count, so 1500000 is shown as 150 (1500000 /
    // 10000).
    QTest::newRow("whole count") << "1500000"
                                 << "CAST(1500000 AS BIGINT)"
                                 << "150";
    QTest::newRow("numeric of a whole count") << ""
                                              << "CAST(1500000 AS NUMERIC(19,4))"
                                              << "150";
    // Any floating-point value is refused, even a whole 12 or one past the range, and so are
    // numerics with a fraction, text and blobs; each shows the inexact marker.
    QTest::newRow("real") << "12345.6789"
                          << "CAST(12345.6789 AS DOUBLE PRECISION)" << inexact;
    QTest::newRow("real of a whole count") << "CAST(12 AS REAL)"
                                           << "CAST(12 AS DOUBLE PRECISION)" << inexact;
    QTest::newRow("real past the range") << "1e20"
                                         << "CAST(1e20 AS DOUBLE PRECISION)" << inexact;
    QTest::newRow("numeric with a fraction") << ""
                                             << "CAST(12345.6789 AS NUMERIC(19,4))" << inexact;
    QTest::newRow("text") << "'seratus'"
                          << "CAST('seratus' AS TEXT)" << inexact;
    QTest::newRow("blob") << "x'3132'"
                          << "CAST('12' AS BYTEA)" << inexact;
}

// A money field is read by the one reader: what it refuses is shown as such, never as a
// rounded number or 0, and an exact count as before.
void TestListView::inexactAmounts()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QFETCH(QString, shown);
    TestDb t;
    const QString value = t.isPostgres() ? postgres : sqlite;
    if (value.isEmpty())
        QSKIP("no such value on this database");
    // The amount comes from an expression, so its type is whatever the backend gives that
    // expression, not a declared column type.
    QSqlQuery q = t.db().exec(QString("SELECT 'KM/2004/01/015' AS nomor_jurnal, %1 AS debet").arg(value));
    Recordset rs = Recordset::fromQuery(q, {{"debet", adCurrency}});
    QTreeWidget list;
    IsiListView(&list, rs, 0);
    // Column 1 is debet, since nomor_jurnal is column 0.
    QCOMPARE(list.topLevelItem(0)->text(1), shown);
}

QTEST_MAIN(TestListView)
#include "tst_listview.moc"

/*
 * Checks that the movement reports draw each figure whole, in three ways. movementLayouts lays out
 * every member layout of MovementReports at its largest and smallest figure and asks drawn::faults
 * for complaints. largeFooters fills one layout with rows of a chosen amount, then checks how its
 * footer and first row are sized, broken and placed, and that a broken footer survives into a
 * PDF's text. largeReceiptThroughTheWindow posts one receipt and drives the per-account window,
 * catching the report it prepares. initTestCase must register the windows and install the reports
 * before any of them runs.
 */
#include "ledger/LedgerFixture.h"
#include "ledger/MovementReports.h"
#include "ledger/ui/LedgerWindows.h"
#include "reports/DrawnFigures.h"
#include "reports/PagePainter.h"
#include "reports/PdfText.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"
#include "ui/Reports.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace lx;

// The movement reports draw every figure whole: the range's ends in each of the ten
// layouts, and an ordinary large receipt through the window.
class TestFigureFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // The handler that largeReceiptThroughTheWindow sets captures its locals by reference.
    // Clearing it after each test keeps a later report from calling into a finished test's frame.
    void cleanup() { ui::setReportHandler({}); }
    void movementLayouts_data();
    void movementLayouts();
    void largeFooters_data();
    void largeFooters();
    void largeReceiptThroughTheWindow();
};

void TestFigureFit::initTestCase()
{
    isolateTestEnvironment();
    registerLedgerWindows();
    MovementReports::install();
}

void TestFigureFit::movementLayouts_data()
{
    QTest::addColumn<QString>("layout");
    // One row per member, tagged with the layout's name, so a failure names the layout it
    // concerns.
    for (const MovementReports::Member &m : MovementReports::members()) {
        const QString name = MovementReports::layoutName(m.year, m.perAccount);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestFigureFit::movementLayouts()
{
    QFETCH(QString, layout);
    reports::ReportEngine &engine = reports::ReportEngine::instance();
    const reports::Layout &l = engine.layout(layout);
    const reports::CommandDef *cmd = engine.registry().command(l.command);
    QVERIFY(cmd);
    // Both ends of the figure range are checked, each on a page list of its own. An empty fault
    // list passes.
    for (const qint64 figure : {drawn::Most, drawn::Least}) {
        const reports::PageList pl = drawn::widest(l, cmd, figure);
        const QStringList faults = drawn::faults(pl, l);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

// The 2004 and 2005 reports print amounts without group marks, their footers in bold. A
// footer past Rp 100 trillion is drawn in the regular weight at the smallest size before it
// is broken; one broken still reads as one figure, shows the break with a group mark and
// is found whole in the PDF's text. A row's figure drawn smaller keeps the row's baseline.
void TestFigureFit::largeFooters_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("column");
    QTest::addColumn<qlonglong>("amount");
    QTest::addColumn<QString>("figure"); // as a row prints it
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("broken");
    // end lies 8 above the smallest qint64. Amounts are counts of 1/10000: large divided by 10000
    // is 345678901234567.89, which rows print with a decimal comma and no group marks.
    const qlonglong large = Q_INT64_C(3456789012345678900), end = Q_INT64_C(-9223372036854775800);
    for (int year : {2004, 2005})
        for (bool perAccount : {false, true}) {
            const QString layout = MovementReports::layoutName(year, perAccount);
            const auto row = [&](const char *what) { return qPrintable(layout + QStringLiteral(", ") + what); };
            // A negative figure prints in parentheses: end over 10000 is -922337203685477.58,
            // printed as (922337203685477,58).
            const QString largeText = "345678901234567,89", endText = "(922337203685477,58)";
            QTest::newRow(row("Rp 345 trillion")) << layout << 1 << "debet" << large << largeText << largeText << false;
            QTest::newRow(row("near the range's end")) << layout << 1 << "kredit" << end << endText << endText << false;
            // Three rows of end sum to -27670116110564327400 counts, past the qint64 range. The
            // footer expected is that sum to two decimals, (2767011611056432,74), and only this
            // case is expected broken.
            QTest::newRow(row("beyond the range"))
                << layout << 3 << "kredit" << end << endText << "(2767011611056432,74)" << true;
        }
}

void TestFigureFit::largeFooters()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    QFETCH(QString, column);
    QFETCH(qlonglong, amount);
    QFETCH(QString, figure);
    QFETCH(QString, footer);
    QFETCH(bool, broken);
    reports::ReportEngine &engine = reports::ReportEngine::instance();
    const reports::Layout &l = engine.layout(layout);
    // The callback gives the amount to the chosen column and to saldo, and a null value to every
    // other column, so the balance column carries the same large figure.
    const reports::PageList pl = drawn::filled(l, engine.registry().command(l.command), rows, [&](const QString &c) {
        return c == column || c == "saldo" ? QVariant(amount) : QVariant();
    });
    // A single page keeps every search below on page 0.
    QCOMPARE(pl.pageCount(), 1);
    const QStringList faults = drawn::faults(pl, l);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    const QList<const reports::PageItem *> found = pl.find(0, footer);
    QVERIFY(!found.isEmpty());
    // With one row, the row's figure and the footer have the same text, so the last match is taken
    // as the footer below the rows.
    const reports::PageItem &sum = *found.constLast(); // below the rows
    const reports::FontSpec &font = pl.fonts.value(sum.font);
    const QStringList lines = drawn::lines(pl, sum);
    // readsAsOne returns complaints. An empty list means the drawn lines, read together, give the
    // footer figure.
    QVERIFY2(drawn::readsAsOne(lines, footer).isEmpty(), qPrintable(drawn::readsAsOne(lines, footer).join('\n')));
    // Unbroken, the footer is one line, not bold, at ReportFonts::FigureFloor.
    if (!broken) {
        QCOMPARE(lines, QStringList{footer});
        QVERIFY(!font.bold);
        QCOMPARE(font.size, reports::ReportFonts::FigureFloor);
    } else {
        // Broken, the footer has several lines, and the first ends in the '.' that marks the
        // break.
        QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
        QVERIFY2(lines.first().endsWith('.'), qPrintable(lines.join('|')));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("footers.pdf");
        reports::writePdf(pl, pdf);
        const QString words = pdftext::words(pdf);
        // An empty word list is taken to mean pdftotext is missing, so the case is skipped rather
        // than failed.
        if (words.isEmpty())
            QSKIP("pdftotext is not installed");
        // The footer must stand as one word between a blank and a line end, so its broken lines
        // come out of the PDF as one figure.
        QVERIFY2(words.contains(' ' + footer + '\n'), qPrintable(words));
    }

    // The first row's figure, drawn smaller, on the baseline of the row's date.
    static const QRegularExpression date("^31-12-(20)?04$");
    // Items are scanned in page order. The first text matching 31-12-04 or 31-12-2004 is the row's
    // date, and the first later item equal to the row figure is that row's amount.
    const reports::PageItem *day = nullptr, *inRow = nullptr;
    for (const reports::PageItem &it : pl.pages[0].items) {
        if (!day && date.match(it.text).hasMatch())
            day = &it;
        else if (day && !inRow && it.text == figure)
            inRow = &it;
    }
    QVERIFY(day && inRow);
    QVERIFY(pl.fonts.value(inRow->font).size < l.font.size);
    // A baseline is the y of the first glyph of the first laid-out run. The figure's baseline must
    // lie within half a unit of the date's.
    const qreal dayBaseline = drawn::laidOut(pl, *day).runs.constFirst().positions().constFirst().y();
    const qreal figureBaseline = drawn::laidOut(pl, *inRow).runs.constFirst().positions().constFirst().y();
    QVERIFY2(qAbs(figureBaseline - dayBaseline) <= 0.5,
             qPrintable(QStringLiteral("%1 against %2").arg(figureBaseline).arg(dayBaseline)));
    // When TIRASOL_REPORT_SNAPSHOTS names a folder, the rendered page is saved there, named by
    // layout and row count.
    if (const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS"); !dir.isEmpty())
        reports::renderPage(pl, 0, 200).save(QStringLiteral("%1/%2-%3.png").arg(dir, layout).arg(rows));
}

// Rp 150,000,000,000.00 received into one account: its debit and its footer, once cut on
// their left, are drawn whole on the page the window lays out.
void TestFigureFit::largeReceiptThroughTheWindow()
{
    TestDb t;
    Database &db = t.db();
    // Three accounts with zero openings; the window prints only 1.3.31.001.
    named(db, "1.1.11.001", "Debet", "0", "Kas");
    named(db, "1.3.31.001", "Debet", "0", "Investasi");
    named(db, "4.1.11.001", "Kredit", "0", "Iuran");
    entry(db, "Kas Masuk", "KM/1", QDate(2004, 3, 1), "1.3.31.001", "4.1.11.001", "150000000000", "Penerimaan");
    // Posting through December puts the receipt inside the year's range that the window asks for.
    Posting::postUpTo(db, 2004, 12);

    reports::PageList pl;
    int prepared = 0;
    // The first callback does nothing. The second prepares the named layout through the engine,
    // keeps its pages in pl and counts the calls, so the test sees exactly what the window would
    // print.
    ui::setReportHandler([](QWidget *, const QString &, const QVariantList &) {},
                         [&](const QString &layout, const QVariantList &params) {
                             pl = reports::ReportEngine::instance().prepare(layout, params);
                             ++prepared;
                             return ui::PreparedReport{layout, params, [](QWidget *) {}};
                         });
    MessageRecorder messages;
    std::unique_ptr<QWidget> w(ui::createWindow("CetakMutasiPerAkun", nullptr));
    w->show();
    w->findChild<QDateEdit *>("DTDari")->setDate(QDate(2004, 1, 1));
    w->findChild<QDateEdit *>("DTSampai")->setDate(QDate(2004, 12, 31));
    // The number is typed key by key, as a user would type it, rather than set as text.
    QTest::keyClicks(w->findChild<QLineEdit *>("txtNomorAkun"), "1.3.31.001");
    QTest::mouseClick(w->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    // Any message means the window refused the input; the last one is shown on failure.
    QVERIFY2(messages.count() == 0, qPrintable(messages.lastText()));
    QCOMPARE(prepared, 1);
    QCOMPARE(pl.pageCount(), 1);

    // The debit, the balance and the debit footer.
    QCOMPARE(pl.find(0, "150000000000,00").size(), 3);
    // Faults are checked against the layout the window chose, which is read back from pl.layout.
    const QStringList faults = drawn::faults(pl, reports::ReportEngine::instance().layout(pl.layout));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    if (const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS"); !dir.isEmpty()) {
        reports::renderPage(pl, 0, 200).save(dir + "/large-receipt.png");
        reports::writePdf(pl, dir + "/large-receipt.pdf");
    }
}

QTEST_MAIN(TestFigureFit)
#include "tst_figurefit.moc"

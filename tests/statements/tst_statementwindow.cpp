/*
 * Tests the statement print windows and the report layouts they hand over to. Each test function
 * builds a fresh TestDb, opens a window through the registry by name, sets the dates and the one
 * or two column choice, and then clicks OK or presses a key. ReportRecorder catches what would be
 * printed and MessageRecorder catches any message box, so the tests check the layout, the title
 * parameter, the window's status and that a refused run writes nothing. The layout tests skip the
 * window: StatementRun fills the work tables, the report engine prepares pages directly, and the
 * tests read the page texts.
 */
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportWindows.h"
#include "shell/modMarvesta.h"
#include "statements/StatementFixture.h"
#include "statements/StatementRun.h"
#include "statements/StatementWindowFixture.h"
#include "statements/ui/StatementWindow.h"
#include "statements/ui/StatementWindows.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/ReportRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace sfx;

// The statement print windows and their reports.
class TestStatementWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Runs before every test function; clearing the fixed system settings keeps a setting made in
    // one test from reaching the next.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void atRest_data();
    void atRest();
    void options();
    void keys();
    void handOver_data();
    void handOver();
    void refusalLeavesTablesAlone_data();
    void refusalLeavesTablesAlone();
    void lineBeyondRangeNamedAsPrinted_data();
    void lineBeyondRangeNamedAsPrinted();
    void printedFigures();
    void layoutsRender();
    void screenshots();
};

namespace {

using namespace swx;

} // namespace

void TestStatementWindow::initTestCase()
{
    isolateTestEnvironment();
    registerStatementWindows();
    // This kind is registered here by hand so that open() can find it by name. The lambda holds a
    // reference to the object that CetakPerubahanAktivaBersih() returns, so that object must
    // outlive every window opened through the registry.
    const StatementWindowKind &perubahan = StatementWindowKind::CetakPerubahanAktivaBersih();
    ui::registerWindow(perubahan.name,
                       [&perubahan](QWidget *parent) { return new StatementWindow(perubahan, parent); });
}

// One row per window: its registered name, the expected window title and the tooltip of the
// two-column option.
void TestStatementWindow::atRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("neraca") << "CetakNeraca"
                            << "Mencetak Neraca"
                            << "Menampilkan Laporan Neraca dengan format dua kolom (dua tanggal laporan)";
    QTest::newRow("aktiva bersih") << "CetakAktivaBersih"
                                   << "Mencetak Laporan Aktiva Bersih"
                                   << "Menampilkan Laporan Aktiva Bersih dengan format dua kolom (dua tanggal laporan)";
}

// A freshly opened window: one column chosen, the comparison picker disabled, both pickers on the
// preset day for the active year, status Ready and OK as the default button.
void TestStatementWindow::atRest()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    TestDb t;
    // The active year must be set before open(), because the window takes its preset date from it;
    // the two picker checks below compare against the same preset.
    setActiveYear("2004");
    std::unique_ptr<StatementWindow> w(open(name));
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(), QString("Per Tanggal (yang lalu)"));
    QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QString("Per Tanggal (berjalan)"));
    QCOMPARE(child<QGroupBox>(w.get(), "Frame3")->title(), QString("Jenis Laporan"));
    QCOMPARE(child<QRadioButton>(w.get(), "optDua")->toolTip(), tooltip);
    QVERIFY(child<QRadioButton>(w.get(), "optSatu")->isChecked());
    QVERIFY(!child<QDateEdit>(w.get(), "DTLalu")->isEnabled());
    const QDate preset = modMarvesta::tanggalAwalan("2004");
    QCOMPARE(child<QDateEdit>(w.get(), "DTBerjalan")->date(), preset);
    QCOMPARE(child<QDateEdit>(w.get(), "DTLalu")->date(), preset);
    QCOMPARE(child<QLabel>(w.get(), "lblStatus")->text(), QString("Ready"));
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isDefault());
}

// Switching to two columns enables the comparison picker. Switching back disables it again but
// keeps the date chosen there, 31 March 2004, instead of resetting it.
void TestStatementWindow::options()
{
    TestDb t;
    std::unique_ptr<StatementWindow> w(open("CetakNeraca"));
    auto *lalu = child<QDateEdit>(w.get(), "DTLalu");
    child<QRadioButton>(w.get(), "optDua")->click();
    QVERIFY(lalu->isEnabled());
    lalu->setDate(QDate(2004, 3, 31));
    child<QRadioButton>(w.get(), "optSatu")->click();
    QVERIFY(!lalu->isEnabled());
    QCOMPARE(lalu->date(), QDate(2004, 3, 31));
}

// Enter in a field runs the report; Esc does nothing.
void TestStatementWindow::keys()
{
    TestDb t;
    book2004(t.db());
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open("CetakNeraca"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // One column is chosen, so only the current date of 31 December 2004 reaches the title.
    setDates(w.get(), QDate(2004, 12, 31), QDate(2004, 6, 30), false);
    // Esc is sent to the window itself; the window must still be visible afterwards.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    auto *berjalan = child<QDateEdit>(w.get(), "DTBerjalan");
    berjalan->setFocus();
    // Return in the date field runs the same path as OK: exactly one print of the one-column
    // layout, with the title as the last parameter map, and no message box.
    QTest::keyClick(berjalan, Qt::Key_Return);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, QString("rptNeracaSatuKolom"));
    QCOMPARE(reports.printed.last().params.last().toMap().value("title").toString(), QString("Per 31 December 2004"));
    QCOMPARE(child<QLabel>(w.get(), "lblStatus")->text(), QString("Proses perhitungan selesai"));
    // After the run the progress bar stays at 10, and both buttons are enabled again for another
    // run.
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->value(), 10);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdCancel")->isEnabled());
}

// Two windows by two column choices. Two columns switch to the *2003 layouts, and the title joins
// both dates with "dan"; for example, "Per 31 December 2004 dan 30 June 2004".
void TestStatementWindow::handOver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("two");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::newRow("neraca, one column") << "CetakNeraca" << false << "rptNeracaSatuKolom"
                                        << "Per 31 December 2004";
    QTest::newRow("neraca, two columns") << "CetakNeraca" << true << "rptNeraca2003"
                                         << "Per 31 December 2004 dan 30 June 2004";
    QTest::newRow("aktiva bersih, one column") << "CetakAktivaBersih" << false << "rptAktivaBersihSatuKolom"
                                               << "Per 31 December 2004";
    QTest::newRow("aktiva bersih, two columns") << "CetakAktivaBersih" << true << "rptAktivaBersih2003"
                                                << "Per 31 December 2004 dan 30 June 2004";
}

void TestStatementWindow::handOver()
{
    QFETCH(QString, name);
    QFETCH(bool, two);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    TestDb t;
    book2004(t.db());
    ReportRecorder reports;
    MessageRecorder messages;
    // Odd starting values make any write visible: only CetakNeraca overwrites them with the chosen
    // dates, while CetakAktivaBersih leaves 2001-01-01 and 2001-01-02 in place.
    modMarvesta::state().gTanggalBerjalan = "2001-01-01";
    modMarvesta::state().gTanggalLalu = "2001-01-02";
    std::unique_ptr<StatementWindow> w(open(name));
    setDates(w.get(), QDate(2004, 12, 31), QDate(2004, 6, 30), two);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, layout);
    QCOMPARE(reports.printed.last().params.last().toMap().value("title").toString(), title);
    const bool programWide = name == QLatin1String("CetakNeraca");
    // The comparison date goes over from the disabled picker too.
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, QString(programWide ? "2004-12-31" : "2001-01-01"));
    QCOMPARE(modMarvesta::state().gTanggalLalu, QString(programWide ? "2004-06-30" : "2001-01-02"));
    // The window's own accessors give both dates in yyyy-MM-dd form for either window and either
    // column choice.
    QCOMPARE(w->tanggalBerjalan(), QString("2004-12-31"));
    QCOMPARE(w->tanggalLalu(), QString("2004-06-30"));
}

// Three refusals, each with its message and the picker that should get the focus. The first has
// the current date not after the comparison date (29 June against 30 June). The second compares a
// 2003 date with a 2002 one, and the focus goes to DTLalu. The third picks a 2006 date, for which
// the message says there is no balance table.
void TestStatementWindow::refusalLeavesTablesAlone_data()
{
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("date order") << QDate(2004, 6, 29) << QDate(2004, 6, 30)
                                << "Tanggal berjalan harus setelah tanggal yang lalu"
                                << "DTBerjalan";
    QTest::newRow("2003 layout") << QDate(2003, 1, 1) << QDate(2002, 12, 31)
                                 << "Laporan Neraca mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya"
                                 << "DTLalu";
    QTest::newRow("2006") << QDate(2006, 1, 31) << QDate(2005, 12, 31)
                          << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Neraca tidak dapat dibuat"
                          << "DTBerjalan";
}

void TestStatementWindow::refusalLeavesTablesAlone()
{
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    TestDb t;
    Database &db = t.db();
    book2004(db);
    // A finished two-column run fills the work tables first, so any write made by the refused run
    // shows up as a difference from before.
    StatementRun::twoColumns(db, StatementRun::neraca(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    // The rows of the three work tables and of TANGGALPENJELASAN, joined into one list;
    // NERACASALDO is ordered by account number so that two reads of unchanged data compare equal.
    const auto state = [&] {
        return queryRows(db, "SELECT * FROM LAPORANNERACA") + queryRows(db, "SELECT * FROM LAPORANNERACALALU") +
               queryRows(db, "SELECT * FROM NERACASALDO ORDER BY nomorakun") +
               queryRows(db, "SELECT * FROM TANGGALPENJELASAN");
    };
    const QStringList before = state();
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open("CetakNeraca"));
    // The window must be shown and exposed; otherwise QApplication::focusWidget() could not report
    // which picker got the focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    setDates(w.get(), berjalan, lalu, true);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(reports.printed.size(), 0);
    QCOMPARE(state(), before);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdCancel")->isEnabled());
    // A refused run must also restore the cursor, leaving no override cursor behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The messages name the column with Indonesian month names (Desember, Juni), while the report
// titles use English ones. All three texts end with the shared tail, which says that nothing was
// changed.
void TestStatementWindow::lineBeyondRangeNamedAsPrinted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<QString>("text");
    const QString tail =
        QStringLiteral(" melebihi batas nilai uang yang dapat disimpan\n\nTidak ada data yang diubah.");
    QTest::newRow("neraca, one column")
        << "CetakNeraca" << false
        << "Laporan Neraca tidak dapat dibuat:\nBaris \"Kas & Bank\" pada kolom 31 Desember 2004" + tail;
    QTest::newRow("neraca, two columns: the comparison first")
        << "CetakNeraca" << true
        << "Laporan Neraca tidak dapat dibuat:\nBaris \"Kas & Bank\" pada kolom 30 Juni 2004" + tail;
    // The one column is computed in the comparison's table; the user asked for the one column.
    QTest::newRow("perubahan aktiva, one column")
        << "CetakPerubahanAktivaBersih" << false
        << "Laporan Perubahan Aktiva Bersih tidak dapat dibuat:\nBaris \"AKTIVA BERSIH AWAL PERIODE\" pada kolom 31 "
           "Desember 2004" +
               tail;
}

// A line beyond the money range is named as the printed statement labels it, in the column
// the user asked for, not by the work table behind it.
void TestStatementWindow::lineBeyondRangeNamedAsPrinted()
{
    QFETCH(QString, window);
    QFETCH(bool, twoColumns);
    QFETCH(QString, text);
    TestDb t;
    Database &db = t.db();
    // Two thirds of the largest amount, three times: no order of summing fits.
    for (const char *nomor : {"1.3.31.001", "1.3.31.002", "1.3.31.003"})
        account(db, nomor, "Debet", "600000000000000");
    account(db, "2.1.11.001", "Kredit", "1");
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(window));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    setDates(w.get(), QDate(2004, 12, 31), QDate(2004, 6, 30), twoColumns);
    // The snapshot is taken after the dates are set and just before the click, so it reflects only
    // what the run itself might write, in every table of the database.
    const QStringList before = dbSnapshot(db);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(reports.printed.size(), 0);
    QCOMPARE(dbSnapshot(db), before);
}

// The two-column balance sheet as printed: negatives in parentheses, blank plain lines.
void TestStatementWindow::printedFigures()
{
    // Prepares the two-column balance sheet directly from the work tables, without opening a
    // window.
    TestDb t;
    Database &db = t.db();
    book2004(db);
    StatementRun::twoColumns(db, StatementRun::neraca(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    // Every row's depositooncall becomes -1234567.40. This is expected to print as (1,234,567),
    // with parentheses for the sign and the .40 dropped to whole units.
    db.exec("UPDATE LAPORANNERACA SET depositooncall = ?", {Sql::money(m("-1234567.40"))});
    auto &engine = reports::ReportEngine::instance();
    // The title is the only parameter passed; the column dates checked below must come from the
    // layout and the tables.
    const reports::PageList pages =
        engine.prepare("rptNeraca2003", {QVariantMap{{"title", "Per 31 December 2004 dan 30 June 2004"}}});
    const QStringList all = texts(pages);
    QVERIFY(all.contains("Per 31 December 2004 dan 30 June 2004"));
    QVERIFY(all.contains("(1,234,567)"));
    QCOMPARE(all.count("(80)"), 2);
    QCOMPARE(all.count("1,630"), 2); // total assets and total liabilities, current column
    QCOMPARE(all.count("1,580"), 2);
    // Column headings print their dates in day-month-year form with the full English month name.
    QVERIFY(all.contains("31-December-2004"));
    QVERIFY(all.contains("30-June-2004"));
    QVERIFY(!all.contains("150")); // the running result is not printed
    // "Sertifikat Deposito" has no account: nothing beside its caption.
    const auto caption = pages.find(0, "Sertifikat Deposito");
    QCOMPARE(caption.size(), 1);
    // Every text item on page 0 at the same top as the caption, other than the caption itself,
    // must be empty. A line with no account therefore prints blanks, not zero.
    for (const reports::PageItem &item : pages.pages[0].items)
        if (item.kind == reports::PageItem::Text && item.rect.top() == caption[0]->rect.top() &&
            item.text != "Sertifikat Deposito")
            QVERIFY2(item.text.isEmpty(), qPrintable(item.text));
}

// Both work tables are filled, and then each of the four layouts is prepared with no parameters.
// Each must fit on one page, contain its listed texts and write a PDF of more than 1000 bytes.
// When TIRASOL_SCREENSHOTS names a directory, page 0 is also saved there as a PNG at 96 dpi.
void TestStatementWindow::layoutsRender()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    StatementRun::twoColumns(db, StatementRun::neraca(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    StatementRun::twoColumns(db, StatementRun::aktivaBersih(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    // The PDFs go into a temporary directory, which is removed when it goes out of scope, so they
    // are checked only for size.
    QTemporaryDir dir;
    struct Expect
    {
        const char *layout;
        QStringList present;
    };
    const QList<Expect> expected{
        {"rptNeraca2003",
         {"N E R A C A", "TOTAL KEWAJIBAN", "1,630", "1,580", "Total Kewajiaban di Luar Kewajiban Aktuaria Lain"}},
        {"rptNeracaSatuKolom", {"N E R A C A", "TOTAL AKTIVA", "1,630", "31-December-2004"}},
        {"rptAktivaBersih2003", {"LAPORAN AKTIVA BERSIH", "AKTIVA BERSIH", "1,550", "1,500", "30 June 2004"}},
        {"rptAktivaBersihSatuKolom", {"LAPORAN AKTIVA BERSIH", "AKTIVA TERSEDIA", "1,630", "31 December 2004"}},
    };
    for (const Expect &e : expected) {
        const reports::PageList pages = reports::ReportEngine::instance().prepare(e.layout, {});
        QCOMPARE(pages.pageCount(), 1);
        const QStringList all = texts(pages);
        for (const QString &p : e.present)
            QVERIFY2(all.contains(p), qPrintable(QString("%1: %2").arg(e.layout, p)));
        const QString pdf = dir.filePath(QString::fromLatin1(e.layout) + ".pdf");
        reports::writePdf(pages, pdf);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // An empty or unset variable skips the PNGs, so the test needs no writable directory by
        // default.
        const QString shots = qEnvironmentVariable("TIRASOL_SCREENSHOTS");
        if (!shots.isEmpty())
            QVERIFY(
                reports::renderPage(pages, 0, 96).save(QDir(shots).filePath(QString::fromLatin1(e.layout) + ".png")));
    }
    // One column prints no comparison figures.
    QVERIFY(!texts(reports::ReportEngine::instance().prepare("rptAktivaBersihSatuKolom", {})).contains("1,500"));
}

// Two columns are chosen before the capture, so the saved picture shows the comparison picker
// enabled.
void TestStatementWindow::screenshots()
{
    TestDb t;
    std::unique_ptr<StatementWindow> w(open("CetakNeraca"));
    child<QRadioButton>(w.get(), "optDua")->click();
    saveScreenshot(*w, "CetakNeraca.png");
}

QTEST_MAIN(TestStatementWindow)
#include "tst_statementwindow.moc"

/*
 * Drives the cash-flow print window registered as "CetakArusKas" through its public controls and
 * checks what it prints, which messages it raises and which shared dates it writes. initTestCase
 * registers a factory so open() can build the window by name. init resets the shared date globals
 * to the sentinel "untouched" before each test function and data row, so a test can tell whether a
 * run wrote them. Each run builds a fresh TestDb, seeds it with books(), sets the dates through
 * setDates and clicks cmdOK, while ReportRecorder and MessageRecorder capture the printed reports
 * and message boxes. reports() bypasses the window and prepares each layout directly inside a
 * two-column statement run.
 */
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "shell/modMarvesta.h"
#include "statements/ArusKasFixture.h"
#include "statements/StatementRun.h"
#include "statements/StatementWindowFixture.h"
#include "statements/ui/StatementWindow.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/ReportRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace akfx;

// The cash-flow print window: its runs from OK, the hand-over of its dates, the refusals,
// the look-up run no control calls, and the three reports.
class TestArusKasWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void atRest();
    void runs_data();
    void runs();
    void refusals_data();
    void refusals();
    void lookUpVariant();
    void reports_data();
    void reports();
};

namespace {

using namespace swx;

// 2004: cash 1,000 and bank 100 at the start; interest, an investment, operating costs,
// late-payment interest and equipment in the first quarter. 2002: balances only, one of
// them negative, and the stored closing before the comparison column.
void books(Database &db)
{
    // The two 2002 accounts give the pre-2003 layout one positive and one negative balance, which
    // reports() expects to find as "20,00" and "(1234,50)".
    firstQuarter(db);
    account(db, "3.1.12.001", "Kredit", "20", "", 2002, false);
    account(db, "3.1.85.001", "Kredit", "-1234.50", "", 2002, false);
    // This 5000 closing dated 2002-06-30 is the figure the pre-2003 report row expects as
    // "5000,00".
    db.exec("INSERT INTO LAPORANARUSKASLALULALU (tanggal, kasakhirperiode) VALUES (?, ?)",
            {"2002-06-30", Sql::money(m("5000"))});
}

} // namespace

void TestArusKasWindow::initTestCase()
{
    isolateTestEnvironment();
    // The lambda captures a pointer to the kind, not a copy, so the object CetakArusKas() returns
    // must outlive every window the factory builds.
    const StatementWindowKind *k = &StatementWindowKind::CetakArusKas();
    ui::registerWindow(k->name, [k](QWidget *parent) { return new StatementWindow(*k, parent); });
}

void TestArusKasWindow::init()
{
    // QtTest calls init before every test function and every data row, so each run starts from the
    // same settings and sentinels.
    SystemSettings::setFixed(std::nullopt);
    // The sentinel lets runs() and refusals() tell a run that handed dates on from one that left
    // the globals alone.
    modMarvesta::state().gTanggalBerjalan = QStringLiteral("untouched");
    modMarvesta::state().gTanggalLalu = QStringLiteral("untouched");
}

void TestArusKasWindow::atRest()
{
    TestDb t;
    setActiveYear("2004");
    // open() builds the window through the factory registered in initTestCase; the unique_ptr
    // deletes it when the test ends.
    std::unique_ptr<StatementWindow> w(open(QStringLiteral("CetakArusKas")));
    QCOMPARE(w->windowTitle(), QString("Mencetak Laporan Arus Kas"));
    QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(), QString("Per Tanggal (yang lalu)"));
    QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QString("Per Tanggal (berjalan)"));
    QCOMPARE(child<QRadioButton>(w.get(), "optSatu")->toolTip(),
             QString("Menampilkan Laporan Arus Kas dengan format satu kolom (satu tanggal laporan)"));
    QCOMPARE(child<QRadioButton>(w.get(), "optDua")->toolTip(),
             QString("Menampilkan Laporan Arus Kas dengan format dua kolom (dua tanggal laporan)"));
    // Picking two columns first means the screenshot shows the two-column state.
    child<QRadioButton>(w.get(), "optDua")->click();
    saveScreenshot(*w, "CetakArusKas.png");
}

void TestArusKasWindow::runs_data()
{
    QTest::addColumn<bool>("two");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("handedOn"); // gTanggalBerjalan, gTanggalLalu after the run
    QTest::addColumn<QDate>("laluAfter");      // DTLalu after the run
    // One-column rows leave both globals at "untouched" and end with DTLalu holding the berjalan
    // date (31 January 2004 here). Their expected title has two spaces after "s/d".
    QTest::newRow("one column") << false << QDate(2004, 1, 31) << QDate(2003, 12, 31) << "rptArusKasSatuKolom"
                                << "Periode yang berakhir s/d  31 January 2004" << QStringList{"untouched", "untouched"}
                                << QDate(2004, 1, 31);
    // Two-column rows write both dates as ISO text and keep DTLalu at the lalu date. The layout
    // follows the year: 2004 uses rptArusKas2003 and 2002 uses rptArusKas, while one column uses
    // rptArusKasSatuKolom in both years.
    QTest::newRow("two columns") << true << QDate(2004, 3, 31) << QDate(2004, 1, 31) << "rptArusKas2003"
                                 << "Periode yang berakhir s/d 31 March 2004 dan s/d 31 January 2004"
                                 << QStringList{"2004-03-31", "2004-01-31"} << QDate(2004, 1, 31);
    QTest::newRow("two columns, 2002") << true << QDate(2002, 12, 31) << QDate(2002, 6, 30) << "rptArusKas"
                                       << "Periode yang berakhir s/d 31 December 2002 dan s/d 30 June 2002"
                                       << QStringList{"2002-12-31", "2002-06-30"} << QDate(2002, 6, 30);
    QTest::newRow("one column, 2002") << false << QDate(2002, 12, 31) << QDate(2002, 6, 30) << "rptArusKasSatuKolom"
                                      << "Periode yang berakhir s/d  31 December 2002"
                                      << QStringList{"untouched", "untouched"} << QDate(2002, 12, 31);
}

void TestArusKasWindow::runs()
{
    QFETCH(bool, two);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QStringList, handedOn);
    QFETCH(QDate, laluAfter);
    TestDb t;
    books(t.db());
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(QStringLiteral("CetakArusKas")));
    // setDates fills both date edits and chooses one or two columns from the last argument.
    setDates(w.get(), berjalan, lalu, two);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, layout);
    // The title is read from the last parameter map handed to the printed report.
    QCOMPARE(reports.printed.last().params.last().toMap().value("title").toString(), title);
    QCOMPARE(QStringList({modMarvesta::state().gTanggalBerjalan, modMarvesta::state().gTanggalLalu}), handedOn);
    // tanggalBerjalan() holds the berjalan date as SQL text in every row, whatever the column
    // count.
    QCOMPARE(w->tanggalBerjalan(), Dates::toSql(berjalan));
    QCOMPARE(child<QDateEdit>(w.get(), "DTLalu")->date(), laluAfter);
    // After a successful run the progress bar reads 10 and cmdOK is enabled, so the window can run
    // again.
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->value(), 10);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
}

void TestArusKasWindow::refusals_data()
{
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // A berjalan date one day before lalu is refused, and focus goes to DTBerjalan.
    QTest::newRow("date order") << QDate(2004, 3, 30) << QDate(2004, 3, 31)
                                << "Tanggal berjalan harus setelah tanggal yang lalu"
                                << "Tanggal Laporan"
                                << "DTBerjalan";
    // A berjalan date in 2003 compared with one in 2002 is refused, and focus goes to DTLalu.
    QTest::newRow("2003 layout") << QDate(2003, 1, 1) << QDate(2002, 12, 31)
                                 << "Laporan Arus Kas mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya"
                                 << "Tahun Laporan"
                                 << "DTLalu";
    // A 2006 berjalan date is refused because that year has no balance table, and focus goes to
    // DTBerjalan.
    QTest::newRow("2006") << QDate(2006, 1, 31) << QDate(2005, 12, 31)
                          << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Arus Kas tidak dapat dibuat"
                          << "Tahun Laporan"
                          << "DTBerjalan";
}

// A refusal writes nothing and hands no date on.
void TestArusKasWindow::refusals()
{
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDb t;
    Database &db = t.db();
    books(db);
    // A completed two-column run fills the statement tables first, so the snapshot compares tables
    // that hold rows, not empty ones.
    StatementRun::twoColumns(db, StatementRun::arusKas(), QDate(2004, 3, 31), QDate(2004, 1, 31));
    // Lists every row of each table a run writes, ordered by the first two columns so two
    // snapshots can be compared row for row.
    const auto state = [&] {
        QStringList out;
        for (const char *table :
             {"LAPORANARUSKAS", "LAPORANARUSKASLALU", "SALDOARUSKAS", "SALDOARUSKASLALU", "ARUSBANKDANKASMASUK",
              "ARUSBANKDANKASKELUARLALU", "POSTINGBANKDANKASMASUK", "SALDOAWAL2004"})
            out << queryRows(db, QString("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
        return out;
    };
    const QStringList before = state();
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(QStringLiteral("CetakArusKas")));
    // The window must be shown and exposed before QApplication::focusWidget can report where the
    // refusal put focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Each refusal is tried with two columns.
    setDates(w.get(), berjalan, lalu, true);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().title, title);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(reports.printed.size(), 0);
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, QString("untouched"));
    QCOMPARE(state(), before);
}

// The look-up run that no control calls: the 2003 report of the same figures, no dates
// handed on.
void TestArusKasWindow::lookUpVariant()
{
    TestDb t;
    Database &db = t.db();
    books(db);
    ReportRecorder reports;
    std::unique_ptr<StatementWindow> w(open(QStringLiteral("CetakArusKas")));
    setDates(w.get(), QDate(2004, 3, 31), QDate(2004, 1, 31), true);
    child<QPushButton>(w.get(), "cmdOK")->click();
    // Rows the OK run wrote, to compare with what the look-up run leaves behind.
    const QStringList replayed =
        queryRows(db, "SELECT * FROM LAPORANARUSKAS") + queryRows(db, "SELECT * FROM LAPORANARUSKASLALU");
    // The OK run wrote this global, so it is reset here; the check below then sees only what
    // CetakDuaKolomCariSaldo does.
    modMarvesta::state().gTanggalBerjalan = QStringLiteral("untouched");
    // No control triggers this run, so the test calls it directly; it adds a second printed
    // report.
    w->CetakDuaKolomCariSaldo();
    QCOMPARE(reports.printed.size(), 2);
    QCOMPARE(reports.printed.last().layout, QString("rptArusKas2003"));
    // The look-up run leaves both statement tables with exactly the rows the OK run wrote.
    QCOMPARE(queryRows(db, "SELECT * FROM LAPORANARUSKAS") + queryRows(db, "SELECT * FROM LAPORANARUSKASLALU"),
             replayed);
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, QString("untouched"));
}

// The reports of the books as printed; saved as pictures on request.
void TestArusKasWindow::reports_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The 2003 layout prints figures with comma thousands separators and parentheses for
    // negatives. The two absent texts appear only in the pre-2003 row.
    QTest::newRow("2003 layout") << "rptArusKas2003"
                                 << QStringList{"LAPORAN ARUS KAS",
                                                "ARUS KAS DARI AKTIVITAS INVESTASI",
                                                "Penerimaan Pengalhan Dana dari DP Lain",
                                                "31 March 2004",
                                                "31 January 2004",
                                                "200",
                                                "(50)",
                                                "(30)",
                                                "(70)",
                                                "(90)",
                                                "1,250",
                                                "1,160",
                                                "1,100"}
                                 << QStringList{"(dalam rupiah)", "Pelepasan Deposito On Call"};
    // The pre-2003 layout writes decimals with a comma, so -1234.50 reads "(1234,50)", and its
    // dates are in Indonesian month names.
    QTest::newRow("before 2003") << "rptArusKas"
                                 << QStringList{"LAPORAN ARUS KAS",
                                                "(dalam rupiah)",
                                                "Pelepasan Deposito On Call",
                                                "31 Desember 2002",
                                                "30 Juni 2002",
                                                "(1234,50)",
                                                "20,00",
                                                "5000,00"}
                                 << QStringList{"Penerimaan Iuran Normal Peserta"};
    // One column shows only the March figures; the January date and its 1,100 must not appear.
    QTest::newRow("one column") << "rptArusKasSatuKolom"
                                << QStringList{"LAPORAN ARUS KAS", "31 March 2004", "(90)", "1,160", "1,250"}
                                << QStringList{"31 January 2004", "1,100"};
}

void TestArusKasWindow::reports()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TestDb t;
    Database &db = t.db();
    books(db);
    // Only the pre-2003 layout is run on the 2002 dates; the other two use 31 March and 31 January
    // 2004.
    const bool early = layout == "rptArusKas";
    const QDate berjalan = early ? QDate(2002, 12, 31) : QDate(2004, 3, 31);
    const QDate lalu = early ? QDate(2002, 6, 30) : QDate(2004, 1, 31);
    // Built as the two-column title that runs() expects, and passed to the one-column layout too.
    const QString title =
        "Periode yang berakhir s/d " + Dates::reportDate(berjalan) + " dan s/d " + Dates::reportDate(lalu);
    reports::PageList pages;
    // The layout is prepared from within the callback the run takes, not after twoColumns returns.
    StatementRun::twoColumns(db, StatementRun::arusKas(), berjalan, lalu, {}, [&] {
        pages = reports::ReportEngine::instance().prepare(layout, {QVariantMap{{"title", title}}});
    });
    // Each layout must fit the books onto exactly one page.
    QCOMPARE(pages.pageCount(), 1);
    const QStringList all = texts(pages);
    QVERIFY(all.contains(title));
    for (const QString &p : present)
        QVERIFY2(all.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!all.contains(a), qPrintable(a));
    exportsAndSnapshots(pages, layout);
}

// The Q_OBJECT class is declared in this .cpp, so the moc output included after this line is
// needed for its slots.
QTEST_MAIN(TestArusKasWindow)
#include "tst_aruskaswindow.moc"

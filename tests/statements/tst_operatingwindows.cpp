/*
 * Drives the two print windows for the results and changes statements through StatementWindow
 * factories registered once per test case. The tests check captions and controls at rest, and that
 * OK runs the statement, prints one report with the expected layout and title and fills the
 * progress bar. Invalid date choices must be refused with a critical message, focus on the
 * offending date and no change to any table. The prepared report pages must hold the expected
 * figures. books() supplies a 2004 ledger for both statements and a 2002 ledger with a stored
 * opening for the pre-2003 layout.
 */
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "shell/modMarvesta.h"
#include "statements/OperatingFixture.h"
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
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ofx;

// The results and changes print windows, their runs from OK and their reports.
class TestOperatingWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Clears any fixed system setting before every test function, so one test's setting cannot
    // carry into the next.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void atRest_data();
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

// A 2004 book for both statements, and a 2002 book for the earlier layout.
void books(Database &db)
{
    account(db, "1.1.11.001", "Debet", "1000");
    account(db, "1.2.11.001", "Debet", "500");
    account(db, "2.3.11.001", "Kredit", "100");
    for (const char *n : {"3.1.11.001", "3.1.17.001", "5.1.15.001", "2.2.11.020"})
        account(db, n, "Kredit", "");
    for (const char *n : {"4.1.11.001", "4.2.13.004", "5.2.11.001", "5.3.11.001"})
        account(db, n, "Debet", "");
    // Sums to zero: 1280 - 1000 - 300 + 20.
    posted(db, "Kas Masuk", "KM/01/2004/0001", QDate(2004, 3, 1),
           {{"1.1.11.001", 1280}, {"3.1.11.001", -1000}, {"2.2.11.020", -300}, {"5.2.11.001", 20}});
    // 455 - 500 - 100 + 100 + 15 - 60 + 30 + 60 = 0. With March this gives total investment income
    // 1,500 + 100 = 1,600 at 31 December and 1,000 at 30 June. Net assets 1.1 + 1.2 - 2.3 come to
    // 2,280 + 500 - 100 = 2,680 on 30 June and 2,735 + 560 - 100 = 3,195 on 31 December.
    posted(db, "Kas Masuk", "KM/01/2004/0002", QDate(2004, 9, 1),
           {{"1.1.11.001", 455}, {"3.1.11.001", -500}, {"3.1.17.001", -100}, {"4.1.11.001", 100},
            {"4.2.13.004", 15}, {"5.1.15.001", -60}, {"5.3.11.001", 30}, {"1.2.11.001", 60}});
    // A separate 2002 ledger for the pre-2003 layout: 500 received in February, 200 paid out in
    // August.
    account(db, "1.1.11.001", "Debet", "2000", "", 2002, false);
    account(db, "3.1.11.001", "Kredit", "", "", 2002, false);
    account(db, "4.1.11.001", "Debet", "", "", 2002, false);
    posted(db, "Kas Masuk", "KM/01/2002/0001", QDate(2002, 2, 1), {{"1.1.11.001", 500}, {"3.1.11.001", -500}});
    posted(db, "Kas Keluar", "KK/01/2002/0001", QDate(2002, 8, 1), {{"4.1.11.001", 200}, {"1.1.11.001", -200}});
    // The stored 2001 closing of 2,000 is where the pre-2003 layout starts. The report shows
    // 2000,00 + 500,00 - 200,00 = 2300,00.
    db.exec("INSERT INTO PERUBAHANAKTIVABERSIHLALULALU (tanggal, aktivabersihakhirtahun) VALUES (?, ?)",
            {"2001-12-31", Sql::money(m("2000"))});
}

} // namespace

void TestOperatingWindows::initTestCase()
{
    isolateTestEnvironment();
    // The factory captures the kind by pointer, so each kind returned by these functions must
    // outlive its registry entry.
    for (const StatementWindowKind *k : {&StatementWindowKind::CetakPerhitunganHasilUsaha(),
                                         &StatementWindowKind::CetakPerubahanAktivaBersih()})
        ui::registerWindow(k->name, [k](QWidget *parent) { return new StatementWindow(*k, parent); });
}

void TestOperatingWindows::atRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame1");
    QTest::addColumn<QString>("frame2");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("results") << "CetakPerhitunganHasilUsaha" << "Mencetak Laporan Perhitungan Hasil Usaha"
                             << "Per Tanggal (yang lalu)" << "Per Tanggal (berjalan)"
                             << "Menampilkan Laporan Perhitungan Hasil Usaha dengan format satu kolom (satu tanggal "
                                "laporan)";
    QTest::newRow("changes") << "CetakPerubahanAktivaBersih" << "Mencetak Laporan Perubahan Aktiva Bersih"
                             << "Periode s/d" << "Periode s/d"
                             << "Menampilkan Laporan Perubahan Aktiva Bersih dengan format satu kolom (satu tanggal "
                                "laporan)";
}

void TestOperatingWindows::atRest()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, frame1);
    QFETCH(QString, frame2);
    QFETCH(QString, tooltip);
    TestDb t;
    setActiveYear("2004");
    std::unique_ptr<StatementWindow> w(open(name));
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(), frame1);
    QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), frame2);
    QCOMPARE(child<QRadioButton>(w.get(), "optSatu")->toolTip(), tooltip);
    // The screenshot is taken with the two-column option selected.
    child<QRadioButton>(w.get(), "optDua")->click();
    saveScreenshot(*w, name + ".png");
}

void TestOperatingWindows::runs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("two");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("steps");
    // steps is the progress maximum the run must reach: 10 for each one-column run and for the
    // two-column results, 17 for a two-column changes run in either layout.
    QTest::newRow("results, two") << "CetakPerhitunganHasilUsaha" << true << QDate(2004, 12, 31) << QDate(2004, 6, 30)
                                  << "rptHasilUsaha2003"
                                  << "Periode yang berakhir s/d 31 December 2004 dan s/d 30 June 2004" << 10;
    QTest::newRow("results, one") << "CetakPerhitunganHasilUsaha" << false << QDate(2004, 12, 31) << QDate()
                                  << "rptHasilUsahaSatuKolom" << "Periode yang berakhir s/d 31 December 2004" << 10;
    QTest::newRow("changes, two") << "CetakPerubahanAktivaBersih" << true << QDate(2004, 12, 31) << QDate(2004, 6, 30)
                                  << "rptPerubahanAktivaBersih2003"
                                  << "Periode yang berakhir s/d 31 December 2004 dan s/d 30 June 2004" << 17;
    // 2002 dates select the pre-2003 layout, whose title starts with Tahun instead of Periode.
    QTest::newRow("changes, 2002") << "CetakPerubahanAktivaBersih" << true << QDate(2002, 12, 31) << QDate(2002, 6, 30)
                                   << "rptPerubahanAktivaBersih"
                                   << "Tahun yang berakhir s/d 31 December 2002 dan s/d 30 June 2002" << 17;
    QTest::newRow("changes, one") << "CetakPerubahanAktivaBersih" << false << QDate(2004, 12, 31) << QDate()
                                  << "rptPerubahanAktivaBersihSatuKolom"
                                  << "Periode yang berakhir s/d 31 December 2004" << 10;
}

void TestOperatingWindows::runs()
{
    QFETCH(QString, name);
    QFETCH(bool, two);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(int, steps);
    TestDb t;
    books(t.db());
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(name));
    // A one-column run has no comparison date, so the comparison control is filled with the
    // current date.
    setDates(w.get(), berjalan, lalu.isValid() ? lalu : berjalan, two);
    // The checks follow the click directly, so the run and the print must finish inside it.
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed.last().layout, layout);
    QCOMPARE(reports.printed.last().params.last().toMap().value("title").toString(), title);
    // The run also stores the current date in the shared modMarvesta state as SQL date text.
    QCOMPARE(modMarvesta::state().gTanggalBerjalan, Dates::toSql(berjalan));
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->maximum(), steps);
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->value(), steps);
    // OK is enabled again once the run is over.
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
}

void TestOperatingWindows::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("berjalan");
    QTest::addColumn<QDate>("lalu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // Three refusals for each window, each with its message text, dialog title and the control
    // that must get focus.
    for (const char *n : {"CetakPerhitunganHasilUsaha", "CetakPerubahanAktivaBersih"}) {
        const QString statement = QString(n) == "CetakPerubahanAktivaBersih" ? "Laporan Perubahan Aktiva Bersih"
                                                                             : "Laporan Perhitungan Hasil Usaha";
        // The current date lies a day before the comparison date.
        QTest::addRow("%s date order", n) << n << QDate(2004, 3, 30) << QDate(2004, 3, 31)
                                          << "Tanggal berjalan harus setelah tanggal yang lalu" << "Tanggal Laporan"
                                          << "DTBerjalan";
        // A 2003 current date against a 2002 comparison: the two years print with different
        // layouts (see runs_data), so focus goes to the comparison date.
        QTest::addRow("%s 2003 layout", n)
            << n << QDate(2003, 1, 1) << QDate(2002, 12, 31)
            << statement + " mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya" << "Tahun Laporan"
            << "DTLalu";
        // 2006 has no balance table, so even a valid date pair is refused, with focus on the
        // current date.
        QTest::addRow("%s 2006", n) << n << QDate(2006, 1, 31) << QDate(2005, 12, 31)
                                    << "Tahun 2006 tidak mempunyai tabel saldo; " + statement + " tidak dapat dibuat"
                                    << "Tahun Laporan" << "DTBerjalan";
    }
}

void TestOperatingWindows::refusals()
{
    QFETCH(QString, name);
    QFETCH(QDate, berjalan);
    QFETCH(QDate, lalu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDb t;
    Database &db = t.db();
    books(db);
    // Two complete runs first, so the tables hold rows that a refused run could disturb.
    StatementRun::twoColumns(db, StatementRun::hasilUsaha(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    StatementRun::twoColumns(db, StatementRun::perubahanAktivaBersih(), QDate(2004, 12, 31), QDate(2004, 6, 30));
    const auto state = [&] {
        QStringList out;
        for (const char *table : {"LAPORANHASILUSAHA", "LAPORANHASILUSAHALALU", "SALDOHASILUSAHA", "TANGGALHASILUSAHA",
                                  "PERUBAHANAKTIVABERSIH", "PERUBAHANAKTIVABERSIHLALU", "SALDOPERUBAHANAKTIVA",
                                  "SALDOPERUBAHANAKTIVALALU", "MUTASIPERUBAHANAKTIVA", "SALDOAWAL2004"})
            out << queryRows(db, QString("SELECT * FROM %1 ORDER BY 1").arg(table));
        return out;
    };
    const QStringList before = state();
    ReportRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<StatementWindow> w(open(name));
    // The window is shown and exposed so that a focus widget exists for the focus check.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    setDates(w.get(), berjalan, lalu, true);
    child<QPushButton>(w.get(), "cmdOK")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().title, title);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(reports.printed.size(), 0);
    // The refused run writes nothing: every listed table matches its earlier snapshot.
    QCOMPARE(state(), before);
}

// The look-up run that no control calls shows the 2003 report of the same figures.
void TestOperatingWindows::lookUpVariant()
{
    TestDb t;
    Database &db = t.db();
    books(db);
    ReportRecorder reports;
    std::unique_ptr<StatementWindow> w(open("CetakPerubahanAktivaBersih"));
    setDates(w.get(), QDate(2004, 12, 31), QDate(2004, 6, 30), true);
    child<QPushButton>(w.get(), "cmdOK")->click();
    const QStringList replayed = queryRows(db, "SELECT * FROM PERUBAHANAKTIVABERSIH") +
                                 queryRows(db, "SELECT * FROM PERUBAHANAKTIVABERSIHLALU");
    // Called directly after the OK run, it prints a second report with the 2003 layout and leaves
    // both tables as the OK run wrote them.
    w->CetakDuaKolomCariSaldo();
    QCOMPARE(reports.printed.size(), 2);
    QCOMPARE(reports.printed.last().layout, QString("rptPerubahanAktivaBersih2003"));
    QCOMPARE(queryRows(db, "SELECT * FROM PERUBAHANAKTIVABERSIH") +
                 queryRows(db, "SELECT * FROM PERUBAHANAKTIVABERSIHLALU"),
             replayed);
}

// The three two-column reports of the books as printed; saved as pictures on request.
void TestOperatingWindows::reports_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("results") << "rptHasilUsaha2003"
                             << QStringList{"PERHITUNGAN HASIL USAHA", "(dalam rupiah)", "Totsl Pendapatan Investasi",
                                            "1,600", "1,000", "(20)", "31 Desember 2004", "30 Juni 2004",
                                            "HASIL USAHA SESUDAH PAJAK", "1,495", "980"}
                             << QStringList{};
    // 1,400 is the opening net assets, 2,680 the 30 June closing and 3,195 the 31 December
    // closing.
    QTest::newRow("changes") << "rptPerubahanAktivaBersih2003"
                             << QStringList{"LAPORAN PERUBAHAN AKTIVA BERSIH", "Iuran Normal Pemberi Kerja",
                                            "AKTIVA BERSIH AKHIR PERIODE", "3,195", "2,680", "1,400"}
                             << QStringList{"Jumlah Iuran"};
    // A one-column layout prints the current column only, so the comparison figure and date stay
    // off the page.
    QTest::newRow("results, one column") << "rptHasilUsahaSatuKolom"
                                         << QStringList{"PERHITUNGAN HASIL USAHA", "1,495", "31 Desember 2004"}
                                         << QStringList{"980", "30 Juni 2004"};
    // The current column opens at the comparison closing, 2,680. The opening 1,400 and the March
    // increase 1,280 belong to the comparison column and must not appear.
    QTest::newRow("changes, one column") << "rptPerubahanAktivaBersihSatuKolom"
                                         << QStringList{"AKTIVA BERSIH AWAL PERIODE", "3,195", "2,680"}
                                         << QStringList{"1,400", "1,280"};
    // The pre-2003 layout prints with two decimals after a comma: opening 2000,00, additions
    // 500,00, deductions (200,00), closing 2300,00.
    QTest::newRow("changes before 2003") << "rptPerubahanAktivaBersih"
                                         << QStringList{"Mutasi", "AKTIVA BERSIH AWAL TAHUN", "500,00", "(200,00)",
                                                        "2300,00", "2000,00"}
                                         << QStringList{};
}

void TestOperatingWindows::reports()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TestDb t;
    Database &db = t.db();
    books(db);
    // Only the pre-2003 layout uses the 2002 dates and the Tahun title, matching runs_data.
    const bool early = layout == "rptPerubahanAktivaBersih";
    const QDate berjalan = early ? QDate(2002, 12, 31) : QDate(2004, 12, 31);
    const QDate lalu = early ? QDate(2002, 6, 30) : QDate(2004, 6, 30);
    const StatementRun::Kind &k =
        layout.startsWith("rptHasil") ? StatementRun::hasilUsaha() : StatementRun::perubahanAktivaBersih();
    const QString title = QString(early ? "Tahun" : "Periode") + " yang berakhir s/d " +
                          Dates::reportDate(berjalan) + " dan s/d " + Dates::reportDate(lalu);
    reports::PageList pages;
    // The last argument is called during the run, inside its transaction as
    // TestPerubahanAktiva::progressAndLocks checks, so the pages are built from the tables the run
    // has just written.
    StatementRun::twoColumns(db, k, berjalan, lalu, {},
                             [&] { pages = reports::ReportEngine::instance().prepare(layout, {QVariantMap{{"title", title}}}); });
    // Each of these layouts must fit the ledger's figures on one page.
    QCOMPARE(pages.pageCount(), 1);
    const QStringList all = texts(pages);
    QVERIFY(all.contains(title));
    for (const QString &p : present)
        QVERIFY2(all.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!all.contains(a), qPrintable(a));
    exportsAndSnapshots(pages, layout);
}

QTEST_MAIN(TestOperatingWindows)
#include "tst_operatingwindows.moc"

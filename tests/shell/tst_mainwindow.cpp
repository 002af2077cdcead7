/*
 * Tests the shell's main window with Qt Test: start-up and close bookkeeping against a test
 * database, the status panels, the menu and dashboard contents, and how each menu item or
 * dashboard icon reaches a window that was registered by name. Tests register plain QDialog
 * factories through ui::registerWindow, so they can see which target was built and under which
 * parent. ModalInterceptor records each dialog opened modally by name, and MessageRecorder records
 * message boxes. initTestCase swaps the program's exit for a counter, init resets that counter and
 * the shared modMarvesta state, and cleanup empties the window registry, so every test starts from
 * the same registry and state.
 */
#include "shell/modMarvesta.h"
#include "shell/ui/DashboardIcon.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"
#include "shell/ui/Loading.h"
#include "shell/ui/LockKeys.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/Startup.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

// The main window: start-up rows, menus, dashboard and the dispatch of every item.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadWritesNoRowCloseWritesOne();
    void statusPanelsFollowTheUser();
    void keluarOpensTheLogOffDialog();
    void unreachableDatabaseEndsCleanly();
    void missingDataSourceSaysDatabaseFailed();
    void menusAreComplete();
    void dashboardIsComplete();
    void dispatch_data();
    void dispatch();
    void iconClicks();
    void unregisteredTargetSaysSo();
    void modelessWindowIsOneWindow();
    void splashOpensTheSignInAt50thTick();
    void pleaseWaitKeys();
    void twoRoadsInARow();
    void escEndsTheWaitAndOtherRequestsAreIgnored();

private:
    // Last code passed to the exit handler; -1 means the handler has not run since init.
    int m_exitCode = -1;
    // Number of times the exit handler ran; tests compare it with 0 or 1 to tell whether a path
    // ended the program.
    int m_exits = 0;
    // Gives every menu target a factory that returns an empty QDialog named after the target, so
    // any dispatch finds something to open.
    void registerFakes();
};

namespace {
// Walks the menu tree depth-first and collects each non-empty target in menu order; items without
// a target are skipped, but their children are still walked.
QStringList allTargets()
{
    QStringList out;
    // A lambda cannot call itself by name, so it is stored in a std::function captured by
    // reference to allow the recursion.
    std::function<void(const QList<MainMenu::Item> &)> walk = [&](const QList<MainMenu::Item> &items) {
        for (const auto &i : items) {
            if (!i.target.isEmpty())
                out << i.target;
            walk(i.children);
        }
    };
    for (const auto &m : MainMenu::menus())
        walk(m.items);
    return out;
}
// Closes the test's connection and saves an "Akuntansi" source no one can open.
void pointAtUnreachableDatabase()
{
    // Closing first forces the code under test to open a new connection from the saved source
    // instead of reusing the test database's.
    Database::closeAll();
    DataSource bad;
    bad.name = "Akuntansi";
    bad.driver = Dialect::Sqlite;
    // No folder can be created under /proc, so SQLite cannot create the file and opening the
    // source fails.
    bad.file = "/proc/no/such/folder/akuntansi.sqlite";
    // The tests that use this remove the saved "Akuntansi" entry with QSettings().remove
    // afterwards, so it does not reach later tests.
    bad.save();
}

} // namespace

void TestMainWindow::initTestCase()
{
    isolateTestEnvironment();
    // With no please-wait delay, the wait ends by itself at once; tests that raise it to 60000 put
    // it back to 0 before they return.
    ui::timing().pleaseWaitMs = 0;
    // A one-millisecond tick keeps any running splash timer fast; the splash test stops the timer
    // and ticks by hand.
    ui::timing().splashTickMs = 1;
    // Closing the window or a failed start-up then records its code here instead of ending the
    // test process.
    FrmMain::setExitHandler([this](int code) {
        m_exitCode = code;
        ++m_exits;
    });
}

void TestMainWindow::init()
{
    m_exits = 0;
    m_exitCode = -1;
    // Clears the shared state, such as gUserID set by statusPanelsFollowTheUser, so it cannot leak
    // into the next test.
    modMarvesta::resetState();
}

void TestMainWindow::cleanup()
{
    // Factories capture locals by reference (created, login, doneAtLoad), so they must leave the
    // registry before those locals go out of scope.
    ui::clearWindows();
}

void TestMainWindow::registerFakes()
{
    for (const QString &name : allTargets()) {
        // The factory parents the dialog to the window that asks for it, so the main window's
        // findChild can find it by name later.
        ui::registerWindow(name, [name](QWidget *parent) {
            auto *d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        });
    }
}

void TestMainWindow::loadWritesNoRowCloseWritesOne()
{
    TestDb t;
    MessageRecorder rec;
    FrmMain w;
    QVERIFY(w.load());
    // The sign-in writes the LOGININFO row, not the main window.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    // Panel 2 holds the user name, which is blank because init cleared the state.
    QCOMPARE(w.panel(2)->text(), QString());
    // Panel 6 holds the date, which is filled at load whatever the user.
    QVERIFY(!w.panel(6)->text().isEmpty());
    QCOMPARE(w.panel(1)->text(), QString("Ready"));
    w.close();
    // Closing records exactly one LOGOUTINFO row, calls the exit handler once, and shows no
    // message on the way.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 1);
    QCOMPARE(m_exits, 1);
    QCOMPARE(rec.count(), 0);
}

void TestMainWindow::statusPanelsFollowTheUser()
{
    TestDb t;
    // The fixed clock pins the date, so panel 6 can be compared with an exact string.
    FixedClock clock(QDate(2004, 3, 5));
    modMarvesta::state().gUserID = "budi";
    FrmMain w;
    QVERIFY(w.load());
    // The user id is shown upper-cased: "budi" becomes "BUDI".
    QCOMPARE(w.panel(2)->text(), QString("BUDI"));
    QCOMPARE(w.panel(6)->text(), QString("05 March 2004"));
    // Every activation shows the signed-in user again; the date stays that of the start.
    modMarvesta::state().gUserID = "sari";
    // A second clock set one day later shows that activation does not refresh panel 6.
    FixedClock later(QDate(2004, 3, 6));
    QEvent activate(QEvent::WindowActivate);
    // The event is sent straight to the window, so no real window manager is needed to activate
    // it.
    QCoreApplication::sendEvent(&w, &activate);
    QCOMPARE(w.panel(2)->text(), QString("SARI"));
    QCOMPARE(w.panel(6)->text(), QString("05 March 2004"));
}

void TestMainWindow::keluarOpensTheLogOffDialog()
{
    TestDb t;
    registerFakes();
    ModalInterceptor modal;
    FrmMain w;
    QVERIFY(w.load());
    // Only frmExit is registered as a fake here, so a modal open named "frmExit" comes from this
    // trigger.
    w.action("mnuExit")->trigger();
    // The log-off dialog decides; "&Keluar" itself neither ends nor records anything.
    QCOMPARE(modal.opened, QStringList{"frmExit"});
    QCOMPARE(m_exits, 0);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 0);
}

void TestMainWindow::unreachableDatabaseEndsCleanly()
{
    pointAtUnreachableDatabase();
    MessageRecorder rec;
    // A failed connection returns no window and calls the exit handler exactly once with code 1.
    QVERIFY(FrmMain::openMainWindow() == nullptr);
    QCOMPARE(m_exits, 1);
    QCOMPARE(m_exitCode, 1);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The single Critical message names both the source and its path, so the user can tell which
    // setting failed.
    QVERIFY(rec.last().text.contains("Akuntansi"));
    QVERIFY(rec.last().text.contains("/proc/no/such/folder"));
    QSettings().remove("Akuntansi");
}

void TestMainWindow::missingDataSourceSaysDatabaseFailed()
{
    pointAtUnreachableDatabase();
    MessageRecorder rec;
    // Reaches the connection step directly, without the main window, to check the message wording
    // and title on their own.
    QVERIFY(!Startup::BukaKoneksi());
    QCOMPARE(rec.count(), 1);
    // The words of the start, then why.
    QVERIFY(rec.last().text.startsWith("Unable to locate server, please contact your System Administrator or Check your "
                                       "DSN (Data Source Name)\n\n"));
    QVERIFY(rec.last().text.contains("/proc/no/such/folder"));
    QCOMPARE(rec.last().title, QString("Database Failed"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QSettings().remove("Akuntansi");
}

void TestMainWindow::menusAreComplete()
{
    FrmMain w;
    // Top-level actions in menu-bar order; the comparison checks their order as well as their
    // captions.
    const QList<QAction *> top = w.menuBar()->actions();
    QStringList captions;
    for (QAction *a : top)
        captions << a->text();
    QCOMPARE(captions, (QStringList{"&Master", "&Transaksi", "&Voucher Transaksi", "B&uku Besar", "&Laporan",
                                    "&Utilitas", "&Help"}));
    // Separators become "-", so the comparisons check where separators sit as well as the
    // captions.
    const auto itemsOf = [&w](const char *menu) {
        QStringList out;
        for (QAction *a : w.action(menu)->menu()->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    };
    QCOMPARE(itemsOf("mnuMaster"), (QStringList{"Nomor &Akun Buku Besar", "-", "&Kelompok Nomor Akun", "-", "&Saldo",
                                                "-", "Se&tup Sistem", "-", "&Keluar"}));
    // Submenu counts include separators, because itemsOf keeps them as "-" entries.
    QCOMPARE(itemsOf("mnuSaldo").size(), 15);
    QCOMPARE(itemsOf("mnuSaldo").first(), QString("Akhir Tahun 2000"));
    QCOMPARE(itemsOf("mnuSaldo").last(), QString("Awal Tahun 2005"));
    QCOMPARE(itemsOf("mnuTransaksi").size(), 13);
    QCOMPARE(itemsOf("mnuBukti").size(), 8);
    QCOMPARE(itemsOf("mnuBukuBesar").size(), 5);
    QCOMPARE(itemsOf("mnuLaporan").size(), 11);
    QCOMPARE(itemsOf("mnuUtilitas").size(), 15);
    QCOMPARE(itemsOf("mnuHelp"), (QStringList{"Help Contents", "-", "About..."}));
    QCOMPARE(w.action("s47")->isSeparator(), true);
    // Every action under the window, submenu items included, must be enabled, not checkable and
    // without a shortcut.
    for (QAction *a : w.findChildren<QAction *>()) {
        QVERIFY(a->isEnabled());
        QVERIFY(!a->isCheckable());
        QVERIFY(a->shortcut().isEmpty());
    }
}

void TestMainWindow::dashboardIsComplete()
{
    FrmMain w;
    QTabWidget *tabs = w.dashboard();
    QCOMPARE(tabs->objectName(), QString("PanelTab"));
    QCOMPARE(tabs->count(), 6);
    QCOMPARE(tabs->tabText(2), QString("  Voucher  Transaksi"));
    QCOMPARE(tabs->currentIndex(), 0);
    // Every DashboardIcon on all six tabs, 49 in all.
    QCOMPARE(w.findChildren<DashboardIcon *>().size(), 13 + 8 + 6 + 4 + 7 + 11);
    auto *icon = w.findChild<DashboardIcon *>("imSaldoAkhir2003");
    QCOMPARE(icon->toolTip(), QString("Saldo Akhir Tahun 2003"));
    // The label's caption carries a leading space that the icon's tool tip does not.
    QCOMPARE(w.findChild<QLabel *>("lblSaldoAkhir2003")->text(), QString(" Saldo Akhir Tahun 2003"));
    QCOMPARE(w.findChild<DashboardIcon *>("imImporVoucher")->toolTip(), QString("Impor Voucher dari Jurnal Transaksi"));
    const QStringList tips{"Status ", "Nama User", "Caps Lock Status", "NUM Status", "Waktu Sekarang",
                           "Tanggal Sekarang"};
    // Panels are numbered from 1, so panel i takes tips[i - 1].
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(w.panel(i)->toolTip(), tips[i - 1]);
    // Without an X11 display the lock states cannot be read: the captions stand as they are.
    QVERIFY(!LockKeys::forDisplay());
    QCOMPARE(w.panel(3)->text(), QString("CAPS"));
    QCOMPARE(w.panel(4)->text(), QString("NUM"));
    // The CAPS and NUM panels stay enabled even though no lock state can be read.
    QVERIFY(w.panel(3)->isEnabled() && w.panel(4)->isEnabled());
}

void TestMainWindow::dispatch_data()
{
    // Every menu item and every icon: the target, the action (W please-wait road,
    // M modal, S status text + modal, L modeless, E end, "-" nothing) and the text
    // that status panel 1 shows afterwards for W and S.
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    // text defaults to empty, which dispatch reads as "the panel shows Ready".
    const auto row = [](const char *name, const QStringList &sources, const QString &target, const QString &action,
                        const QString &text = QString()) {
        QTest::newRow(name) << sources << target << action << text;
    };
    row("chart", {"mnuKodeAkun", "imNomorAkun"}, "frmNomorAkun", "W", "Daftar Nomor Akun Buku Besar");
    row("groups", {"mnuKelompokAkun", "imKelompokAkun"}, "KelompokNomorAkun", "W", "Kelompok Akun Buku Besar");
    // Closing balances run 2000 to 2004 and opening balances 2001 to 2005: y = 2000 adds only
    // "closing 2000", y = 2005 adds only "opening 2005", ten rows in all.
    for (int y = 2000; y <= 2005; ++y) {
        const QString year = QString::number(y);
        if (y < 2005)
            QTest::addRow("closing %d", y)
                << QStringList{"Akhir" + year, "imSaldoAkhir" + year} << "SaldoAkhir" + year << "W"
                << "Saldo Akhir Tahun " + year;
        if (y > 2000)
            QTest::addRow("opening %d", y)
                << QStringList{"Awal" + year, "imSaldoAwal" + year} << "SaldoAwal" + year << "W"
                << "Saldo Awal Tahun " + year;
    }
    row("set-up", {"mnuSetupSistem", "imSetupSistem"}, "SetupSistem", "W", "Setup Sistem");
    row("cash receipts", {"mnuKasmasuk", "imKasMasuk"}, "KasMasuk", "W", "Jurnal Kas Masuk");
    row("cash payments", {"mnuKasKeluar", "imKasKeluar"}, "KasKeluar", "W", "Jurnal Kas Keluar");
    row("bank receipts", {"mnuBankMasuk", "imBankMasuk"}, "BankMasuk", "W", "Jurnal Bank Masuk");
    row("bank payments", {"mnuBankKeluar", "imBankKeluar"}, "BankKeluar", "W", "Jurnal Bank Keluar");
    row("memorial", {"mnuJurnalUmum", "imJurnalUmum"}, "frmJurnalMemorial", "W", "Jurnal Memorial");
    row("adjusting", {"mnuJurnalPenyesuaian", "imPenyesuaian"}, "JurnalPenyesuaian", "W", "Jurnal Penyesuaian");
    // S rows set the status text but open their window with no please-wait, so the factory marks
    // them ":M".
    row("posting", {"mnuPosting", "imPosting"}, "frmPosting", "S", "Proses posting transaksi...");
    row("access", {"mnuAccess", "imAccessControl"}, "AccessControl", "S", "Acces Control");
    row("import", {"mnuImportTransaksi", "imImportTransaksi"}, "ImportTransaksi", "M");
    row("voucher KM", {"mnuBuktiKasMasuk", "imVoucherKasMasuk"}, "CetakVoucherKasMasuk", "M");
    row("voucher KK", {"mnuBuktiKasKeluar", "imVoucherKasKeluar"}, "CetakVoucherKasKeluar", "M");
    row("voucher BM", {"mnuBuktiBankMasuk", "imVoucherBankMasuk"}, "CetakVoucherBankMasuk", "M");
    row("voucher BK", {"mnuBuktiBankKeluar", "imVoucherBankKeluar"}, "CetakVoucherBankKeluar", "M");
    row("voucher memorial", {"mnuVoucher", "imVoucherMemorial"}, "CetakVoucherMemorial", "M");
    row("voucher import", {"mnuImporVoucher", "imImporVoucher"}, "ImporVoucher", "M");
    row("trial balance", {"mnuNeracaSaldo", "imNeracaSaldo"}, "CetakNeracaSaldo", "M");
    row("worksheet", {"mnuNeracaLajur", "imNeracaLajur"}, "CetakNeracaLajur", "M");
    row("ledger", {"mnuMutasi", "imMutasiBukuBesar"}, "CetakMutasi", "M");
    row("ledger per account", {"mnuMutasiPerAkun", "imMutasiNomorAkun"}, "CetakMutasiPerAkun", "M");
    row("net assets", {"mnuAktivaBersih", "imAktivaBersih"}, "CetakAktivaBersih", "M");
    row("net assets changes", {"mnuPerubahanAktiva", "imPerubahanAktiva"}, "CetakPerubahanAktivaBersih", "M");
    row("balance sheet", {"mnuNeraca", "imNeraca"}, "CetakNeraca", "M");
    row("balance sheet notes", {"mnuPenjelasanNeraca", "imPenjelasanNeraca"}, "CetakPenjelasanNeraca", "M");
    row("results", {"mnuPerhitunganSHU", "imHasilUsaha"}, "CetakPerhitunganHasilUsaha", "M");
    row("results notes", {"mnuPenjelasanHasilUsaha", "imPenjelasanHasilUsaha"}, "CetakPenjelasanHasilUsaha", "M");
    row("cash flow", {"mnuAursKas", "imArusKas"}, "CetakArusKas", "M");
    row("password", {"mnuChangePassword", "imUbahPassword"}, "frmChangePassword", "M");
    row("audit", {"mnuAudit", "imAuditTrail"}, "AuditTrail", "M");
    row("maintenance", {"mnuMaintenance", "imDatabase"}, "DatabaseMaintenance", "M");
    row("period closing", {"mnuTutupPeriode", "imTutupPeriode"}, "frmTutupPeriode", "M");
    row("conversion", {"mnuKonversi", "imKonversi"}, "KonversiSaldoAwal", "M");
    row("unposting", {"mnuUnposting", "imUnposting"}, "frmUnposting", "M");
    row("reload", {"mnuLoadDatabase", "imLoadDatabase"}, "frmLoadDatabase", "M");
    row("delete journals", {"mnuHapusTransaksi", "imHapusTransaksi"}, "HapusTransaksi", "M");
    row("delete vouchers", {"mnuHapusVoucher", "imHapusVoucher"}, "HapusVoucher", "M");
    // About is only in the menu; there is no dashboard icon to run.
    row("about", {"mnuAbout"}, "frmAbout", "M");
    row("calculator", {"mnuCalc", "imCalculator"}, "Calculator", "L");
    // "&Keluar" opens the log-off dialog modally and does not end anything, so it is an M row.
    row("exit", {"mnuExit"}, "frmExit", "M");
    // Help Contents has no target, so nothing is built, nothing opens and the panel stays "Ready".
    row("help contents", {"mnuContentens"}, QString(), "-");
}

// Each source of a row is run against a fresh window, registry and interceptor, so a menu item and
// its icon are checked on their own.
void TestMainWindow::dispatch()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, target);
    QFETCH(QString, action);
    QFETCH(QString, text);
    // created is local to this pass and the factories capture it by reference, so they are
    // registered again on every pass.
    for (const QString &source : sources) {
        QStringList created;
        for (const QString &name : allTargets()) {
            // The suffix records the ownership at build time: ":no owner" if the parent is not the
            // main window, ":W" if a Loading window was its child, otherwise ":M".
            ui::registerWindow(name, [name, &created](QWidget *parent) {
                // Owned by the main window; ":W" when the please-wait window stood meanwhile.
                created << name + (parent != FrmMain::instance()    ? ":no owner"
                                   : parent->findChild<Loading *>() ? ":W"
                                                                    : ":M");
                auto *d = new QDialog(parent);
                d->setObjectName(name);
                return d;
            });
        }
        ModalInterceptor modal;
        // Reset for each source, because the second source of a row reuses the test object.
        m_exits = 0;
        FrmMain w;
        // Icon names start with "im" and are run through runIcon, not by a mouse click; every
        // other source is a menu action.
        if (source.startsWith("im"))
            w.runIcon(source);
        else
            w.action(source)->trigger();
        const bool opens = action != "E" && action != "-";
        // For example, the "chart" row expects {"frmNomorAkun:W"} and "import" expects
        // {"ImportTransaksi:M"}; L rows also expect ":M", because the modeless window is built
        // with no wait.
        QCOMPARE(created, opens ? QStringList{target + (action == "W" ? ":W" : ":M")} : QStringList());
        // A modeless window is shown, not run modally, so L rows record no modal open.
        QCOMPARE(modal.opened, (opens && action != "L") ? QStringList{target} : QStringList());
        QCOMPARE(m_exits, action == "E" ? 1 : 0);
        QCOMPARE(w.panel(1)->text(), text.isEmpty() ? QString("Ready") : text);
        if (action == "L") {
            auto *calc = w.findChild<QDialog *>(target);
            QVERIFY(calc && calc->isVisible() && !calc->isModal());
        }
        // Whatever the road, once dispatch returns no wait is running and no Loading window is
        // left under the main window.
        QVERIFY(!Loading::isWaiting());
        QVERIFY(w.findChildren<Loading *>().isEmpty());
    }
}

void TestMainWindow::iconClicks()
{
    registerFakes();
    ModalInterceptor modal;
    FrmMain w;
    // A single click is enough to open Bank Keluar.
    QTest::mouseClick(w.findChild<DashboardIcon *>("imBankKeluar"), Qt::LeftButton);
    QCOMPARE(modal.opened, QStringList{"BankKeluar"});
    QTest::mouseClick(w.findChild<DashboardIcon *>("imBankMasuk"), Qt::LeftButton);
    // A single click on Bank Masuk opens nothing; the double click below is what opens it.
    QCOMPARE(modal.opened.size(), 1);
    QTest::mouseDClick(w.findChild<DashboardIcon *>("imBankMasuk"), Qt::LeftButton);
    QCOMPARE(modal.opened.last(), QString("BankMasuk"));
    // A double click on it is still one click.
    auto *bankKeluar = w.findChild<DashboardIcon *>("imBankKeluar");
    QTest::mouseClick(bankKeluar, Qt::LeftButton);
    QTest::mouseDClick(bankKeluar, Qt::LeftButton);
    QTest::mouseRelease(bankKeluar, Qt::LeftButton);
    // The click opened the third entry; the double click and release that follow add nothing.
    QCOMPARE(modal.opened, (QStringList{"BankKeluar", "BankMasuk", "BankKeluar"}));
    // "Help Contents" has no handler.
    w.action("mnuContentens")->trigger();
    QCOMPARE(modal.opened.size(), 3);
}

void TestMainWindow::unregisteredTargetSaysSo()
{
    // No fakes are registered here, because cleanup emptied the registry, so every target is
    // unknown.
    MessageRecorder rec;
    ModalInterceptor modal;
    FrmMain w;
    w.action("mnuNeracaLajur")->trigger();
    w.action("mnuKasKeluar")->trigger();
    QCOMPARE(modal.opened.size(), 0);
    // One Information message per request, the first naming "Neraca Lajur"; the please-wait road
    // of Kas Keluar also ends in a message, not a window.
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.messages[0].icon, ui::Icon::Information);
    QVERIFY(rec.messages[0].text.contains("Neraca Lajur"));
    // An unknown target leaves the status panel at "Ready", even for a W item.
    QCOMPARE(w.panel(1)->text(), QString("Ready"));
}

void TestMainWindow::modelessWindowIsOneWindow()
{
    int created = 0;
    ui::registerWindow("Calculator", [&created](QWidget *parent) {
        ++created;
        auto *d = new QDialog(parent);
        d->setObjectName("Calculator");
        return d;
    });
    ModalInterceptor modal;
    FrmMain w;
    w.action("mnuCalc")->trigger();
    w.runIcon("imCalculator");
    // The menu item and the icon share one window: the second request does not call the factory
    // again.
    QCOMPARE(created, 1);
    QCOMPARE(modal.opened.size(), 0);
    auto *calc = w.findChild<QDialog *>("Calculator");
    QVERIFY(calc && calc->isVisible());
    calc->close();
}

void TestMainWindow::splashOpensTheSignInAt50thTick()
{
    TestDb t;
    // The sign-in is a stub here: the splash opens whatever is registered under its name.
    QPointer<QDialog> login;
    ui::registerWindow("frmLogin", [&login](QWidget *parent) {
        login = new QDialog(parent);
        login->setObjectName("frmLogin");
        return login.data();
    });
    FrmSplash splash;
    // With the timer stopped, the test drives each tick by hand and reads the lamps between ticks.
    splash.timer()->stop();
    // Before any tick, lamp 0 is the lit one.
    QCOMPARE(splash.lampColour(0), FrmSplash::litColour());
    QList<int> lit;
    // Each of the 48 ticks leaves exactly one lamp lit.
    for (int i = 0; i < 48; ++i) {
        splash.tick();
        lit << splash.lampIndex();
        int litCount = 0;
        for (int l = 0; l < FrmSplash::LampCount; ++l)
            litCount += splash.lampColour(l) == FrmSplash::litColour();
        QCOMPARE(litCount, 1);
    }
    // The lit lamp runs up to index 8 and turns back; the slice below shows it turning again at 0.
    QCOMPARE(lit.mid(0, 10), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6}));
    QCOMPARE(lit.mid(13, 4), (QList<int>{2, 1, 0, 1}));
    // After 48 calls the counter reads 49, so the 50th count comes on the next tick.
    QCOMPARE(splash.tickCount(), 49);
    QVERIFY(!login);
    splash.tick();
    QCOMPARE(splash.tickCount(), 50);
    QVERIFY(login);
    QVERIFY(login->isVisible());
    // The sign-in is built without a parent, as a top-level window.
    QVERIFY(!login->parent());
    // No road around the sign-in: no main window, no LOGININFO row.
    QVERIFY(FrmMain::instance() == nullptr);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    // The splash gave the dialog no parent, so the test deletes it itself; QPointer clears if it
    // goes first.
    delete login;
}

void TestMainWindow::pleaseWaitKeys()
{
    // A 60-second delay keeps the wait from ending by itself, so only keys can end it.
    ui::timing().pleaseWaitMs = 60000;
    Loading w;
    w.setStatus("Jurnal Kas Masuk");
    QVERIFY(!w.Selesai());
    // Any key other than Esc empties the status text but neither ends the wait nor hides the
    // window.
    QTest::keyClick(&w, Qt::Key_A);
    QCOMPARE(w.status(), QString());
    QVERIFY(!w.Selesai());
    QVERIFY(w.isVisible());
    // Esc ends the wait and hides the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.Selesai());
    QVERIFY(!w.isVisible());
    ui::timing().pleaseWaitMs = 0;
}

void TestMainWindow::twoRoadsInARow()
{
    // A wait no machine sees end by itself; each one is ended by its Esc, queued
    // while the window loads behind it.
    ui::timing().pleaseWaitMs = 60000;
    registerFakes();
    QList<bool> doneAtLoad;
    int ended = 0;
    // This factory runs while the please-wait window stands; it notes whether the wait had already
    // ended and queues an Esc for that Loading.
    ui::registerWindow("KasMasuk", [&doneAtLoad, &ended](QWidget *parent) {
        auto *loading = parent->findChild<Loading *>();
        doneAtLoad << (loading && loading->Selesai());
        if (loading)
            QTimer::singleShot(0, loading, [loading, &ended] {
                QTest::keyClick(loading, Qt::Key_Escape);
                ++ended;
            });
        auto *d = new QDialog(parent);
        d->setObjectName("KasMasuk");
        return d;
    });
    QList<int> endedAtOpen;
    // Each modal open records how many Escs had been sent by then and rejects the dialog without
    // running it.
    ModalInterceptor modal([&ended, &endedAtOpen](QDialog *) {
        endedAtOpen << ended;
        return int(QDialog::Rejected);
    });
    FrmMain w;
    w.action("mnuKasmasuk")->trigger();
    w.action("mnuKasmasuk")->trigger();
    // Both windows were built while their wait was still running.
    QCOMPARE(doneAtLoad, (QList<bool>{false, false}));
    // Each window opens only once its own wait has ended.
    QCOMPARE(endedAtOpen, (QList<int>{1, 2}));
    QCOMPARE(modal.opened, (QStringList{"KasMasuk", "KasMasuk"}));
    // After both roads, no Loading window is left under the main window.
    QVERIFY(w.findChildren<Loading *>().isEmpty());
    ui::timing().pleaseWaitMs = 0;
}

void TestMainWindow::escEndsTheWaitAndOtherRequestsAreIgnored()
{
    // No machine reaches the delay: only the Esc can end this wait.
    ui::timing().pleaseWaitMs = 60000;
    registerFakes();
    ModalInterceptor modal;
    FrmMain w;
    bool sawLoading = false, endedByEsc = false;
    // Acts once the window loads behind the wait, while the wait runs.
    ui::registerWindow("KasMasuk", [&w, &sawLoading, &endedByEsc](QWidget *parent) {
        QTimer::singleShot(0, &w, [&w, &sawLoading, &endedByEsc] {
            // Three more requests come in mid-wait: a modal item, another please-wait item and the
            // modeless calculator.
            w.action("mnuNeracaSaldo")->trigger();
            w.action("mnuKasKeluar")->trigger();
            w.runIcon("imCalculator");
            auto *loading = w.findChild<Loading *>();
            sawLoading = loading && loading->isVisible() && loading->status() == "Jurnal Kas Masuk";
            if (loading) {
                QTest::keyClick(loading, Qt::Key_Escape);
                // endedByEsc holds only if the Esc both ended the wait and hid its window.
                endedByEsc = loading->Selesai() && !loading->isVisible();
            }
        });
        auto *d = new QDialog(parent);
        d->setObjectName("KasMasuk");
        return d;
    });
    w.action("mnuKasmasuk")->trigger();
    QVERIFY(sawLoading);
    QVERIFY(endedByEsc);
    // Only Kas Masuk opened; the requests made during the wait never reached their windows.
    QCOMPARE(modal.opened, QStringList{"KasMasuk"});
    // The status still reads Kas Masuk, so the Kas Keluar request did not replace it.
    QCOMPARE(w.panel(1)->text(), QString("Jurnal Kas Masuk"));
    QVERIFY(!w.findChild<QDialog *>("Calculator"));
    ui::timing().pleaseWaitMs = 0;
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "shell/modMarvesta.h"
#include "shell/ui/DashboardIcon.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"
#include "shell/ui/Loading.h"
#include "shell/ui/MainMenu.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
    void loadAndCloseWriteAuditRows();
    void keluarWritesNoLogout();
    void unreachableDatabaseEndsCleanly();
    void menusAreComplete();
    void dashboardIsComplete();
    void dispatch_data();
    void dispatch();
    void iconClicks();
    void unregisteredTargetSaysSo();
    void modelessWindowIsOneWindow();
    void splashOpensMainWindowAt49thTick();
    void pleaseWaitKeys();
    void twoRoadsInARow();

private:
    int m_exitCode = -1;
    int m_exits = 0;
    void registerFakes();
};

namespace {
QStringList allTargets()
{
    QStringList out;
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
} // namespace

void TestMainWindow::initTestCase()
{
    isolateTestEnvironment();
    ui::timing().pleaseWaitMs = 0;
    ui::timing().splashTickMs = 1;
    FrmMain::setExitHandler([this](int code) {
        m_exitCode = code;
        ++m_exits;
    });
}

void TestMainWindow::init()
{
    m_exits = 0;
    m_exitCode = -1;
    modMarvesta::resetState();
}

void TestMainWindow::cleanup()
{
    ui::clearWindows();
}

void TestMainWindow::registerFakes()
{
    for (const QString &name : allTargets()) {
        ui::registerWindow(name, [name](QWidget *parent) {
            auto *d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        });
    }
}

void TestMainWindow::loadAndCloseWriteAuditRows()
{
    TestDb t;
    MessageRecorder rec;
    FrmMain w;
    QVERIFY(w.load());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 1);
    QCOMPARE(t.db().scalar("SELECT userid FROM LOGININFO").toString(), QString());
    QCOMPARE(w.panel(2)->text(), QString());
    QVERIFY(!w.panel(6)->text().isEmpty());
    QCOMPARE(w.panel(1)->text(), QString("Ready"));
    w.close();
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 1);
    QCOMPARE(m_exits, 1);
    QCOMPARE(rec.count(), 0);
}

void TestMainWindow::keluarWritesNoLogout()
{
    TestDb t;
    FrmMain w;
    QVERIFY(w.load());
    w.action("mnuExit")->trigger();
    QCOMPARE(m_exits, 1);
    w.close();
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 0);
}

void TestMainWindow::unreachableDatabaseEndsCleanly()
{
    Database::closeAll();
    DataSource bad;
    bad.name = "Akuntansi";
    bad.driver = Dialect::Sqlite;
    bad.file = "/proc/no/such/folder/akuntansi.sqlite";
    bad.save();
    MessageRecorder rec;
    QVERIFY(FrmMain::openMainWindow() == nullptr);
    QCOMPARE(m_exits, 1);
    QCOMPARE(m_exitCode, 1);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.contains("Akuntansi"));
    QVERIFY(rec.last().text.contains("/proc/no/such/folder"));
    QSettings().remove("Akuntansi");
}

void TestMainWindow::menusAreComplete()
{
    FrmMain w;
    const QList<QAction *> top = w.menuBar()->actions();
    QStringList captions;
    for (QAction *a : top)
        captions << a->text();
    QCOMPARE(captions, (QStringList{"&Master", "&Transaksi", "&Voucher Transaksi", "B&uku Besar", "&Laporan",
                                    "&Utilitas", "&Help"}));
    const auto itemsOf = [&w](const char *menu) {
        QStringList out;
        for (QAction *a : w.action(menu)->menu()->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    };
    QCOMPARE(itemsOf("mnuMaster"), (QStringList{"Nomor &Akun Buku Besar", "-", "&Kelompok Nomor Akun", "-", "&Saldo",
                                                "-", "Se&tup Sistem", "-", "&Keluar"}));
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
    QCOMPARE(w.findChildren<DashboardIcon *>().size(), 13 + 8 + 6 + 4 + 7 + 11);
    auto *icon = w.findChild<DashboardIcon *>("imSaldoAkhir2003");
    QCOMPARE(icon->toolTip(), QString("Saldo Akhir Tahun 2003"));
    QCOMPARE(w.findChild<QLabel *>("lblSaldoAkhir2003")->text(), QString(" Saldo Akhir Tahun 2003"));
    QCOMPARE(w.findChild<DashboardIcon *>("imImporVoucher")->toolTip(), QString("Impor Voucher dari Jurnal Transaksi"));
    const QStringList tips{"Status ", "Nama User", "Caps Lock Status", "NUM Status", "Waktu Sekarang",
                           "Tanggal Sekarang"};
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(w.panel(i)->toolTip(), tips[i - 1]);
}

void TestMainWindow::dispatch_data()
{
    QTest::addColumn<QString>("source"); // menu item or icon
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("status"); // panel 1 afterwards; "Ready" when unchanged
    QTest::newRow("chart") << "mnuKodeAkun" << "frmNomorAkun" << "Daftar Nomor Akun Buku Besar";
    QTest::newRow("groups icon") << "imKelompokAkun" << "KelompokNomorAkun" << "Kelompok Akun Buku Besar";
    QTest::newRow("closing 2000") << "Akhir2000" << "SaldoAkhir2000" << "Saldo Akhir Tahun 2000";
    QTest::newRow("opening 2003 icon") << "imSaldoAwal2003" << "SaldoAwal2003" << "Saldo Awal Tahun 2003";
    QTest::newRow("set-up") << "mnuSetupSistem" << "SetupSistem" << "Setup Sistem";
    QTest::newRow("cash receipts") << "mnuKasmasuk" << "KasMasuk" << "Jurnal Kas Masuk";
    QTest::newRow("memorial icon") << "imJurnalUmum" << "frmJurnalMemorial" << "Jurnal Memorial";
    QTest::newRow("adjusting") << "mnuJurnalPenyesuaian" << "JurnalPenyesuaian" << "Jurnal Penyesuaian";
    QTest::newRow("posting") << "mnuPosting" << "frmPosting" << "Proses posting transaksi...";
    QTest::newRow("posting icon") << "imPosting" << "frmPosting" << "Proses posting transaksi...";
    QTest::newRow("access") << "imAccessControl" << "AccessControl" << "Acces Control";
    QTest::newRow("import") << "imImportTransaksi" << "ImportTransaksi" << "Ready";
    QTest::newRow("voucher chooser") << "mnuVoucher" << "CetakVoucherMemorial" << "Ready";
    QTest::newRow("voucher icon") << "imVoucherBankKeluar" << "CetakVoucherBankKeluar" << "Ready";
    QTest::newRow("trial balance") << "imNeracaSaldo" << "CetakNeracaSaldo" << "Ready";
    QTest::newRow("ledger") << "mnuMutasi" << "CetakMutasi" << "Ready";
    QTest::newRow("balance sheet icon") << "imNeraca" << "CetakNeraca" << "Ready";
    QTest::newRow("results") << "imHasilUsaha" << "CetakPerhitunganHasilUsaha" << "Ready";
    QTest::newRow("cash flow") << "mnuAursKas" << "CetakArusKas" << "Ready";
    QTest::newRow("notes") << "imPenjelasanHasilUsaha" << "CetakPenjelasanHasilUsaha" << "Ready";
    QTest::newRow("password") << "imUbahPassword" << "frmChangePassword" << "Ready";
    QTest::newRow("audit") << "mnuAudit" << "AuditTrail" << "Ready";
    QTest::newRow("maintenance") << "imDatabase" << "DatabaseMaintenance" << "Ready";
    QTest::newRow("closing") << "mnuTutupPeriode" << "frmTutupPeriode" << "Ready";
    QTest::newRow("conversion") << "imKonversi" << "KonversiSaldoAwal" << "Ready";
    QTest::newRow("unposting") << "mnuUnposting" << "frmUnposting" << "Ready";
    QTest::newRow("reload") << "imLoadDatabase" << "frmLoadDatabase" << "Ready";
    QTest::newRow("delete journals") << "imHapusTransaksi" << "HapusTransaksi" << "Ready";
    QTest::newRow("delete vouchers") << "mnuHapusVoucher" << "HapusVoucher" << "Ready";
    QTest::newRow("about") << "mnuAbout" << "frmAbout" << "Ready";
}

void TestMainWindow::dispatch()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, status);
    registerFakes();
    ModalInterceptor modal;
    FrmMain w;
    if (source.startsWith("im"))
        w.runIcon(source);
    else
        w.action(source)->trigger();
    QCOMPARE(modal.opened, QStringList{target});
    QCOMPARE(w.panel(1)->text(), status);
    QVERIFY(!Loading::isWaiting());
}

void TestMainWindow::iconClicks()
{
    registerFakes();
    ModalInterceptor modal;
    FrmMain w;
    QTest::mouseClick(w.findChild<DashboardIcon *>("imBankKeluar"), Qt::LeftButton);
    QCOMPARE(modal.opened, QStringList{"BankKeluar"});
    QTest::mouseClick(w.findChild<DashboardIcon *>("imBankMasuk"), Qt::LeftButton);
    QCOMPARE(modal.opened.size(), 1);
    QTest::mouseDClick(w.findChild<DashboardIcon *>("imBankMasuk"), Qt::LeftButton);
    QCOMPARE(modal.opened.last(), QString("BankMasuk"));
    // "Help Contents" has no handler.
    w.action("mnuContentens")->trigger();
    QCOMPARE(modal.opened.size(), 2);
}

void TestMainWindow::unregisteredTargetSaysSo()
{
    MessageRecorder rec;
    ModalInterceptor modal;
    FrmMain w;
    w.action("mnuNeracaLajur")->trigger();
    w.action("mnuKasKeluar")->trigger();
    QCOMPARE(modal.opened.size(), 0);
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.messages[0].icon, ui::Icon::Information);
    QVERIFY(rec.messages[0].text.contains("Neraca Lajur"));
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
    QCOMPARE(created, 1);
    QCOMPARE(modal.opened.size(), 0);
    auto *calc = w.findChild<QDialog *>("Calculator");
    QVERIFY(calc && calc->isVisible());
    calc->close();
}

void TestMainWindow::splashOpensMainWindowAt49thTick()
{
    TestDb t;
    FrmSplash splash;
    splash.timer()->stop();
    QCOMPARE(splash.lampColour(0), FrmSplash::litColour());
    QList<int> lit;
    for (int i = 0; i < 48; ++i) {
        splash.tick();
        lit << splash.lampIndex();
        int litCount = 0;
        for (int l = 0; l < FrmSplash::LampCount; ++l)
            litCount += splash.lampColour(l) == FrmSplash::litColour();
        QCOMPARE(litCount, 1);
    }
    QCOMPARE(lit.mid(0, 10), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6}));
    QCOMPARE(lit.mid(13, 4), (QList<int>{2, 1, 0, 1}));
    QCOMPARE(splash.tickCount(), 49);
    QVERIFY(FrmMain::instance() == nullptr);
    splash.tick();
    QCOMPARE(splash.tickCount(), 50);
    FrmMain *main = FrmMain::instance();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 1);
    const QRect tabs = main->dashboard()->geometry();
    const QRect area = main->centralWidget()->rect();
    QVERIFY(qAbs(tabs.center().x() - area.center().x()) <= 1);
    delete main;
}

void TestMainWindow::pleaseWaitKeys()
{
    ui::timing().pleaseWaitMs = 60000;
    Loading w;
    w.setStatus("Jurnal Kas Masuk");
    QVERIFY(!w.Selesai());
    QTest::keyClick(&w, Qt::Key_A);
    QCOMPARE(w.status(), QString());
    QVERIFY(!w.Selesai());
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.Selesai());
    QVERIFY(!w.isVisible());
    ui::timing().pleaseWaitMs = 0;
}

void TestMainWindow::twoRoadsInARow()
{
    ui::timing().pleaseWaitMs = 30;
    registerFakes();
    QList<bool> doneAtLoad;
    ui::registerWindow("KasMasuk", [&doneAtLoad](QWidget *parent) {
        auto *loading = parent->findChild<Loading *>();
        doneAtLoad << (loading && loading->Selesai());
        auto *d = new QDialog(parent);
        d->setObjectName("KasMasuk");
        return d;
    });
    ModalInterceptor modal;
    FrmMain w;
    QElapsedTimer timer;
    timer.start();
    w.action("mnuKasmasuk")->trigger();
    w.action("mnuKasmasuk")->trigger();
    QVERIFY(timer.elapsed() >= 60);
    QCOMPARE(doneAtLoad, (QList<bool>{false, false}));
    QCOMPARE(modal.opened, (QStringList{"KasMasuk", "KasMasuk"}));
    QVERIFY(w.findChildren<Loading *>().isEmpty());
    ui::timing().pleaseWaitMs = 0;
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

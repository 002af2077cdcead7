/*
 * Opens each accounts window from the main window, by menu item or by toolbar icon, and checks
 * that exactly one modal window of the expected name and title appears without any message. For
 * the whole class, the please-wait delay is set to zero, the exit handler is replaced, and the
 * accounts windows are registered before any case runs. Each case loads FrmMain on a fresh test
 * database, and a ModalInterceptor records the dialog's title and closes it at once by returning
 * 0.
 */
#include "AccountsTestKit.h"
#include "accounts/ui/AccountsWindows.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QtTest>

// The main window opens every window of the chart and the yearly balances.
class TestDispatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensAlongThePleaseWaitRoad_data();
    void opensAlongThePleaseWaitRoad();
};

void TestDispatch::initTestCase()
{
    isolateTestEnvironment();
    // A zero delay lets the please-wait step pass without waiting.
    ui::timing().pleaseWaitMs = 0;
    // The exit handler is replaced with an empty one, so closing the main window at the end of
    // each case runs no exit code.
    FrmMain::setExitHandler([](int) {});
    registerAccountsWindows();
}

void TestDispatch::opensAlongThePleaseWaitRoad_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("chart") << false << "mnuKodeAkun" << "frmNomorAkun" << "Daftar Nomor Akun Buku Besar";
    QTest::newRow("groups icon") << true << "imKelompokAkun" << "KelompokNomorAkun" << "Daftar Kelompok Nomor Akun";
    QTest::newRow("closing 2000") << false << "Akhir2000" << "SaldoAkhir2000" << "Saldo Akhir Tahun 2000";
    QTest::newRow("opening 2001") << false << "Awal2001" << "SaldoAwal2001" << "Saldo Awal Tahun 2001";
    QTest::newRow("closing 2003 icon") << true << "imSaldoAkhir2003" << "SaldoAkhir2003" << "Saldo Akhir Tahun 2003";
    QTest::newRow("opening 2005 icon") << true << "imSaldoAwal2005" << "SaldoAwal2005" << "Saldo Awal Tahun 2005";
    QTest::newRow("closing 2004") << false << "Akhir2004" << "SaldoAkhir2004" << "Saldo Akhir Tahun 2004";
}

void TestDispatch::opensAlongThePleaseWaitRoad()
{
    QFETCH(bool, icon);
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, title);
    TestDb t;
    MessageRecorder rec;
    FrmMain w;
    QVERIFY(w.load());
    QString shownTitle;
    ModalInterceptor modal([&shownTitle](QDialog *d) {
        shownTitle = d->windowTitle();
        return 0;
    });
    // Rows marked as icons name a toolbar image for runIcon; the others name a menu item for
    // runItem.
    if (icon)
        w.runIcon(item);
    else
        w.runItem(item);
    QCOMPARE(modal.opened, QStringList{window});
    QCOMPARE(shownTitle, title);
    QCOMPARE(rec.count(), 0);
    // Besides the window that was opened, the print and picker windows must be registered as well.
    for (const char *name : {"frmCetakNomor", "NomorAkun", "CetakKelompokAkun"})
        QVERIFY(ui::hasWindow(name));
    w.close();
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"

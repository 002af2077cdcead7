#include "app/Registry.h"
#include "db/Database.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/MainMenu.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QtTest>

// The composition root: windows of different subsystems reach each other.
class TestWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
    }
    void chartPrintsThroughTheEngine();
    void balanceEditorsPrintTheirList_data();
    void balanceEditorsPrintTheirList();
};

void TestWiring::chartPrintsThroughTheEngine()
{
    TestDb t;
    t.db().exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    MessageRecorder rec;
    std::unique_ptr<QWidget> chart(ui::createWindow("frmNomorAkun", nullptr));
    QVERIFY(chart);
    ModalInterceptor modal;
    chart->findChild<QAbstractButton *>("cmdCetak")->click();
    QCOMPARE(modal.opened, QStringList{"TabelAkun"});
    QCOMPARE(rec.count(), 0);
}

void TestWiring::balanceEditorsPrintTheirList_data()
{
    QTest::addColumn<QString>("editor");
    for (const char *e : {"SaldoAkhir2000", "SaldoAwal2001", "SaldoAkhir2002", "SaldoAwal2005"})
        QTest::newRow(e) << QString(e);
}

void TestWiring::balanceEditorsPrintTheirList()
{
    QFETCH(QString, editor);
    TestDb t;
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(editor, nullptr));
    QVERIFY(w);
    ModalInterceptor modal;
    w->findChild<QAbstractButton *>("cmdCetak")->click();
    QCOMPARE(modal.opened, QStringList{"rpt" + editor});
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"

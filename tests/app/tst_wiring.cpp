#include "accounts/BalanceEditors.h"
#include "app/Registry.h"
#include "db/Database.h"
#include "reports/ReportEngine.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/MainMenu.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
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
    void groupsPrintAllOrARange();
    void yearToolsOpenFromTheMainWindow_data();
    void yearToolsOpenFromTheMainWindow();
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
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

void TestWiring::balanceEditorsPrintTheirList()
{
    QFETCH(QString, editor);
    TestDb t;
    const QString table = BalanceEditors::byName(editor)->table;
    t.db().exec("INSERT INTO " + table + " (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(editor, nullptr));
    QVERIFY(w);
    ModalInterceptor modal;
    w->findChild<QAbstractButton *>("cmdCetak")->click();
    QCOMPARE(modal.opened, QStringList{"rpt" + editor});
    QCOMPARE(rec.count(), 0);
    // The list the engine printed is the member's own table.
    const auto *rows = reports::ReportEngine::instance().dataEnv().resultSet(editor);
    QVERIFY(rows);
    QCOMPARE(rows->rowCount(), 1);
}

void TestWiring::groupsPrintAllOrARange()
{
    TestDb t;
    for (const char *code : {"1.1", "1.2", "2.1"})
        t.db().exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES (?, 'x')", {code});
    MessageRecorder rec;
    ModalInterceptor modal;
    std::unique_ptr<QWidget> editor(ui::createWindow("KelompokNomorAkun", nullptr));
    QVERIFY(editor);
    editor->findChild<QAbstractButton *>("cmdCetak")->click();
    std::unique_ptr<QWidget> print(ui::createWindow("CetakKelompokAkun", nullptr));
    QVERIFY(print);
    print->findChild<QRadioButton *>("optKelompok")->click();
    print->findChild<QComboBox *>("cbSampai")->setCurrentIndex(1);
    print->findChild<QAbstractButton *>("cmdOK")->click();
    QCOMPARE(modal.opened, (QStringList{"KelompokAkun", "rptRangeKelompokAkun"}));
    QCOMPARE(rec.count(), 0);
    auto &env = reports::ReportEngine::instance().dataEnv();
    QCOMPARE(env.resultSet("KelompokAkun")->rowCount(), 3);
    QCOMPARE(env.resultSet("RangeKelompokAkun")->rowCount(), 2); // "1.1" to "1.2"
}

void TestWiring::yearToolsOpenFromTheMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    for (const auto &[item, window] :
         QList<QPair<const char *, const char *>>{{"mnuMaintenance", "DatabaseMaintenance"},
                                                  {"imDatabase", "DatabaseMaintenance"},
                                                  {"mnuTutupPeriode", "frmTutupPeriode"},
                                                  {"imTutupPeriode", "frmTutupPeriode"},
                                                  {"mnuKonversi", "KonversiSaldoAwal"},
                                                  {"imKonversi", "KonversiSaldoAwal"},
                                                  {"mnuLoadDatabase", "frmLoadDatabase"},
                                                  {"imLoadDatabase", "frmLoadDatabase"}})
        QTest::newRow(item) << QString(item) << QString(window);
}

void TestWiring::yearToolsOpenFromTheMainWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    TestDb t;
    MessageRecorder rec;
    FrmMain::setExitHandler([](int) {});
    FrmMain w;
    QVERIFY(w.load());
    ModalInterceptor modal;
    if (item.startsWith("im"))
        w.runIcon(item);
    else
        w.runItem(item);
    QCOMPARE(modal.opened, QStringList{window});
    QCOMPARE(rec.count(), 0);
    w.close();
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"

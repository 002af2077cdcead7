/*
 * Checks that windows of different subsystems are wired to each other: a chart window, the balance
 * editors and the account groups print through the report engine, every year tool opens from both
 * its menu item and its icon in the main window, a journal window posts through the engine, and
 * the ledger reports reach their previews. Each test seeds a fresh TestDb, opens a window, presses
 * a button and then checks which modal dialogs the ModalInterceptor saw, what the engine's data
 * environment holds or what the database now stores. A MessageRecorder in each test requires that
 * none of these paths shows a message.
 */
#include "accounts/BalanceEditors.h"
#include "app/Registry.h"
#include "db/Database.h"
#include "ledger/LedgerFixture.h"
#include "reports/ReportEngine.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/MainMenu.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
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
    void journalWindowPostsThroughTheEngine();
    void groupsPrintAllOrARange();
    void yearToolsOpenFromTheMainWindow_data();
    void yearToolsOpenFromTheMainWindow();
    void ledgerReportsPrintThroughTheEngine_data();
    void ledgerReportsPrintThroughTheEngine();
};

void TestWiring::chartPrintsThroughTheEngine()
{
    TestDb t;
    t.db().exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    MessageRecorder rec;
    // One account, so the chart has a row to print.
    std::unique_ptr<QWidget> chart(ui::createWindow("frmNomorAkun", nullptr));
    QVERIFY(chart);
    ModalInterceptor modal;
    chart->findChild<QAbstractButton *>("cmdCetak")->click();
    // The print button opens only the chart's report.
    QCOMPARE(modal.opened, QStringList{"TabelAkun"});
    QCOMPARE(rec.count(), 0);
}

void TestWiring::balanceEditorsPrintTheirList_data()
{
    QTest::addColumn<QString>("editor");
    // One data row per balance editor, named after it.
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

void TestWiring::balanceEditorsPrintTheirList()
{
    QFETCH(QString, editor);
    TestDb t;
    // Each editor's own table gets one account, so the row count below shows which table was read.
    const QString table = BalanceEditors::byName(editor)->table;
    t.db().exec("INSERT INTO " + table + " (nomorakun, namaakun, standarsaldo) VALUES ('1.1.1.000', 'Kas', 'Debet')");
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(editor, nullptr));
    QVERIFY(w);
    ModalInterceptor modal;
    w->findChild<QAbstractButton *>("cmdCetak")->click();
    // The report dialog's name is the editor's name with "rpt" in front.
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
    // Three groups, so a range over two of them differs from printing all.
    for (const char *code : {"1.1", "1.2", "2.1"})
        t.db().exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES (?, 'x')", {code});
    MessageRecorder rec;
    // The interceptor is in place before either window opens, so it records the editor's print and
    // then the range report.
    ModalInterceptor modal;
    std::unique_ptr<QWidget> editor(ui::createWindow("KelompokNomorAkun", nullptr));
    QVERIFY(editor);
    editor->findChild<QAbstractButton *>("cmdCetak")->click();
    // The print window is created directly here; only modal dialogs appear in modal.opened.
    std::unique_ptr<QWidget> print(ui::createWindow("CetakKelompokAkun", nullptr));
    QVERIFY(print);
    print->findChild<QRadioButton *>("optKelompok")->click();
    // The range ends at the second entry while the start stays at the first, so it covers "1.1"
    // and "1.2".
    print->findChild<QComboBox *>("cbSampai")->setCurrentIndex(1);
    print->findChild<QAbstractButton *>("cmdOK")->click();
    QCOMPARE(modal.opened, (QStringList{"KelompokAkun", "rptRangeKelompokAkun"}));
    QCOMPARE(rec.count(), 0);
    auto &env = reports::ReportEngine::instance().dataEnv();
    // The editor's print covers all three groups.
    QCOMPARE(env.resultSet("KelompokAkun")->rowCount(), 3);
    QCOMPARE(env.resultSet("RangeKelompokAkun")->rowCount(), 2); // "1.1" to "1.2"
}

void TestWiring::yearToolsOpenFromTheMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    // Each tool is reached both from a menu item (mnu) and from an icon (im); both must open the
    // same window.
    for (const auto &[item, window] :
         QList<QPair<const char *, const char *>>{{"mnuMaintenance", "DatabaseMaintenance"},
                                                  {"imDatabase", "DatabaseMaintenance"},
                                                  {"mnuTutupPeriode", "frmTutupPeriode"},
                                                  {"imTutupPeriode", "frmTutupPeriode"},
                                                  {"mnuKonversi", "KonversiSaldoAwal"},
                                                  {"imKonversi", "KonversiSaldoAwal"},
                                                  {"mnuLoadDatabase", "frmLoadDatabase"},
                                                  {"imLoadDatabase", "frmLoadDatabase"},
                                                  {"mnuNeraca", "CetakNeraca"},
                                                  {"imNeraca", "CetakNeraca"},
                                                  {"mnuAktivaBersih", "CetakAktivaBersih"},
                                                  {"imAktivaBersih", "CetakAktivaBersih"},
                                                  {"mnuNeracaSaldo", "CetakNeracaSaldo"},
                                                  {"imNeracaSaldo", "CetakNeracaSaldo"},
                                                  {"mnuNeracaLajur", "CetakNeracaLajur"},
                                                  {"imNeracaLajur", "CetakNeracaLajur"},
                                                  {"mnuMutasi", "CetakMutasi"},
                                                  {"imMutasiBukuBesar", "CetakMutasi"},
                                                  {"mnuMutasiPerAkun", "CetakMutasiPerAkun"},
                                                  {"imMutasiNomorAkun", "CetakMutasiPerAkun"},
                                                  {"mnuPerhitunganSHU", "CetakPerhitunganHasilUsaha"},
                                                  {"imHasilUsaha", "CetakPerhitunganHasilUsaha"},
                                                  {"mnuPerubahanAktiva", "CetakPerubahanAktivaBersih"},
                                                  {"imPerubahanAktiva", "CetakPerubahanAktivaBersih"}})
        QTest::newRow(item) << QString(item) << QString(window);
}

void TestWiring::yearToolsOpenFromTheMainWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    TestDb t;
    MessageRecorder rec;
    // A do-nothing exit handler, so closing the main window below does not end the test process.
    FrmMain::setExitHandler([](int) {});
    FrmMain w;
    // The main window must load before its items and icons can run.
    QVERIFY(w.load());
    ModalInterceptor modal;
    // The name's prefix picks between the icon and the menu item.
    if (item.startsWith("im"))
        w.runIcon(item);
    else
        w.runItem(item);
    QCOMPARE(modal.opened, QStringList{window});
    QCOMPARE(rec.count(), 0);
    w.close();
}

void TestWiring::journalWindowPostsThroughTheEngine()
{
    TestDb t;
    Database &db = t.db();
    // Kas starts at 1,000,000 and Iuran at 0.
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) "
            "VALUES ('1.1.1.000', 'Kas', 'Debet', 1000000, 1000000)");
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) "
            "VALUES ('4.1.1.001', 'Iuran', 'Kredit', 0, 0)");
    for (const char *a : {"1.1.1.000", "4.1.1.001"})
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, 'x', 'Debet')", {QString(a)});
    // One journal of 50,000: a debit line to Kas and a credit line to Iuran.
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, diterimadari, keterangan, jumlah) "
            "VALUES ('KM/2004/01/001', ?, 'Peserta', 'Iuran', 50000)",
            {Sql::date(QDate(2004, 1, 5))});
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet) VALUES ('KM/2004/01/001', '1.1.1.000', 50000)");
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, kredit) VALUES ('KM/2004/01/001', '4.1.1.001', 50000)");

    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow("KasMasuk", nullptr));
    QVERIFY(w);
    w->findChild<QAbstractButton *>("cmdAuth")->click();
    QCOMPARE(rec.count(), 0);
    // Pressing cmdAuth marks the journal as posted.
    QCOMPARE(db.scalar("SELECT posting FROM JURNALKASMASUK").toInt(), 1);
    // Kas is a debit account, so the debit raises it: 1,000,000 + 50,000 = 1,050,000.
    QCOMPARE(db.scalar("SELECT saldo FROM SALDOAWAL2004 WHERE nomorakun = '1.1.1.000'").toLongLong(), 1050000LL);
    // Iuran is a credit account in SALDOAWAL2004, so the credit raises it from 0 to 50,000.
    QCOMPARE(db.scalar("SELECT saldo FROM SALDOAWAL2004 WHERE nomorakun = '4.1.1.001'").toLongLong(), 50000LL);
    // The Kas line also stores the account's balance after posting, 1,050,000.
    QCOMPARE(db.scalar("SELECT saldo FROM DETAILKASMASUK WHERE nomorakun = '1.1.1.000'").toLongLong(), 1050000LL);
}

void TestWiring::ledgerReportsPrintThroughTheEngine_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("preview");
    // Each ledger print window is paired with the name of the preview it must open.
    QTest::newRow("movements") << "CetakMutasi" << "rptMutasiBukuBesar2004";
    QTest::newRow("worksheet") << "CetakNeracaLajur" << "rptNeracaLajur";
}

void TestWiring::ledgerReportsPrintThroughTheEngine()
{
    QFETCH(QString, window);
    QFETCH(QString, preview);
    TestDb t;
    // The ledger fixture fills the book these reports read.
    lx::book(t.db());
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    QVERIFY(w);
    // Every date box in the window is set to the end of March 2004, whatever dates it has.
    for (QDateEdit *d : w->findChildren<QDateEdit *>())
        d->setDate(QDate(2004, 3, 31));
    ModalInterceptor modal;
    w->findChild<QAbstractButton *>("cmdOK")->click();
    QCOMPARE(rec.count(), 0);
    // OK must open exactly the report preview named for this window.
    QCOMPARE(modal.opened, QStringList{preview});
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"

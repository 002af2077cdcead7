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
    void journalWindowPostsThroughTheEngine();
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

void TestWiring::journalWindowPostsThroughTheEngine()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) "
            "VALUES ('1.1.1.000', 'Kas', 'Debet', 1000000, 1000000)");
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) "
            "VALUES ('4.1.1.001', 'Iuran', 'Kredit', 0, 0)");
    for (const char *a : {"1.1.1.000", "4.1.1.001"})
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, 'x', 'Debet')", {QString(a)});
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
    QCOMPARE(db.scalar("SELECT posting FROM JURNALKASMASUK").toInt(), 1);
    QCOMPARE(db.scalar("SELECT saldo FROM SALDOAWAL2004 WHERE nomorakun = '1.1.1.000'").toLongLong(), 1050000LL);
    QCOMPARE(db.scalar("SELECT saldo FROM SALDOAWAL2004 WHERE nomorakun = '4.1.1.001'").toLongLong(), 50000LL);
    QCOMPARE(db.scalar("SELECT saldo FROM DETAILKASMASUK WHERE nomorakun = '1.1.1.000'").toLongLong(), 1050000LL);
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"

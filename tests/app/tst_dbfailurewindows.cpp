#include "app/Registry.h"
#include "db/Database.h"
#include "shell/SystemSettings.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QtTest>
#include <memory>

// Windows report a failing data source in words a user can act on, and write nothing.
class TestDbFailureWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        ui::timing().pleaseWaitMs = 0;
        registerAllWindows();
    }
    void windowsTranslateTheFailure_data();
    void windowsTranslateTheFailure();
};

void TestDbFailureWindows::windowsTranslateTheFailure_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("what");
    for (const char *w : {"frmUnposting", "frmNomorAkun", "SetupSistem"}) {
        QTest::newRow(qPrintable(QString(w) + ", read-only file")) << w << "readonly" << "tidak dapat ditulis";
        QTest::newRow(qPrintable(QString(w) + ", removed file")) << w << "removed" << "terhapus atau dipindahkan";
    }
}

void TestDbFailureWindows::windowsTranslateTheFailure()
{
    QFETCH(QString, window);
    QFETCH(QString, condition);
    QFETCH(QString, what);
    if (TestDb::postgresRequested())
        QSKIP("a condition of the embedded file");
    TestDb t;
    Database &db = t.db();
    SetupValues v = SystemSettings::instance().values();
    v.tanggalAwal = "1";
    v.bulanAwal = "January";
    v.tahunAwal = "2004";
    v.tanggalAkhir = "31";
    v.bulanAkhir = "December";
    v.tahunAkhir = "2004";
    SystemSettings::instance().setValues(v);
    SetupStore::load(db); // the settings rows, as a first start makes them
    db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, posting) VALUES ('KM/2004/01/001', '2004-01-05', 1)");
    MessageRecorder rec;
    ModalInterceptor modal;
    std::unique_ptr<QWidget> w(ui::createWindow(window, nullptr));
    QVERIFY(w);
    const QStringList before = dbSnapshot(db);
    const QString file = db.source().file;
    if (condition == "readonly") {
        QSqlDatabase h = db.handle();
        h.close();
        h.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(h.open());
    } else {
        QVERIFY(QFile::remove(file));
    }
    rec.clear();
    if (window == "frmNomorAkun") {
        w->findChild<QAbstractButton *>("cmdTambah")->click();
        w->findChild<QLineEdit *>("txtNomorAkun")->setText("1.1.1.000");
        w->findChild<QLineEdit *>("txtNamaAkun")->setText("Kas");
        w->findChild<QAbstractButton *>("cmdSimpan")->click();
    } else {
        w->findChild<QAbstractButton *>("cmdOK")->click();
    }
    QVERIFY(rec.count() >= 1);
    const QString text = rec.last().text;
    QVERIFY2(text.contains(what), qPrintable(text));
    QVERIFY2(text.contains(file), qPrintable(text));
    QVERIFY2(text.contains("Keterangan database: "), qPrintable(text));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestDbFailureWindows)
#include "tst_dbfailurewindows.moc"

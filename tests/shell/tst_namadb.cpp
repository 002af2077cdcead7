/*
 * Tests the server and database setup dialog and the settings file it writes. ServerSetup::content
 * builds two CRLF-ended lines that quote each value exactly as given. FrmNamaDb's OK writes that
 * file to ServerSetup::filePath and sets the shared gServerName. Its Cancel calls the exit
 * handler, and a failed Test shows one error box.
 */
#include "shell/ServerSetup.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmNamaDb.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QtTest>

// The database-name dialog and its settings file.
class TestNamaDb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fileIsByteExact_data();
    void fileIsByteExact();
    void okWritesTheFileCancelEnds();
    void failedTestSaysSo();

private:
    // Counts calls to the exit handler installed in initTestCase, so a Cancel that would end the
    // program shows up here as a number.
    int m_exits = 0;
};

void TestNamaDb::initTestCase()
{
    isolateTestEnvironment();
    // Replaces ending the program, so the test process keeps running after Cancel.
    FrmMain::setExitHandler([this](int) { ++m_exits; });
}

void TestNamaDb::fileIsByteExact_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("S1/MARVESTA") << "S1" << "MARVESTA"
                                 << QByteArray("\"ServerName\",\"S1\"\r\n\"DatabaseName\",\"MARVESTA\"\r\n");
    QTest::newRow("empty server") << "" << "MARVESTA"
                                  << QByteArray("\"ServerName\",\"\"\r\n\"DatabaseName\",\"MARVESTA\"\r\n");
    // Values go in as typed: the blanks around the name and the inner quote are neither trimmed
    // nor escaped.
    QTest::newRow("as typed") << " S\"2 " << "db" << QByteArray("\"ServerName\",\" S\"2 \"\r\n\"DatabaseName\",\"db\"\r\n");
}

void TestNamaDb::fileIsByteExact()
{
    QFETCH(QString, server);
    QFETCH(QString, database);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ServerSetup::content(server, database), bytes);
    // For S1 and MARVESTA the first line is 12+1+4+2 = 19 bytes and the second is 14+1+10+2 = 27
    // bytes, 46 in all.
    if (server == "S1")
        QCOMPARE(bytes.size(), 46);
}

void TestNamaDb::okWritesTheFileCancelEnds()
{
    TestDb t;
    // Removing the file first means that the file existing afterwards proves OK wrote it.
    QFile::remove(ServerSetup::filePath());
    MessageRecorder rec;
    {
        FrmNamaDb w;
        QCOMPARE(w.windowTitle(), QString("Marvesta: Server and Database Setup"));
        // A new dialog offers MARVESTA as the database name.
        QCOMPARE(w.findChild<QComboBox *>("cbDBName")->currentText(), QString("MARVESTA"));
        w.findChild<QComboBox *>("cbServerName")->setEditText("S1");
        w.findChild<QAbstractButton *>("cmdOK")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QFile f(ServerSetup::filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // 46 bytes is the size content() gives for S1 and MARVESTA.
    QCOMPARE(f.size(), 46);
    // OK also stores the server name in the shared state.
    QCOMPARE(modMarvesta::state().gServerName, QString("S1"));
    QCOMPARE(rec.count(), 0);
    QCOMPARE(m_exits, 0);
    // A second dialog's Cancel calls the exit handler exactly once.
    FrmNamaDb again;
    again.findChild<QAbstractButton *>("cmdCancel")->click();
    QCOMPARE(m_exits, 1);
}

void TestNamaDb::failedTestSaysSo()
{
    MessageRecorder rec;
    FrmNamaDb w;
    // Blanks are typed around the address so the stored server name shows them trimmed.
    w.findChild<QComboBox *>("cbServerName")->setEditText(" 127.0.0.1 ");
    w.findChild<QComboBox *>("cbDBName")->setEditText("tirasol_no_such_database_here");
    w.findChild<QAbstractButton *>("cmdTest")->click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Connection Failed, please locate your server again"));
    QCOMPARE(rec.last().title, QString("Connection Error"));
    QCOMPARE(modMarvesta::state().gServerName, QString("127.0.0.1"));
    // The Test button is usable again after the failure.
    QVERIFY(w.findChild<QAbstractButton *>("cmdTest")->isEnabled());
}

QTEST_MAIN(TestNamaDb)
#include "tst_namadb.moc"

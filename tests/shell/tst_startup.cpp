#include "db/Database.h"
#include "db/DbError.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/Startup.h"
#include "support/MessageRecorder.h"
#include "support/OtherProgram.h"
#include "support/TestDb.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The start of a second program on a SQLite book another program has open: one box, in the
// program's words, then the end. The other program is this test binary run as a child.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void refusedBookSaysWhyOnce();

private:
    int m_exits = 0;
};

using namespace OtherProgramKit;

void TestStartup::initTestCase()
{
    isolateTestEnvironment();
    FrmMain::setExitHandler([this](int) { ++m_exits; });
}

void TestStartup::cleanup()
{
    Database::closeAll();
    QSettings().remove("Akuntansi");
}

void TestStartup::refusedBookSaysWhyOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    OtherProgram first(file);
    QCOMPARE(first.answer(), QString("open"));
    book(file).save();

    MessageRecorder rec;
    QVERIFY(!Startup::BukaKoneksi());
    QVERIFY(FrmMain::openMainWindow() == nullptr);
    QCOMPARE(m_exits, 1);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.contains("sedang dibuka oleh program lain"), qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.contains(file), qPrintable(rec.last().text));
    QVERIFY2(!rec.last().text.contains("Unable to locate server"), qPrintable(rec.last().text));

    first.end();
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], HoldMode) == 0) {
        QCoreApplication app(argc, argv);
        return holdBook(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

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
#include <optional>

// The start on a SQLite book that cannot be used (another program has it open, or the file is
// damaged): one box, in the program's words, naming the file, then the end. The other program is
// this test binary run as a child.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void refusedBookSaysWhyOnce_data();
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

void TestStartup::refusedBookSaysWhyOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("open in another program") << "held"
                                             << "sedang dibuka oleh program lain";
    QTest::newRow("a file that is no database") << "no database"
                                                << "rusak atau bukan file database";
    QTest::newRow("a database whose first page is damaged") << "damaged"
                                                            << "rusak atau bukan file database";
}

void TestStartup::refusedBookSaysWhyOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    std::optional<OtherProgram> first;
    if (kind == "held") {
        first.emplace(file);
        QCOMPARE(first->answer(), QString("open"));
    } else {
        QByteArray bytes(8192, 'x');
        if (kind == "damaged") {
            Database::open(book(file));
            Database::closeAll();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
            bytes[100] = 0; // the schema page's kind
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    book(file).save();

    MessageRecorder rec;
    QVERIFY(!Startup::BukaKoneksi());
    QVERIFY(FrmMain::openMainWindow() == nullptr);
    QCOMPARE(m_exits, 1);
    m_exits = 0;
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.contains(said), qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.contains(file), qPrintable(rec.last().text));
    QVERIFY2(!rec.last().text.contains("Unable to locate server"), qPrintable(rec.last().text));

    if (first)
        first->end();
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

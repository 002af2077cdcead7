#include "db/Database.h"
#include "db/DbError.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

// One program per SQLite book: a second program that opens a book already open is told so
// by name and refused, and a book is free again once the program holding it ends, however
// it ends. The other program is this test binary run as a child.
class TestBookLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void cleanup() { Database::closeAll(); }
    void secondProgramRefused_data();
    void secondProgramRefused();
    void heldUntilLastConnectionCloses();
};

namespace {

const char *const HoldMode = "--hold-book";

DataSource book(const QString &file, const QString &name = QString::fromLatin1(DataSource::Akuntansi))
{
    DataSource ds;
    ds.name = name;
    ds.driver = Dialect::Sqlite;
    ds.file = file;
    return ds;
}

// The child: opens the book, says "open" and keeps it until its input closes; or says
// "refused" with the message and ends with 3.
int holdBook(const QString &file)
{
    try {
        Database::open(book(file));
    } catch (const DbError &e) {
        std::cout << "refused\n" << e.message().toStdString() << std::endl;
        return 3;
    }
    std::cout << "open" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    Database::closeAll();
    return 0;
}

struct OtherProgram
{
    QProcess process;
    explicit OtherProgram(const QString &file)
    {
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(HoldMode), file});
    }
    ~OtherProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // What the child said first: "open" or "refused".
    QString answer()
    {
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
};

} // namespace

void TestBookLock::secondProgramRefused_data()
{
    QTest::addColumn<bool>("crash");
    QTest::newRow("the first program ends") << false;
    QTest::newRow("the first program crashes") << true;
}

void TestBookLock::secondProgramRefused()
{
    QFETCH(bool, crash);
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    OtherProgram first(file);
    QCOMPARE(first.answer(), QString("open"));

    try {
        Database::open(book(file));
        QFAIL("a book another program has open was opened");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
        QVERIFY2(e.message().contains("sedang dibuka oleh program lain"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("PostgreSQL"), qPrintable(e.message()));
    }
    QVERIFY(!Database::isOpen());

    if (crash)
        first.process.kill();
    else
        first.process.closeWriteChannel();
    QVERIFY(first.process.waitForFinished(60000));
    QCOMPARE(first.process.exitStatus(), crash ? QProcess::CrashExit : QProcess::NormalExit);
    Database &db = Database::open(book(file));
    QVERIFY(db.tableExists("JURNALKASMASUK"));
}

void TestBookLock::heldUntilLastConnectionCloses()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    // This program's connections share the book.
    Database::open(book(file));
    Database::open(book(file, "Desktop2"));
    Database::close(QString::fromLatin1(DataSource::Akuntansi));
    {
        OtherProgram second(file);
        QCOMPARE(second.answer(), QString("refused"));
        QVERIFY(second.process.waitForFinished(60000));
        QCOMPARE(second.process.exitCode(), 3);
        QVERIFY(QString::fromUtf8(second.process.readAll()).contains(file));
    }
    Database::close("Desktop2");
    OtherProgram third(file);
    QCOMPARE(third.answer(), QString("open"));
    third.process.closeWriteChannel();
    QVERIFY(third.process.waitForFinished(60000));
    QCOMPARE(third.process.exitCode(), 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], HoldMode) == 0)
        return holdBook(QString::fromLocal8Bit(argv[2]));
    TestBookLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_booklock.moc"

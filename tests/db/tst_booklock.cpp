#include "db/Database.h"
#include "db/DbError.h"
#include "support/OtherProgram.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// One program per SQLite book: a second program that opens a book already open, under any of
// its names, is told so by name and refused, and a book is free again once the program
// holding it ends, however it ends. A book this user may not write is refused as read-only.
// The other program is this test binary run as a child, as another system user where the
// test runs as root.
class TestBookLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void cleanup() { Database::closeAll(); }
    void secondProgramRefused_data();
    void secondProgramRefused();
    void heldUntilLastConnectionCloses();
    void everyNameMeetsTheHold_data();
    void everyNameMeetsTheHold();
    void uriNameIsItsFile();
    void secondUserAfterTheFirst();
    void readOnlyBookRefused_data();
    void readOnlyBookRefused();
};

namespace {

using namespace OtherProgramKit;

const char *const SecondProgram = "sedang dibuka oleh program lain";

bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// A folder another system user may enter, holding a folder `name` of the given mode.
QString sharedFolder(const QTemporaryDir &dir, const QString &name, int mode)
{
    setMode(dir.path(), 0755);
    QDir(dir.path()).mkdir(name);
    const QString folder = dir.filePath(name);
    setMode(folder, mode);
    return folder;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
}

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

void TestBookLock::everyNameMeetsTheHold_data()
{
    // How this program names the book the other program opened by its plain name.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the same name") << "same" << SecondProgram;
    QTest::newRow("a hard link") << "hard link" << SecondProgram;
    QTest::newRow("a symbolic link") << "symbolic link" << SecondProgram;
    QTest::newRow("a path through ..") << "dotdot" << SecondProgram;
    QTest::newRow("a relative name") << "relative" << SecondProgram;
    QTest::newRow("a URI") << "uri" << SecondProgram;
    QTest::newRow("a URI naming localhost") << "uri localhost" << SecondProgram;
    QTest::newRow("a URI asking for no locking") << "uri nolock"
                                                 << "tanpa \"file:\"";
}

void TestBookLock::everyNameMeetsTheHold()
{
    QFETCH(QString, how);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("books") && QDir(dir.path()).mkpath("other/sub"));
    const QString file = dir.filePath("books/akuntansi.sqlite");
    OtherProgram first(file);
    QCOMPARE(first.answer(), QString("open"));
    // The hold is on the book itself: beside it there is nothing to delete, and deleting
    // whatever may come there later lets no one in.
    QCOMPARE(filesIn(dir.filePath("books")), QStringList{"akuntansi.sqlite"});

    QString name = file;
    if (how == "hard link") {
        name = dir.filePath("other/link.sqlite");
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0);
    } else if (how == "symbolic link") {
        name = dir.filePath("other/symlink.sqlite");
        QVERIFY(QFile::link(file, name));
    } else if (how == "dotdot") {
        name = dir.filePath("other/sub/../../books/akuntansi.sqlite");
    } else if (how == "relative") {
        name = QDir::current().relativeFilePath(file);
    } else if (how == "uri") {
        name = "file:" + file;
    } else if (how == "uri localhost") {
        name = "file://localhost" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"));
    } else if (how == "uri nolock") {
        name = "file:" + file + "?nolock=1";
    }
    try {
        Database::open(book(name));
        QFAIL(qPrintable("a book another program has open was opened as " + name));
    } catch (const DbError &e) {
        QVERIFY(e.condition() == DbError::Condition::Refused);
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        // Named as the user named it, a URI as the file it stands for.
        const bool uri = how.startsWith("uri") && refusal == SecondProgram;
        QVERIFY2(e.message().contains(uri ? file : name), qPrintable(e.message()));
    }
    QVERIFY(!Database::isOpen());
    QVERIFY(!QFileInfo::exists("file:"));
    QCOMPARE(filesIn(dir.filePath("books")), QStringList{"akuntansi.sqlite"});
    first.end();
}

void TestBookLock::uriNameIsItsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    Database &db = Database::open(book("file:" + file));
    QCOMPARE(db.source().file, file);
    QVERIFY(db.tableExists("JURNALKASMASUK"));
    QVERIFY(!QFileInfo::exists("file:"));
    OtherProgram second(file);
    QCOMPARE(second.answer(), QString("refused"));
}

void TestBookLock::secondUserAfterTheFirst()
{
    const passwd *user = otherUser();
    if (!user)
        QSKIP("another system user needs a test run as root");
    QTemporaryDir dir;
    // A shared folder and a book every user there may write.
    const QString folder = sharedFolder(dir, "shared", 0777);
    const QString file = folder + "/akuntansi.sqlite";
    Database::open(book(file));
    Database::closeAll();
    QVERIFY(setMode(file, 0666));

    OtherProgram second(file, user);
    QCOMPARE(second.answer(), QString("open"));
    // And the other way round: the second user's hold keeps the first user out.
    try {
        Database::open(book(file));
        QFAIL("a book another user's program has open was opened");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(SecondProgram), qPrintable(e.message()));
    }
    second.end();
    QVERIFY(Database::open(book(file)).tableExists("JURNALKASMASUK"));
}

void TestBookLock::readOnlyBookRefused_data()
{
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("ownedByOther");
    QTest::newRow("0444 file in a 0555 folder") << 0444 << 0555 << false;
    QTest::newRow("0666 file in a 0555 folder") << 0666 << 0555 << false;
    QTest::newRow("another user's 0644 file in a 0755 folder") << 0644 << 0755 << true;
}

void TestBookLock::readOnlyBookRefused()
{
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(bool, ownedByOther);
    // Root may write whatever the modes say: the reader is another user then.
    const passwd *user = otherUser();
    if (ownedByOther && !user)
        QSKIP("another system user needs a test run as root");
    QTemporaryDir dir;
    const QString folder = sharedFolder(dir, "books", 0777);
    const QString file = folder + "/akuntansi.sqlite";
    Database::open(book(file));
    Database::closeAll();
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    QVERIFY(setMode(file, fileMode));
    QVERIFY(setMode(folder, folderMode));

    OtherProgram reader(file, user);
    QCOMPARE(reader.answer(), QString("refused"));
    const QString why = reader.refusal();
    QVERIFY2(why.contains("hanya dapat dibaca (read-only)"), qPrintable(why));
    QVERIFY2(why.contains(file), qPrintable(why));
    QCOMPARE(filesIn(folder), QStringList{"akuntansi.sqlite"});
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes);
    setMode(folder, 0777);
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

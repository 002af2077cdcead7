#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/OtherProgram.h"
#include "support/TestDb.h"

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <fcntl.h>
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
    void bookWithAnotherName_data();
    void bookWithAnotherName();
    void secondConnectionKeepsSqliteLocks();
    void secondNameSaysWhichToKeep_data();
    void secondNameSaysWhichToKeep();
    void secondNameMadeWhileOpen_data();
    void secondNameMadeWhileOpen();
    void readsGoOnBesideASecondName_data();
    void readsGoOnBesideASecondName();
    void unreadableStatementBesideASecondName_data();
    void unreadableStatementBesideASecondName();
    void statementCompiledOnce_data();
    void statementCompiledOnce();
    void closingLetsSqliteGoFirst();
};

namespace {

using namespace OtherProgramKit;

const char *const SecondProgram = "sedang dibuka oleh program lain";
const char *const SecondName = "mempunyai lebih dari satu nama (hard link)";
// The child that looks at SQLite's locks on a book: ends with 0 while a program holds one.
const char *const LocksMode = "--sqlite-locks";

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
    QTest::newRow("a hard link") << "hard link" << SecondName;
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

void TestBookLock::bookWithAnotherName_data()
{
    // How the book is named to the program; whether a connection of its own has it open already.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("openHere");
    QTest::addColumn<bool>("opened");
    QTest::newRow("one name") << "plain" << false << true;
    QTest::newRow("a symbolic link") << "symbolic link" << false << true;
    QTest::newRow("one name, open here") << "plain" << true << true;
    QTest::newRow("a hard link, by the link") << "hard link" << false << false;
    QTest::newRow("a hard link, by the first name") << "first of two" << false << false;
    QTest::newRow("a hard link made while open here, by the link") << "hard link" << true << false;
    QTest::newRow("a hard link made while open here, by the first name") << "first of two" << true << false;
}

// A crash's journal is found only beside the name that wrote it: a book with a second name
// (a hard link) is refused by every name before SQLite opens it, saying why, and nothing is
// written; a symbolic link leads SQLite to the file's own name and is opened.
void TestBookLock::bookWithAnotherName()
{
    QFETCH(QString, how);
    QFETCH(bool, openHere);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("books") && QDir(dir.path()).mkpath("other"));
    const QString file = dir.filePath("books/akuntansi.sqlite");
    Database::open(book(file));
    if (!openHere)
        Database::closeAll();
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    stored.close();

    QString name = file;
    if (how == "symbolic link") {
        name = dir.filePath("other/symlink.sqlite");
        QVERIFY(QFile::link(file, name));
    } else if (how != "plain") {
        const QString link = dir.filePath("other/link.sqlite");
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()) == 0);
        if (how == "hard link")
            name = link;
    }
    const QString connection = "Desktop2";
    try {
        Database &db = Database::open(book(name, connection));
        QVERIFY2(opened, qPrintable("a book with two names was opened as " + name));
        QVERIFY(db.tableExists("JURNALKASMASUK"));
    } catch (const DbError &e) {
        QVERIFY2(!opened, qPrintable(e.message()));
        QVERIFY(e.condition() == DbError::Condition::Refused);
        QVERIFY2(e.message().contains(SecondName), qPrintable(e.message()));
        QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        QVERIFY(!Database::isOpen(connection));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), bytes);
        QCOMPARE(filesIn(dir.filePath("books")), QStringList{"akuntansi.sqlite"});
        QCOMPARE(filesIn(dir.filePath("other")), QStringList{"link.sqlite"});
    }
    QCOMPARE(Database::isOpen(), openHere);
}

// A second connection to a book this program holds does not open and close a descriptor of
// it: that would drop every lock SQLite holds on the book for the first one, in the middle of
// its transaction. Another process sees SQLite's locks throughout.
void TestBookLock::secondConnectionKeepsSqliteLocks()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    const auto lockedElsewhere = [&] {
        return QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(LocksMode), file}) == 0;
    };
    Database &db = Database::open(book(file));
    QVERIFY(!lockedElsewhere());
    db.begin();
    db.exec("INSERT INTO SCHEMAVERSION (version) VALUES (0)");
    QVERIFY(lockedElsewhere());
    Database::open(book(file, "Desktop2"));
    QVERIFY(lockedElsewhere());
    db.rollback();
    QVERIFY(!lockedElsewhere());
}

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool hardLink(const QString &from, const QString &to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool heldBySqlite(const QString &file)
{
    return QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(LocksMode), file}) == 0;
}

} // namespace

void TestBookLock::secondNameSaysWhichToKeep_data()
{
    // Two names of one book, "d1/book.sqlite" and "d2/hard.sqlite"; a crash's journal beside the
    // first or none; the name the program is started on. The name to keep is the journal's.
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("byFirst");
    QTest::addColumn<QString>("told");
    QTest::newRow("started on the name with the journal") << true << true << "simpan nama ini (%1)";
    QTest::newRow("started on the other name") << true << false << "hapus nama ini (%1)";
    QTest::newRow("no journal, started on either") << false << false << "hapus nama ini (%1)";
}

// A refusal that says only "delete the other name" leads the user started on the second name to
// delete the one whose journal would have repaired the book: the refusal says which to keep.
void TestBookLock::secondNameSaysWhichToKeep()
{
    QFETCH(bool, journal);
    QFETCH(bool, byFirst);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("d1") && QDir(dir.path()).mkpath("d2"));
    const QString first = dir.filePath("d1/book.sqlite"), second = dir.filePath("d2/hard.sqlite");
    Database::open(book(first));
    Database::closeAll();
    QVERIFY(hardLink(first, second));
    const QByteArray hotJournal("a crash's journal");
    if (journal) {
        QFile j(first + "-journal");
        QVERIFY(j.open(QIODevice::WriteOnly) && j.write(hotJournal) == hotJournal.size());
    }
    const QByteArray bytes = contents(first);
    const QString name = byFirst ? first : second;
    try {
        Database::open(book(name));
        QFAIL("a book with two names was opened");
    } catch (const DbError &e) {
        QVERIFY(e.condition() == DbError::Condition::Refused);
        QVERIFY2(e.message().contains(SecondName), qPrintable(e.message()));
        QVERIFY2(e.message().contains(told.arg(name)), qPrintable(e.message()));
    }
    QCOMPARE(contents(first), bytes);
    const QStringList d1 = journal ? QStringList{"book.sqlite", "book.sqlite-journal"} : QStringList{"book.sqlite"};
    QCOMPARE(filesIn(dir.filePath("d1")), d1);
    QCOMPARE(filesIn(dir.filePath("d2")), QStringList{"hard.sqlite"});
    if (journal)
        QCOMPARE(contents(first + "-journal"), hotJournal);
}

void TestBookLock::secondNameMadeWhileOpen_data()
{
    // How the write after the link is made; whether the link comes after the transaction's first write.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("write"); // given the value 7 where it has a '?'
    const QString insert = "INSERT INTO SCHEMAVERSION (version) VALUES (?)";
    // A write is known by what it does, not by its first word.
    const QString with = "WITH v (x) AS (SELECT ?) INSERT INTO SCHEMAVERSION (version) SELECT x FROM v";
    QTest::newRow("a statement on its own") << "statement" << insert;
    QTest::newRow("the first write of a transaction") << "transaction" << insert;
    QTest::newRow("a prepared statement") << "prepared" << insert;
    QTest::newRow("the commit of a transaction that wrote before the link") << "commit" << insert;
    QTest::newRow("WITH ... INSERT on its own") << "statement" << with;
    QTest::newRow("WITH ... INSERT without values")
        << "statement"
        << "WITH v (x) AS (VALUES (7)) INSERT INTO SCHEMAVERSION (version) SELECT x FROM v";
    QTest::newRow("WITH ... INSERT, first write of a transaction") << "transaction" << with;
    QTest::newRow("WITH ... INSERT prepared") << "prepared" << with;
}

// A name made while the book is open would leave a crash's journal beside one name of two: the
// write is refused by the book's name, nothing is written, reading goes on, and once the other
// name is gone the book is written again.
void TestBookLock::secondNameMadeWhileOpen()
{
    QFETCH(QString, how);
    QFETCH(QString, write);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("d1") && QDir(dir.path()).mkpath("d2"));
    const QString file = dir.filePath("d1/book.sqlite"), link = dir.filePath("d2/hard.sqlite");
    Database &db = Database::open(book(file));
    const QString insert = "INSERT INTO SCHEMAVERSION (version) VALUES (?)";
    const QVariantList seven = write.contains('?') ? QVariantList{7} : QVariantList();
    const QString count = "SELECT COUNT(*) FROM SCHEMAVERSION";
    const int rows = db.scalar(count).toInt();
    const QByteArray bytes = contents(file);

    QString message;
    try {
        if (how == "commit") {
            Transaction t(db);
            db.exec(insert, {7});
            QVERIFY(hardLink(file, link));
            t.commit();
        } else {
            QVERIFY(hardLink(file, link));
            if (how == "statement") {
                db.exec(write, seven);
            } else if (how == "transaction") {
                Transaction t(db);
                QCOMPARE(db.scalar(count).toInt(), rows); // reading is no write
                db.exec(write, seven);
                t.commit();
            } else {
                QSqlQuery q = db.prepare(write);
                db.execPrepared(q, seven);
            }
        }
    } catch (const DbError &e) {
        QVERIFY(e.condition() == DbError::Condition::Refused);
        message = e.message();
    }
    QVERIFY2(message.contains(SecondName) && message.contains(file), qPrintable(message));
    QCOMPARE(contents(file), bytes);
    QCOMPARE(filesIn(dir.filePath("d1")), QStringList{"book.sqlite"});
    QCOMPARE(db.scalar(count).toInt(), rows);

    QVERIFY(QFile::remove(link));
    db.exec(insert, {8});
    QCOMPARE(db.scalar(count).toInt(), rows + 1);
}

void TestBookLock::readsGoOnBesideASecondName_data()
{
    QTest::addColumn<QString>("read"); // given the value 7 where it has a '?'
    QTest::newRow("SELECT") << "SELECT COUNT(*) FROM SCHEMAVERSION";
    QTest::newRow("SELECT with a value") << "SELECT COUNT(*) FROM SCHEMAVERSION WHERE version <> ?";
    QTest::newRow("WITH ... SELECT") << "WITH v (x) AS (SELECT COUNT(*) FROM SCHEMAVERSION) SELECT x FROM v";
    QTest::newRow("WITH ... SELECT with a value") << "WITH v (x) AS (SELECT ?) SELECT x FROM v";
    QTest::newRow("VALUES") << "VALUES (1)";
    QTest::newRow("PRAGMA that reads") << "PRAGMA foreign_keys";
    QTest::newRow("PRAGMA that sets the connection") << "PRAGMA cache_size = -65536";
    QTest::newRow("EXPLAIN") << "EXPLAIN SELECT * FROM SCHEMAVERSION";
    QTest::newRow("EXPLAIN QUERY PLAN") << "EXPLAIN QUERY PLAN SELECT * FROM SCHEMAVERSION";
}

// What leaves the book as it is goes on while the book has a second name, whatever its first
// word, on its own, prepared or in a transaction.
void TestBookLock::readsGoOnBesideASecondName()
{
    QFETCH(QString, read);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("d1") && QDir(dir.path()).mkpath("d2"));
    const QString file = dir.filePath("d1/book.sqlite");
    Database &db = Database::open(book(file));
    const QByteArray bytes = contents(file);
    QVERIFY(hardLink(file, dir.filePath("d2/hard.sqlite")));
    const QVariantList seven = read.contains('?') ? QVariantList{7} : QVariantList();
    try {
        db.exec(read, seven);
        QSqlQuery q = db.prepare(read);
        db.execPrepared(q, seven);
        q.finish();
        Transaction t(db);
        db.exec(read, seven);
        t.commit();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(contents(file), bytes);
}

void TestBookLock::unreadableStatementBesideASecondName_data()
{
    QTest::addColumn<QString>("sql"); // given the value 7 where it has a '?'
    QTest::newRow("a read") << "SELECT COUNT(*) FROM NOSUCHTABLE";
    QTest::newRow("a read with a value") << "SELECT COUNT(*) FROM NOSUCHTABLE WHERE version <> ?";
    QTest::newRow("a write") << "INSERT INTO NOSUCHTABLE (version) VALUES (7)";
    QTest::newRow("not SQL") << "SELEC 1";
}

// A statement SQLite cannot compile fails with its own error, second name or not: the second
// name is no reason for it.
void TestBookLock::unreadableStatementBesideASecondName()
{
    QFETCH(QString, sql);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("d1") && QDir(dir.path()).mkpath("d2"));
    const QString file = dir.filePath("d1/book.sqlite");
    Database &db = Database::open(book(file));
    const QByteArray bytes = contents(file);
    QVERIFY(hardLink(file, dir.filePath("d2/hard.sqlite")));
    try {
        db.exec(sql, sql.contains('?') ? QVariantList{7} : QVariantList());
        QFAIL("a statement that does not compile must fail");
    } catch (const DbError &e) {
        QVERIFY2(e.condition() == DbError::Condition::Statement, qPrintable(e.message()));
        QVERIFY2(!e.message().contains(SecondName), qPrintable(e.message()));
        QVERIFY2(e.driverText().contains(sql.startsWith("SELEC ") ? "syntax error" : "no such table"),
                 qPrintable(e.driverText()));
    }
    QCOMPARE(contents(file), bytes);
}

namespace {
// Counts the compilations of one kind of statement: SQLite asks the authorizer while it compiles.
int countCompiles(void *kind, int action, const char *, const char *, const char *, const char *)
{
    auto *counted = static_cast<std::pair<int, int> *>(kind);
    if (action == counted->first)
        ++counted->second;
    return SQLITE_OK;
}
} // namespace

void TestBookLock::statementCompiledOnce_data()
{
    QTest::addColumn<QString>("sql"); // given the value 7 where it has a '?'
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("rows"); // SCHEMAVERSION's rows after it, beside the one there
    QTest::newRow("a read") << "SELECT COUNT(*) FROM SCHEMAVERSION" << SQLITE_SELECT << 1;
    QTest::newRow("a read with a value") << "SELECT COUNT(*) FROM SCHEMAVERSION WHERE version <> ?" << SQLITE_SELECT
                                         << 1;
    QTest::newRow("a write") << "INSERT INTO SCHEMAVERSION (version) VALUES (7)" << SQLITE_INSERT << 2;
    QTest::newRow("a write with a value") << "INSERT INTO SCHEMAVERSION (version) VALUES (?)" << SQLITE_INSERT << 2;
}

// On a held book each statement is judged (reads or writes) as it is compiled to run: once.
void TestBookLock::statementCompiledOnce()
{
    QFETCH(QString, sql);
    QFETCH(int, action);
    QFETCH(int, rows);
    QTemporaryDir dir;
    Database &db = Database::open(book(dir.filePath("book.sqlite")));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SCHEMAVERSION").toInt(), 1);
    sqlite3 *handle = *static_cast<sqlite3 *const *>(db.handle().driver()->handle().constData());
    std::pair<int, int> counted{action, 0};
    sqlite3_set_authorizer(handle, &countCompiles, &counted);
    db.exec(sql, sql.contains('?') ? QVariantList{7} : QVariantList());
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    QCOMPARE(counted.second, 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SCHEMAVERSION").toInt(), rows);
}

// Closing a connection lets SQLite go before the book's hold: the hold's descriptor, closed,
// would drop the locks SQLite still holds for a transaction the close has yet to roll back.
void TestBookLock::closingLetsSqliteGoFirst()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("akuntansi.sqlite");
    Database &db = Database::open(book(file));
    db.begin();
    db.exec("INSERT INTO SCHEMAVERSION (version) VALUES (0)");
    QVERIFY(heldBySqlite(file));
    QStringList seen;
    Database::setBookReleaseHook([&] { seen << (heldBySqlite(file) ? "SQLite locks held" : "none held"); });
    Database::close(QString::fromLatin1(DataSource::Akuntansi));
    Database::setBookReleaseHook({});
    QCOMPARE(seen, QStringList{"none held"});
    QVERIFY(!heldBySqlite(file));
}

// Whether a process holds a lock in SQLite's range of the book's bytes (pending, reserved,
// shared); this process holds none, so every one it sees is another's.
int sqliteLocked(const QString &file)
{
    constexpr off_t PendingByte = 0x40000000;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 2;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = PendingByte;
    lock.l_len = 2 + 510;
    const bool asked = ::fcntl(fd, F_GETLK, &lock) == 0;
    ::close(fd);
    return !asked ? 2 : lock.l_type == F_UNLCK ? 1 : 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], HoldMode) == 0)
        return holdBook(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], LocksMode) == 0)
        return sqliteLocked(QString::fromLocal8Bit(argv[2]));
    TestBookLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_booklock.moc"

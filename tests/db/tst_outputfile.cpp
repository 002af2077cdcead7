#include "db/OutputFile.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The one file writer over a file in a sticky folder (such as /tmp), where the system lets only
// the file's owner, the folder's owner or root replace it. The user who saves is this test
// binary run as a child as another system user, which only root can start.
class TestOutputFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void stickyRule_data();
    void stickyRule();
    void saveInAStickyFolder_data();
    void saveInAStickyFolder();
};

namespace {

const char *const SaveMode = "--save";
const char *const StickyCause = "hanya dapat diganti oleh pemiliknya atau pemilik folder itu";
constexpr uid_t Root = 0, Saver = 65534, Other = 65533;

// The child: saves "new" over the file; prints "saved", or the refusal and ends with 3.
int save(const QString &file)
{
    try {
        OutputFile::save(file, "new");
    } catch (const FileError &e) {
        std::cout << "refused\n" << e.message().toStdString() << std::endl;
        return 3;
    }
    std::cout << "saved" << std::endl;
    return 0;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct stat statOf(int mode, uid_t owner)
{
    struct stat st
    {
    };
    st.st_mode = mode_t(mode);
    st.st_uid = owner;
    return st;
}

} // namespace

void TestOutputFile::stickyRule_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("user");
    QTest::addColumn<bool>("keptOut");
    QTest::newRow("another's file, another's sticky folder")
        << 01777 << uint(Root) << uint(Other) << uint(Saver) << true;
    QTest::newRow("sticky, not open to all") << 01775 << uint(Other) << uint(Other) << uint(Saver) << true;
    QTest::newRow("the user's own file") << 01777 << uint(Root) << uint(Saver) << uint(Saver) << false;
    QTest::newRow("the user's own folder") << 01777 << uint(Saver) << uint(Other) << uint(Saver) << false;
    QTest::newRow("folder not sticky") << 0777 << uint(Root) << uint(Other) << uint(Saver) << false;
    QTest::newRow("root") << 01777 << uint(Other) << uint(Other) << uint(Root) << false;
}

// The decision as the system makes it, for every user, root too.
void TestOutputFile::stickyRule()
{
    QFETCH(int, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, fileOwner);
    QFETCH(uint, user);
    QFETCH(bool, keptOut);
    QCOMPARE(
        OutputFile::stickyKeepsOut(statOf(S_IFDIR | folderMode, folderOwner), statOf(S_IFREG | 0666, fileOwner), user),
        keptOut);
}

void TestOutputFile::saveInAStickyFolder_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<bool>("saved");
    QTest::newRow("another's file, another's sticky folder") << 01777 << uint(Root) << uint(Other) << false;
    QTest::newRow("the user's own file") << 01777 << uint(Root) << uint(Saver) << true;
    QTest::newRow("in the user's own sticky folder") << 01777 << uint(Saver) << uint(Other) << true;
    QTest::newRow("folder not sticky") << 0777 << uint(Root) << uint(Other) << true;
}

// Another user's file of mode 666 that the sticky rule keeps the user from replacing is
// refused by that cause before anything is written: no temporary file comes into the folder
// (whose modification time would show one made and removed), and the file stays as it was.
void TestOutputFile::saveInAStickyFolder()
{
    QFETCH(int, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, fileOwner);
    QFETCH(bool, saved);
    if (::geteuid() != 0)
        QSKIP("Only root can give files to other users and save as another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath("shared"), file = folder + "/list.txt";
    QVERIFY(QDir().mkdir(folder));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    f.close();
    const QByteArray path = QFile::encodeName(file), folderPath = QFile::encodeName(folder);
    QVERIFY(::chown(path.constData(), fileOwner, gid_t(-1)) == 0 && ::chmod(path.constData(), 0666) == 0);
    QVERIFY(::chown(folderPath.constData(), folderOwner, gid_t(-1)) == 0);
    QVERIFY(::chmod(folderPath.constData(), mode_t(folderMode)) == 0);
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, folderPath.constData(), past, 0) == 0);

    QProcess child;
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(Saver) != 0 || ::setuid(Saver) != 0)
            ::_exit(9);
    });
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SaveMode), file});
    QVERIFY(child.waitForFinished(60000));
    const QString said = QString::fromUtf8(child.readAllStandardOutput());

    if (saved) {
        QCOMPARE(said.trimmed(), QString("saved"));
        QCOMPARE(contents(file), QByteArray("new"));
        return;
    }
    QCOMPARE(child.exitCode(), 3);
    QVERIFY2(said.contains(StickyCause) && said.contains(file) && said.contains(folder), qPrintable(said));
    QCOMPARE(contents(file), QByteArray("old"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"list.txt"});
    struct stat now
    {
    };
    QVERIFY(::stat(folderPath.constData(), &now) == 0);
    QCOMPARE(qint64(now.st_mtim.tv_sec), qint64(past[1].tv_sec));
    QCOMPARE(qint64(now.st_mtim.tv_nsec), qint64(0));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], SaveMode) == 0)
        return save(QString::fromLocal8Bit(argv[2]));
    TestOutputFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outputfile.moc"

/*
 * Tests the search for journal lines whose account is not in TABELAKUN, and the saving of that
 * list to a text file. CariAkunTidakTerdaftar is checked against seeded detail tables; the
 * NomorAkunTidakAda window's save and AkunTidakAda::SimpanFileAkun are then checked against what
 * lies under the chosen name. A refused write must leave the database, the target file and both
 * folders exactly as they were. plantLink builds another owner's link in a shared sticky folder;
 * it needs root, so those rows are skipped when it fails with EPERM.
 */
#include "accounts/NomorAkunTidakAda.h"
#include "accounts/ui/NomorAkunTidakAda.h"
#include "db/Database.h"
#include "db/OutputFile.h"
#include "shell/MissingAccounts.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

class TestMissingAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void scanTakesTheYearsFixedCodesOnly();
    void listAndSaveAgreeOnInexactAmounts_data();
    void listAndSaveAgreeOnInexactAmounts();
    void saveWritesOnlyTheUsersOwnFile_data();
    void saveWritesOnlyTheUsersOwnFile();
    void appendReplacesTheFileWhole_data();
    void appendReplacesTheFileWhole();
};

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "(none)", so "no file" before and after still compares
    // equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file would change the
    // result.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A link `name` to `target` that another user made in a shared sticky folder, as in /tmp; false
// where only root could make one.
bool plantLink(const QString &target, const QString &name)
{
    // The link is owned by another user and its folder by root with mode 01777, which is what the
    // save must refuse to follow.
    const QByteArray link = QFile::encodeName(name), folder = QFile::encodeName(QFileInfo(name).path());
    constexpr uid_t Other = 65534;
    // The && chain stops at the first failing call, so errno still holds that call's error for the
    // caller's EPERM check.
    return ::symlink(QFile::encodeName(target).constData(), link.constData()) == 0 &&
           ::lchown(link.constData(), Other, gid_t(-1)) == 0 && ::chown(folder.constData(), 0, gid_t(-1)) == 0 &&
           ::chmod(folder.constData(), 01777) == 0;
}

} // namespace

void TestMissingAccounts::scanTakesTheYearsFixedCodesOnly()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES ('1.1.1.000', 'Kas')");
    const auto line = [&db](const QString &table, const QString &nomor, const QString &akun) {
        db.exec("INSERT INTO " + table + " (nomorjurnal, nomorakun, debet) VALUES (?, ?, ?)",
                {nomor, akun, Sql::money(Money::fromUnits(5))});
    };
    line("DETAILKASMASUK", "KM/2004/001", "1.1.1.000");      // known account
    line("DETAILKASMASUK", "KM/2004/001", "9.9.9.999");      // missing
    line("DETAILJURNALPENYESUAIAN", "JP/2004/7", "8.8.8.888"); // missing, other kind
    line("DETAILKASKELUAR", "KK/2003/001", "9.9.9.999");     // other year
    line("DETAILBANKMASUK", "XX/2004/001", "9.9.9.999");     // code the scan does not know
    db.exec("INSERT INTO IMPORTAKUN (nomor_jurnal) VALUES ('stale')");
    modMaintenance::CariAkunTidakTerdaftar(db, 2004);
    // Only the two 2004 lines with missing accounts remain; the known account, the 2003 line, the
    // XX code and the stale row are all left out.
    QCOMPARE(modMaintenance::jumlahAkunTidakTerdaftar(db), 2);
    // The debit is copied as its money value, not as text.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM IMPORTAKUN WHERE nomor_akun = '9.9.9.999' AND debet = ?",
                       {Sql::money(Money::fromUnits(5))})
                 .toInt(),
             1);
    // A credit the line never had stays NULL rather than becoming zero.
    QVERIFY(db.scalar("SELECT kredit FROM IMPORTAKUN WHERE nomor_jurnal = 'JP/2004/7'").isNull());
}

void TestMissingAccounts::listAndSaveAgreeOnInexactAmounts_data()
{
    QTest::addColumn<QString>("value"); // the line's debit, as SQL
    QTest::addColumn<bool>("untyped");  // in a column of no type, as an older program may have made it
    QTest::newRow("real") << "12345.6789" << false;
    QTest::newRow("real past the range") << "1e20" << false;
    QTest::newRow("text") << "'seratus'" << false;
    QTest::newRow("blob") << "x'3132'" << false;
    QTest::newRow("real of a whole count, untyped column") << "12.0" << true;
    QTest::newRow("text of a number, untyped column") << "'1230000'" << true;
}

// The scan copies a line's amount as it is stored, so the list shows an inexact one as such and
// its save refuses it by name: the two never disagree, and the refused save changes nothing.
void TestMissingAccounts::listAndSaveAgreeOnInexactAmounts()
{
    QFETCH(QString, value);
    QFETCH(bool, untyped);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    if (untyped) {
        // Re-adding debet with no declared type lets SQLite keep each value in the storage class
        // of its literal.
        db.exec("ALTER TABLE DETAILKASMASUK DROP COLUMN debet");
        db.exec("ALTER TABLE DETAILKASMASUK ADD COLUMN debet");
    }
    db.exec(QString("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet, kredit) "
                    "VALUES ('KM/2004/001', '9.9.9.999', %1, ?)")
                .arg(value),
            {Sql::money(Money::fromUnits(5))});
    // quote() gives the stored value as an SQL literal, type included, so the comparison below
    // shows the value was copied unchanged.
    const QString stored = db.scalar("SELECT quote(debet) FROM DETAILKASMASUK").toString();
    modMaintenance::CariAkunTidakTerdaftar(db, 2004);
    if (!untyped)
        QCOMPARE(db.scalar("SELECT quote(debet) FROM IMPORTAKUN").toString(), stored);

    QTemporaryDir dir;
    const QString name = dir.filePath("akun.txt");
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    // The file dialog handler returns the temporary path, so no dialog is shown.
    ui::setFileDialogHandler([&name](const QString &, const QString &) { return name; });
    NomorAkunTidakAda w;
    auto *list = w.findChild<QTreeWidget *>("ListAkun");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->headerItem()->text(2), QString("debet"));
    // The debit column shows the placeholder instead of the inexact value, while the exact credit
    // beside it still shows as 5.
    QCOMPARE(list->topLevelItem(0)->text(2), QString("(nilai tidak tepat)"));
    QCOMPARE(list->topLevelItem(0)->text(3), QString("5"));
    w.cmdSave_Click();
    // The handler captures the local name by reference, so it is cleared before that name goes out
    // of scope.
    ui::setFileDialogHandler({});
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    const QString refusal = "Jumlah debet di IMPORTAKUN bukan nilai uang yang tepat; file akun tidak ditulis";
    QVERIFY2(rec.last().text.contains(refusal), qPrintable(rec.last().text));
    QVERIFY(!QFile::exists(name));
    QCOMPARE(dbSnapshot(db), before);
}

void TestMissingAccounts::saveWritesOnlyTheUsersOwnFile_data()
{
    // What is under the name the user gives; whether the dialog asks before replacing it; part of the refusal.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("said");
    QTest::newRow("another user's link to the user's file") << "planted" << true << "dibuat oleh pengguna lain";
    QTest::newRow("another user's dangling link") << "planted dangling" << false << "dibuat oleh pengguna lain";
    QTest::newRow("a named pipe") << "pipe" << true << "sebuah pipa bernama";
    QTest::newRow("a folder that takes no new file") << "no new file" << false << "tidak menerima berkas baru";
}

// The list is saved through the program's one writer: Yes to "already exists" replaces nothing
// but the user's own regular file, and a refusal says why in the program's words.
void TestMissingAccounts::saveWritesOnlyTheUsersOwnFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, asked);
    QFETCH(QString, said);
    TestDb t;
    // One IMPORTAKUN row gives the save something to write.
    t.db().exec("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun) VALUES ('KM/2004/1', '9.9.9.999')");
    QTemporaryDir dir;
    const QString own = dir.filePath("own"), shared = dir.filePath("public");
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(shared));
    const QString target = own + "/daftar.txt"; // the user's file a link leads to
    QString name = shared + "/akun.txt";
    // Only the "planted" row creates the user's file; in "planted dangling" the link leads to
    // nothing.
    if (kind == "planted") {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("the user's own list\r\n") > 0);
    }
    if (kind.startsWith("planted") && !plantLink(target, name)) {
        if (errno == EPERM)
            QSKIP("Only root can give a link and a folder to another user");
        QFAIL("the link was not made");
    }
    if (kind == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0644) == 0);
    if (kind == "no new file") {
        name = own + "/akun.txt";
        // The injected EACCES makes creating the new file fail, as in a folder that takes no new
        // file.
        OutputFile::injectFault({EACCES, 0, 0});
    }
    // Everything that could change is captured before the save, so the checks below can show the
    // refusal touched nothing.
    const QByteArray before = contents(target);
    const QStringList ownBefore = entriesOf(own), sharedBefore = entriesOf(shared);

    MessageRecorder rec; // answers Yes to "already exists"
    ui::setFileDialogHandler([&name](const QString &, const QString &) { return name; });
    NomorAkunTidakAda w;
    w.cmdSave_Click();
    ui::setFileDialogHandler({});

    // Where something already stands at the name, the Yes/No question comes first and the refusal
    // second; otherwise there is only the refusal.
    QCOMPARE(rec.count(), asked ? 2 : 1);
    if (asked)
        QCOMPARE(rec.messages.first().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Save Nomor Akun"));
    QVERIFY2(rec.last().text.contains(said) && rec.last().text.contains(name), qPrintable(rec.last().text));
    // The refusal is in the program's own words, not the system's error text.
    QVERIFY2(!rec.last().text.contains("denied", Qt::CaseInsensitive), qPrintable(rec.last().text));
    QCOMPARE(contents(target), before);
    QCOMPARE(entriesOf(own), ownBefore);
    QCOMPARE(entriesOf(shared), sharedBefore);
    if (kind == "pipe") {
        struct stat st;
        // The pipe is still a pipe: it was neither written through nor replaced.
        QVERIFY(::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

void TestMissingAccounts::appendReplacesTheFileWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("the user's file") << "file" << true;
    QTest::newRow("no file yet") << "none" << true;
    QTest::newRow("the user's own link to it") << "own link" << true;
    QTest::newRow("another user's link to it") << "planted" << false;
}

// Adding to the end reads the old content through the same checks and puts old and new in
// place together: a link another user planted is followed no more for this than for a save.
void TestMissingAccounts::appendReplacesTheFileWhole()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun) VALUES ('KM/2004/1', '9.9.9.999')");
    QTemporaryDir dir;
    const QString own = dir.filePath("own"), shared = dir.filePath("public");
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(shared));
    const QString target = own + "/akun.txt";
    // The old content is one line in the file's format; "none" starts with no file at all.
    const QByteArray old = kind == "none" ? QByteArray() : QByteArray("\"1\",\"KM/2003/9\",5,#NULL#\r\n");
    if (kind != "none") {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    QString name = target;
    if (kind == "own link") {
        name = shared + "/akun.txt";
        // A link made by the test's own user, which the append is expected to follow.
        QVERIFY(QFile::link(target, name));
    } else if (kind == "planted") {
        name = shared + "/akun.txt";
        if (!plantLink(target, name)) {
            if (errno == EPERM)
                QSKIP("Only root can give a link and a folder to another user");
            QFAIL("the link was not made");
        }
    }

    QString refusal;
    try {
        // The final true asks for appending; a refusal comes back as a FileError and leaves
        // refusal non-empty.
        AkunTidakAda::SimpanFileAkun(db, name, true);
    } catch (const FileError &e) {
        refusal = e.message();
    }
    QCOMPARE(refusal.isEmpty(), written);
    // A written file holds the old content followed by isiFile's; a refused one keeps only the old
    // content.
    QCOMPARE(contents(target), written ? old + AkunTidakAda::isiFile(db) : old);
    // The own folder still holds just akun.txt, so no temporary file is left behind either way.
    QCOMPARE(entriesOf(own), QStringList{"akun.txt"});
    // A link used as the name is still a link afterwards, not a regular file put in its place.
    if (kind != "file" && kind != "none")
        QVERIFY(QFileInfo(name).isSymLink());
}

QTEST_MAIN(TestMissingAccounts)
#include "tst_missingaccounts.moc"

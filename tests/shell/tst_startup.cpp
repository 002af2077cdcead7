#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"
#include "shell/ui/Startup.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/OtherProgram.h"
#include "support/OutsideWrite.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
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
    void bookInUseIsNoMissingServer();
    void startSaysItWaitsForAnotherOpening_data();
    void startSaysItWaitsForAnotherOpening();

private:
    int m_exits = 0;
    int m_exitCode = -1;
};

using namespace OtherProgramKit;

void TestStartup::initTestCase()
{
    isolateTestEnvironment();
    FrmMain::setExitHandler([this](int code) {
        ++m_exits;
        m_exitCode = code;
    });
}

void TestStartup::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSplash")
            delete w;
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

// A book another program or desktop holds while the opening must change it: the box says the book
// is in use and why, not that a server cannot be found.
void TestStartup::bookInUseIsNoMissingServer()
{
    TestDb t;
    // An index the opening makes again, on a table another desktop is writing.
    t.db().exec("DROP INDEX IX_DETAILKASMASUK_NOMOR");
    const DataSource source = t.db().source();
    Database::closeAll();
    source.save();
    QSettings().setValue("Akuntansi/lockWaitMs", 50);
    OutsideWrite other(source, "UPDATE DETAILKASMASUK SET debet = 1");

    MessageRecorder rec;
    QVERIFY(!Startup::BukaKoneksi());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Database Failed"));
    QVERIFY2(rec.last().text.startsWith("Database sedang dipakai oleh program atau komputer lain, sehingga belum "
                                        "dapat dibuka\n\n"),
             qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.contains(t.isPostgres() ? "sedang dipakai di komputer lain" : "masih terkunci"),
             qPrintable(rec.last().text));
    other.end();
}

void TestStartup::startSaysItWaitsForAnotherOpening_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("the other opening ends") << false;
    QTest::newRow("the user stops waiting") << true;
}

// A start whose opening must make something while another desktop's opening of the book hangs:
// after a moment a window says what it waits for and on which book. Berhenti ends the program with
// nothing changed and no box; once the other opening ends, the start goes on.
void TestStartup::startSaysItWaitsForAnotherOpening()
{
    QFETCH(bool, stop);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one program alone opens a SQLite book");
    t.db().exec("DROP INDEX IX_DETAILKASMASUK_NOMOR");
    const QStringList before = dbSnapshot(t.db());
    const DataSource source = t.db().source();
    Database::closeAll();
    source.save();
    ui::timing().openingNoticeMs = 0;
    OutsideWrite other(source, "SELECT pg_advisory_xact_lock(hashtext('schema'))");

    QString said;
    ModalInterceptor modal([&](QDialog *d) {
        // The splash stands still meanwhile: the sign-in must not open on a book half opened.
        auto *splash = qobject_cast<FrmSplash *>(d->parentWidget());
        if (!splash || splash->timer()->isActive())
            return int(QDialog::Accepted);
        said = d->findChild<QLabel *>("lblPesan")->text();
        saveScreenshot(*d, "frmMenungguDatabase.png");
        if (stop) {
            d->findChild<QPushButton *>("cmdBerhenti")->click();
            return d->result();
        }
        other.end(false);
        return d->exec();
    });
    MessageRecorder rec;
    m_exits = 0;
    Startup::Main();
    QCOMPARE(modal.opened, QStringList{"frmMenungguDatabase"});
    QVERIFY2(said.contains("Komputer lain sedang membuka dan memperbarui database sumber data " + source.describe()),
             qPrintable(said));
    QVERIFY2(said.contains("Tekan Berhenti untuk berhenti menunggu"), qPrintable(said));
    QCOMPARE(rec.count(), 0);
    QCOMPARE(m_exits, stop ? 1 : 0);
    QCOMPARE(Database::isOpen(), !stop);
    if (stop) {
        QCOMPARE(m_exitCode, 0);
        other.end(false);
        QCOMPARE(dbSnapshot(Database::openReadOnly(source)), before);
    }
    QCOMPARE(Database::get().exists("SELECT 1 FROM pg_indexes WHERE indexname = 'ix_detailkasmasuk_nomor'"), !stop);
    ui::timing() = ui::Timing();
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

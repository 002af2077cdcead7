/*
 * Checks that a start whose database cannot be opened shows one critical box and ends with code 1,
 * for three causes: a table locked by another writer, a data source that cannot be reached and a
 * money column of the wrong type. Each data row breaks the saved data source in its own way, runs
 * Startup::Main and waits until either the program ends or a second message appears. The exit
 * handler set in initTestCase counts the exits in place of ending the process, and cleanup removes
 * every window, connection and saved setting so each row starts from nothing.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/Startup.h"
#include "support/MessageRecorder.h"
#include "support/OutsideWrite.h"
#include "support/TestDb.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>
#include <optional>

// A start whose opening fails shows one box under one headline and ends: the sign-in does not
// try again and blame the data source in a second box.
class TestStartFailure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        registerAllWindows();
        // A one-millisecond splash tick keeps the wait for the start short.
        ui::timing().splashTickMs = 1;
        FrmMain::setExitHandler([this](int code) {
            ++m_exits;
            m_exitCode = code;
        });
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        Database::closeAll();
        // The saved settings group is removed, so the next row does not start from this row's data
        // source or wait time.
        QSettings().remove("Akuntansi");
    }
    void failedStartShowsOneBox_data();
    void failedStartShowsOneBox();

private:
    int m_exits = 0;
    int m_exitCode = -1;
};

void TestStartFailure::failedStartShowsOneBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("headline");
    // Each row gives the start of the box's text expected for that cause.
    QTest::newRow("book in use")
        << "in use"
        << "Database sedang dipakai oleh program atau komputer lain, sehingga belum dapat dibuka";
    QTest::newRow("no book to find") << "missing"
                                     << "Unable to locate server, please contact your System Administrator";
    QTest::newRow("money column of another type") << "retyped"
                                                  << "Sumber data Akuntansi";
}

void TestStartFailure::failedStartShowsOneBox()
{
    QFETCH(QString, kind);
    QFETCH(QString, headline);
    TestDb t;
    const DataSource book = t.db().source();
    DataSource source = book;
    if (kind == "in use") {
        // An index the opening makes again, on a table another desktop is writing.
        t.db().exec("DROP INDEX IX_DETAILKASMASUK_NOMOR");
    } else if (kind == "retyped") {
        // The jumlah column is retyped in place on Postgres; on SQLite, which cannot change a
        // column's type, the table is dropped and made again with a REAL jumlah.
        if (t.isPostgres()) {
            t.db().exec("ALTER TABLE JURNALKASMASUK ALTER COLUMN jumlah TYPE REAL");
        } else {
            t.db().exec("DROP TABLE JURNALKASMASUK");
            t.db().exec("CREATE TABLE JURNALKASMASUK (nomorjurnal TEXT PRIMARY KEY, jumlah REAL)");
        }
    } else {
        // A SQLite file in a folder that does not exist, so the book cannot be found or made.
        source.driver = Dialect::Sqlite;
        source.file = "/proc/no/such/folder/akuntansi.sqlite";
    }
    // Connections are closed before the start, so it opens the saved source again instead of
    // reusing one.
    Database::closeAll();
    source.save();
    // A short lock wait makes the in-use row fail quickly instead of waiting a long time.
    QSettings().setValue("Akuntansi/lockWaitMs", 50);
    std::optional<OutsideWrite> other;
    if (kind == "in use")
        other.emplace(book, "UPDATE DETAILKASMASUK SET debet = 1");

    MessageRecorder rec;
    m_exits = 0;
    Startup::Main();
    // The end, or the sign-in's second try.
    QTRY_VERIFY(m_exits > 0 || rec.count() > 1);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(m_exits, 1);
    QCOMPARE(m_exitCode, 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, QString("Database Failed"));
    QVERIFY2(rec.last().text.startsWith(headline), qPrintable(rec.last().text));
    // Nothing is left to open the sign-in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

QTEST_MAIN(TestStartFailure)
#include "tst_startfailure.moc"

/*
 * Tests the log-in and log-out audit reports and the Audit Trail window that starts them.
 * fourStamps records the administrator's sign-ins and sign-outs on both sides of the 5 March day
 * boundaries, plus one pair for budi. The report tests prepare each layout with a key of user-id
 * key, first day and day after, and check that only 5 March's two stamps are listed. The window
 * tests use ReportRecorder, ModalInterceptor and MessageRecorder to capture what would be printed,
 * opened or shown. They check that the chosen criterion, user and days reach the right layout, and
 * that a date that does not exist is refused.
 */
#include "app/Registry.h"
#include "db/Dates.h"
#include "db/Schema.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportWindows.h"
#include "security/SignIn.h"
#include "security/SignInKit.h"
#include "shell/AuditLog.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit;
using namespace reports;

// The log-in and log-out histories: whole days, one user in any case, both layouts.
class TestAudit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void idsMatchInAnyCase();
    void historiesListWholeDays_data();
    void historiesListWholeDays();
    void windowHandsOverTheDays();
    void windowRefusesADayThatDoesNotExist();

private:
    // Needs a fresh database: it runs the first-run setup and changes the administrator's password
    // before signing in.
    void fourStamps(Database &db);
};

void TestAudit::initTestCase()
{
    isolateTestEnvironment();
    registerAllWindows();
}

// The administrator (made on 1 March 2004, all days, 00:00-23:59), after the first
// change, signs in and out at each stamp; budi once in the middle of the range.
void TestAudit::fourStamps(Database &db)
{
    SignIn::ensureFirstRun(db, QDateTime(QDate(2004, 3, 1), QTime(9, 0)));
    QVERIFY(UserStore::changePassword(db, "Administrator", "Admin2004", true, QDateTime(QDate(2004, 3, 1), QTime(9, 1)),
                                      0));
    const QDate d4(2004, 3, 4), d5(2004, 3, 5), d6(2004, 3, 6);
    // The stamps fall on the last second of 4 March, the first and last seconds of 5 March, and
    // midnight of 6 March. A key of 5 to 6 March must keep only the middle two, so midnight of the
    // 6th is left out.
    for (const QDateTime &at : {QDateTime(d4, QTime(23, 59, 59)), QDateTime(d5, QTime(0, 0)),
                                QDateTime(d5, QTime(23, 59, 59)), QDateTime(d6, QTime(0, 0))}) {
        // logOut takes no time, so the fixed clock supplies the moment it stamps.
        FixedClock clock(at);
        // The id is typed in lower case. The stored spelling from r.user.userid is the one that
        // gets recorded.
        const SignIn::Result r = SignIn::check(db, "administrator", "Admin2004", at);
        QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
        SignIn::record(db, r.user.userid, at);
        AuditLog::logOut(db, r.user.userid);
    }
    // budi's stamps fall inside the range but belong to another user, so they must not appear
    // under the administrator's key.
    FixedClock clock(QDateTime(d5, QTime(12, 0)));
    AuditLog::logIn(db, "budi");
    AuditLog::logOut(db, "budi");
}

// Rows of one user written in two spellings (an older file) are found under either, in
// any script, on both databases.
void TestAudit::idsMatchInAnyCase()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 5), QTime(9, 0)));
    // Two rows under different spellings of one id, and a third user. A key built from the
    // upper-case spelling must match exactly the first two.
    AuditLog::logIn(t.db(), QString::fromUtf8("\u00dcmit"));
    AuditLog::logIn(t.db(), QString::fromUtf8("\u00fcmit"));
    AuditLog::logIn(t.db(), "budi");
    const QVariantList key{Schema::userIdKey(QString::fromUtf8("\u00dcMIT")), QDate(2004, 3, 5), QDate(2004, 3, 6)};
    ReportEngine::instance().prepare("rptAksesUser", key);
    QCOMPARE(ReportEngine::instance().dataEnv().resultSet("AuditLogin")->rowCount(), 2);
}

void TestAudit::historiesListWholeDays_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("caption");
    QTest::newRow("log-in") << "rptAksesUser" << "AUDIT TRAIL: INFORMASI AKSES USER KE MARVESTA"
                            << "Audit Trail: Waktu Akses User";
    QTest::newRow("log-out") << "rptLogoutUser" << "AUDIT TRAIL: INFORMASILOG OUT USER"
                             << "Audit Trail: Waktu Log Out User";
}

void TestAudit::historiesListWholeDays()
{
    QFETCH(QString, layout);
    QFETCH(QString, heading);
    QFETCH(QString, caption);
    TestDb t;
    fourStamps(t.db());
    ReportEngine &engine = ReportEngine::instance();
    const PageList pages =
        engine.prepare(layout, {Schema::userIdKey("ADMINISTRATOR"), QDate(2004, 3, 5), QDate(2004, 3, 6)});
    QCOMPARE(engine.layout(layout).caption, caption);
    QCOMPARE(pages.pageCount(), 1);
    const QStringList texts = pages.texts(0);
    // Exactly the middle two stamps, in order, each as its date and its time.
    QStringList rows;
    // A row is a user name followed by its date and time texts. The bound keeps mid(i, 3) from
    // running past the end, and matching "budi" as well makes a leaked row from budi show up in
    // the comparison.
    for (int i = 0; i + 2 < texts.size(); ++i)
        if (texts[i] == "Administrator" || texts[i] == "budi")
            rows << texts.mid(i, 3).join(" | ");
    QCOMPARE(rows, (QStringList{"Administrator | 5 Maret 2004 | 0.00.00", "Administrator | 5 Maret 2004 | 23.59.59"}));
    for (const QString &s : {heading, QString("DANA PENSIUN BENTARSA"), QString("USER ID"), QString("Tanggal Akses"),
                             QString("Waktu Akses"), QString("Halaman"), QString("dari"), QString("Marvesta-II"),
                             QString("Tanggal:")})
        QVERIFY2(texts.contains(s), qPrintable(s));
    // And to PDF, as the preview's export writes it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("audit.pdf");
    // A size above 1000 bytes is only a coarse check that pages were written.
    writePdf(pages, pdf);
    QVERIFY(QFileInfo(pdf).size() > 1000);
}

void TestAudit::windowHandsOverTheDays()
{
    TestDb t;
    fourStamps(t.db());
    // On 8 March 2004 the window's last-year box shows 2004. The two listed users are the ones
    // fourStamps wrote.
    FixedClock clock(QDateTime(QDate(2004, 3, 8), QTime(9, 0)));
    std::unique_ptr<QWidget> w(ui::createWindow("AuditTrail", nullptr));
    QCOMPARE(w->windowTitle(), QString("Audit Trail"));
    QCOMPARE(child<QLabel>(w.get(), "lblDetail")->text(), QString("Akses User ke Sistem: "));
    auto *users = child<QListWidget>(w.get(), "lsValue");
    QCOMPARE(users->count(), 2);
    QCOMPARE(users->item(0)->text(), QString("Administrator"));
    QCOMPARE(child<QComboBox>(w.get(), "TahunAkhir")->currentText(), QString("2004"));
    auto *criteria = child<QListWidget>(w.get(), "lsCriteria");
    QCOMPARE(criteria->count(), 2);
    {
        // No criterion chosen: nothing is printed, nothing is said.
        ReportRecorder printed;
        MessageRecorder rec;
        click(w.get(), "cmdOK");
        QCOMPARE(printed.printed.size(), 0);
        QCOMPARE(rec.count(), 0);
    }
    // Criterion row 1 selects the log-out layout and row 0 the log-in layout, as the two layout
    // names checked below show.
    criteria->setCurrentRow(1);
    users->setCurrentRow(0);
    // Both day boxes are set to 5, and the parameters carry 5 and 6 March: the window passes the
    // day after the last chosen day.
    for (const char *box : {"TanggalAwal", "TanggalAkhir"})
        child<QComboBox>(w.get(), box)->setCurrentText("5");
    {
        ReportRecorder printed;
        click(w.get(), "cmdOK");
        QCOMPARE(printed.printed.size(), 1);
        QCOMPARE(printed.printed[0].layout, QString("rptLogoutUser"));
        QCOMPARE(printed.printed[0].params,
                 (QVariantList{Schema::userIdKey("Administrator"), QDate(2004, 3, 5), QDate(2004, 3, 6)}));
    }
    // Through the real engine: the preview opens with the layout's rows.
    registerReports();
    criteria->setCurrentRow(0);
    ModalInterceptor modal;
    MessageRecorder rec;
    // A double-click on a user prints like OK, using the criterion chosen just before.
    emit users->itemDoubleClicked(users->item(0));
    QCOMPARE(modal.opened, QStringList{"rptAksesUser"});
    QCOMPARE(rec.count(), 0);
    // The two rows are the administrator's 5 March stamps, the same ones the report test lists.
    QCOMPARE(ReportEngine::instance().dataEnv().resultSet("AuditLogin")->rowCount(), 2);
}

void TestAudit::windowRefusesADayThatDoesNotExist()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 8), QTime(9, 0)));
    MessageRecorder rec;
    ReportRecorder printed;
    std::unique_ptr<QWidget> w(ui::createWindow("AuditTrail", nullptr));
    child<QListWidget>(w.get(), "lsCriteria")->setCurrentRow(0);
    child<QComboBox>(w.get(), "BulanAwal")->setCurrentText("February");
    // February 30 does not exist, so OK must show the message under the window's title and print
    // nothing.
    child<QComboBox>(w.get(), "TanggalAwal")->setCurrentText("30");
    click(w.get(), "cmdOK");
    QCOMPARE(rec.lastText(), QString("Tanggal tidak valid"));
    QCOMPARE(rec.last().title, QString("Audit Trail"));
    QCOMPARE(printed.printed.size(), 0);
}

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"

#include "app/Registry.h"
#include "db/Dates.h"
#include "security/SecurityFixture.h"
#include "security/SignIn.h"
#include "security/SignInKit.h"
#include "security/ui/IdleLock.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QSettings>
#include <QtTest>

using namespace kit;

// The idle lock on the program's clock: what postpones it, what it covers, how it ends.
class TestIdleLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void inputPostponesTheLock();
    void answers_data();
    void answers();
    void waitsForARunningJob();
    void zeroTimeoutNeverLocks();
    void lockTakesEveryWindowsPlace();
    void expiredAtTheLock_data();
    void expiredAtTheLock();
    void longPasswordIsCutAlikeEverywhere();

private:
    // Signs budi in at 9:00 under a time-out of `timeout` minutes and `tries` tries.
    void signInBudi(TestDb &t, int timeout, int tries = 3);
    void at(int minutes, int seconds = 0)
    {
        m_now = QDateTime(QDate(2004, 3, 2), QTime(9, 0)).addSecs(minutes * 60 + seconds);
    }

    QDateTime m_now;
    int m_exits = 0;
};

void TestIdleLock::initTestCase()
{
    isolateTestEnvironment();
    registerAllWindows();
    FrmMain::setExitHandler([this](int) { ++m_exits; });
    Dates::setClock([this] { return m_now; });
}

void TestIdleLock::init()
{
    m_exits = 0;
    modMarvesta::resetState();
    QSettings().remove("Security");
    at(0);
}

void TestIdleLock::cleanup()
{
    closeMain();
}

void TestIdleLock::signInBudi(TestDb &t, int timeout, int tries)
{
    t.db().exec(
        "INSERT INTO MARVESTA (jenis, awalperiode, akhirperiode) VALUES ('jurnal', '2004-01-01', '2004-12-31')");
    addUser(t.db(), plainUser("budi"), "rahasia1");
    PolicyStore::save(t.db(), {0, tries, 4, 16, 0, timeout});
    signIn(openLogin(), "budi", "rahasia1");
    QVERIFY(FrmMain::instance() && FrmMain::instance()->isVisible());
}

void TestIdleLock::inputPostponesTheLock()
{
    TestDb t;
    signInBudi(t, 10);
    QLineEdit note;
    note.show();
    ModalInterceptor modal;
    at(9, 59);
    QTest::keyClick(&note, Qt::Key_A);
    at(19, 58);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    at(15);
    QTest::mouseClick(&note, Qt::LeftButton);
    at(24, 59);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    at(25);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
}

void TestIdleLock::answers_data()
{
    // The passwords typed over the lock in turn ("cancel": the Cancel button), and the outcome.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<int>("failedStamps");
    QTest::newRow("right") << QStringList{"rahasia1"} << 3 << true << 0;
    QTest::newRow("wrong, then right") << QStringList{"Rahasia1", "rahasia1"} << 3 << true << 1;
    QTest::newRow("cancel") << QStringList{"cancel"} << 3 << false << 0;
    QTest::newRow("try limit") << QStringList{"salah1", "salah2", "rahasia1"} << 2 << false << 2;
}

void TestIdleLock::answers()
{
    QFETCH(QStringList, typed);
    QFETCH(int, tries);
    QFETCH(bool, unlocked);
    QFETCH(int, failedStamps);
    TestDb t;
    signInBudi(t, 10, tries);
    // A window with half-typed work stays as it is under the lock.
    QLineEdit note;
    note.setText("Kas masuk 500.000");
    note.show();
    MessageRecorder rec;
    QString lockedUser;
    bool hidden = false, transaction = true;
    ModalInterceptor modal([&](QDialog *d) {
        lockedUser = child<QLineEdit>(d, "txtUserID")->text();
        hidden = !note.isVisible() && !FrmMain::instance()->isVisible();
        transaction = t.db().inTransaction();
        for (const QString &p : typed) {
            if (p == "cancel") {
                click(d, "cmdCancel");
                break;
            }
            type(d, "txtPassword", p);
            click(d, "cmdOK");
            if (d->result() == QDialog::Accepted || m_exits > 0)
                break;
        }
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(lockedUser, QString("budi"));
    QVERIFY(hidden);
    QVERIFY(!transaction);
    QCOMPARE(m_exits, unlocked ? 0 : 1);
    QCOMPARE(rec.count(), failedStamps);
    for (const ui::Message &m : rec.messages)
        QCOMPARE(m.text, QString(SignIn::InvalidText));
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER WHERE lastfailed IS NOT NULL").toInt(),
             failedStamps ? 1 : 0);
    // An unlock is a sign-in: stamped and recorded at the moment it happens.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), unlocked ? 2 : 1);
    if (unlocked)
        QCOMPARE(UserStore::find(t.db(), "budi")->lastlogin, m_now);
    // Back as it was after an unlock; when the program ends, nothing shows again.
    QCOMPARE(note.text(), QString("Kas masuk 500.000"));
    QCOMPARE(note.isVisible(), unlocked);
    QCOMPARE(FrmMain::instance()->isVisible(), unlocked);
    QVERIFY(!IdleLock::instance().isLocked());
    // Idle time counts again from the unlock.
    at(39, 59);
    IdleLock::instance().check();
    QCOMPARE(modal.opened.size(), 1);
}

void TestIdleLock::waitsForARunningJob()
{
    TestDb t;
    signInBudi(t, 10);
    ModalInterceptor modal([](QDialog *d) {
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    {
        const ui::WaitCursor run;
        at(45);
        IdleLock::instance().check();
        QCOMPARE(modal.opened, QStringList());
        t.db().begin();
        IdleLock::instance().check();
        t.db().rollback();
        QCOMPARE(modal.opened, QStringList());
    }
    // Once the job is over the lock comes, though the job gave no input.
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
    QCOMPARE(m_exits, 0);
}

void TestIdleLock::zeroTimeoutNeverLocks()
{
    TestDb t;
    signInBudi(t, 0);
    ModalInterceptor modal;
    at(60 * 24);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList());
    // A time-out saved meanwhile applies without a new sign-in.
    PolicyStore::save(t.db(), {0, 3, 4, 16, 0, 5});
    at(60 * 24 + 2);
    IdleLock::instance().check();
    QCOMPARE(modal.opened, QStringList{"frmLock"});
}

namespace {

QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void TestIdleLock::lockTakesEveryWindowsPlace()
{
    TestDb t;
    signInBudi(t, 10);
    FrmMain *main = FrmMain::instance();
    main->runItem("mnuCalc");
    QPointer<QWidget> calculator = shownWindow("Calculator");
    QVERIFY(calculator);
    const QRect calculatorAt = calculator->geometry();
    QStringList underLock;
    bool changeLoopEnded = false, unlockedInLoop = false;
    QString oldTyped;
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword") {
            // A real modal loop, as a user has it, lying beside the main window; the lock comes while it runs.
            d->move(main->geometry().topRight() + QPoint(40, 0));
            type(d, "txtOldPassword", "rahasia1");
            QTimer::singleShot(0, d, [&, d] {
                const QRect before = d->geometry();
                at(30);
                IdleLock::instance().check();
                unlockedInLoop = !changeLoopEnded && d->isVisible() && d->isEnabled() && d->geometry() == before;
                oldTyped = child<QLineEdit>(d, "txtOldPassword")->text();
                d->reject();
            });
            const int r = d->exec();
            changeLoopEnded = true;
            return r;
        }
        if (d->objectName() != "frmLock")
            return int(QDialog::Rejected);
        // Nothing but the lock shows or takes input: what is still shown is disabled and under it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != d && w->isVisible())
                underLock << w->objectName()
                                 + (!w->isEnabled() && d->geometry().contains(w->frameGeometry()) ? " covered"
                                                                                                   : " open");
        // No menu item runs, however it is reached.
        for (const char *item : {"mnuAudit", "mnuExit", "mnuCalc"})
            main->action(item)->trigger();
        main->runIcon("imAuditTrail");
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    main->runItem("mnuChangePassword");
    QCOMPARE(modal.opened, (QStringList{"frmChangePassword", "frmLock"}));
    QCOMPARE(underLock, QStringList{"frmChangePassword covered"});
    QVERIFY(unlockedInLoop);
    QCOMPARE(oldTyped, QString("rahasia1"));
    QCOMPARE(m_exits, 0);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 0);
    // Everything is back, and the menus run again.
    QVERIFY(main->isVisible() && calculator && calculator->isVisible());
    QCOMPARE(calculator->geometry(), calculatorAt);
    QVERIFY(main->action("mnuAudit")->isEnabled());
    modal.opened.clear();
    main->action("mnuAudit")->trigger();
    QCOMPARE(modal.opened, QStringList{"AuditTrail"});
}

void TestIdleLock::expiredAtTheLock_data()
{
    // A password that expired while the program was locked: the answer to the
    // question and the change window's outcome; whether the program goes on.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("changed");
    QTest::newRow("changed") << true << true;
    QTest::newRow("No to the question") << false << false;
    QTest::newRow("change cancelled") << true << false;
}

void TestIdleLock::expiredAtTheLock()
{
    QFETCH(bool, yes);
    QFETCH(bool, changed);
    TestDb t;
    signInBudi(t, 10);
    // Expires at 9:20, while the lock (from 9:30 on) is up.
    t.db().exec("UPDATE TABELUSER SET expired = ?", {Dates::toSqlDateTime(m_now.addSecs(20 * 60))});
    MessageRecorder rec;
    rec.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword")
            return changed ? changePassword(d, "rahasia1", "baru1234", "baru1234") : int(QDialog::Rejected);
        type(d, "txtPassword", "rahasia1");
        click(d, "cmdOK");
        return d->result();
    });
    at(30);
    IdleLock::instance().check();
    QCOMPARE(rec.messages.value(0).title, QString("Password Expired"));
    QCOMPARE(modal.opened, yes ? (QStringList{"frmLock", "frmChangePassword"}) : QStringList{"frmLock"});
    QCOMPARE(m_exits, changed ? 0 : 1);
    // Only a changed password unlocks, and only then is the sign-in recorded.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), changed ? 2 : 1);
    QCOMPARE(SignIn::check(t.db(), "budi", changed ? "baru1234" : "rahasia1", m_now).outcome,
             SignIn::Outcome::Admitted);
    QCOMPARE(FrmMain::instance()->isVisible(), changed);
}

void TestIdleLock::longPasswordIsCutAlikeEverywhere()
{
    // Typed key by key: every password box keeps the same first 16 characters.
    TestDb t;
    signInBudi(t, 10);
    const QString typed = "Rahasia-Panjang-2026";
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmChangePassword") {
            QTest::keyClicks(child<QLineEdit>(d, "txtOldPassword"), "rahasia1");
            QTest::keyClicks(child<QLineEdit>(d, "txtNewPassword"), typed);
            QTest::keyClicks(child<QLineEdit>(d, "txtVerifyPassword"), typed);
        } else if (d->objectName() == "frmLock") {
            QTest::keyClicks(child<QLineEdit>(d, "txtPassword"), typed);
        } else if (d->objectName() == "frmExit") {
            click(d, "cmdOK");
            return 0;
        } else {
            return 0;
        }
        click(d, "cmdOK");
        return d->result();
    });
    FrmMain::instance()->runItem("mnuChangePassword");
    QVERIFY(SignIn::check(t.db(), "budi", typed.left(16), m_now).outcome == SignIn::Outcome::Admitted);
    at(30);
    IdleLock::instance().check();
    QCOMPARE(m_exits, 0);
    QVERIFY(FrmMain::instance()->isVisible());
    FrmMain::instance()->runItem("mnuExit");
    FrmLogin *login = shownLogin();
    QVERIFY(login);
    QTest::keyClicks(child<QLineEdit>(login, "txtUserID"), "budi");
    QTest::keyClicks(child<QLineEdit>(login, "txtPassword"), typed);
    QCOMPARE(child<QLineEdit>(login, "txtPassword")->text(), typed.left(16));
    click(login, "cmdOK");
    QVERIFY(FrmMain::instance()->isVisible());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 3);
    QCOMPARE(m_exits, 0);
}

QTEST_MAIN(TestIdleLock)
#include "tst_idlelock.moc"

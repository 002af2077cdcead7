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
    bool covered = false, transaction = true;
    ModalInterceptor modal([&](QDialog *d) {
        lockedUser = child<QLineEdit>(d, "txtUserID")->text();
        covered = note.isVisible() && note.text() == "Kas masuk 500.000" && FrmMain::instance()->isVisible();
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
    QVERIFY(covered);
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
    QCOMPARE(note.text(), QString("Kas masuk 500.000"));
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

QTEST_MAIN(TestIdleLock)
#include "tst_idlelock.moc"

/*
 * Exercises the sign-in window, the forced password change, log-off and exit end to end on the
 * real windows, checking the messages shown, the rows written to the user, login and logout
 * tables, and which top-level windows stay visible. Each test builds its own TestDb, pins the time
 * with FixedClock, records message boxes with MessageRecorder and answers modal dialogs by object
 * name through ModalInterceptor callbacks. initTestCase replaces the program's exit with a
 * counter, so a test that reaches an exit keeps running and asserts on m_exits. init clears that
 * counter, the shared session state and the Security settings group before every test or data row,
 * and cleanup closes the main window. Several tests write rows straight through SQL, with
 * un-folded user id keys or earlierHash hashes, to check how schema opening and sign-in treat
 * them.
 */
#include "app/Registry.h"
#include "db/Dates.h"
#include "db/Schema.h"
#include "security/PasswordHash.h"
#include "security/SecurityFixture.h"
#include "security/SignIn.h"
#include "security/SignInKit.h"
#include "shell/modMarvesta.h"
#include "support/DbSnapshot.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QtTest>

using namespace kit;

// The start road's sign-in and log-off, end to end on the real windows.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunForcesTheAdministratorsChange();
    void firstPasswordMustFitTheBoxes_data();
    void firstPasswordMustFitTheBoxes();
    void newUserEndToEnd();
    void failuresLookAlike_data();
    void failuresLookAlike();
    void disabledOnlyAfterTheRightPassword();
    void earlierKeysFollowTodaysFold();
    void idsMadeOneAreRefusedByName_data();
    void idsMadeOneAreRefusedByName();
    void triesEndTheProgram();
    void forcedChangeCannotBeSkipped_data();
    void forcedChangeCannotBeSkipped();
    void expiredPasswordTakesTheForcedChange();
    void expiredPasswordCannotComeBack_data();
    void expiredPasswordCannotComeBack();
    void earlierBoxCutSignsInOnce_data();
    void earlierBoxCutSignsInOnce();
    void logOffAndSignInAgain();
    void logOffClosesTheLeavingUsersWindows();
    void expiryWarning_data();
    void expiryWarning();
    void exitAndCancel_data();
    void exitAndCancel();
    void unreachableDatabaseEndsAtTheSignIn();

private:
    // Counts calls to the exit handler installed in initTestCase; init sets it back to zero before
    // every test and data row.
    int m_exits = 0;
};

void TestLogin::initTestCase()
{
    isolateTestEnvironment();
    // Set once for the whole run, before any window is registered or opened.
    ui::timing().pleaseWaitMs = 0;
    registerAllWindows();
    // The handler only counts, so an "exit" leaves the windows as they were; exitAndCancel relies
    // on the main window still being visible afterwards. The exit code argument is ignored.
    FrmMain::setExitHandler([this](int) { ++m_exits; });
}

void TestLogin::init()
{
    m_exits = 0;
    modMarvesta::resetState();
    // Drops any Security/administratorPassword left by firstPasswordMustFitTheBoxes, so every
    // later test opens with the default administrator setup.
    QSettings().remove("Security");
}

void TestLogin::cleanup()
{
    // Closes the main window so the next test does not find the previous user's session.
    closeMain();
}

namespace {

// Answers the forced change with the old and the new password.
ModalInterceptor *forcedChange(const QString &old, const QString &fresh)
{
    // The caller owns the returned interceptor and holds it in a unique_ptr for as long as the
    // sign-in runs. The change window gets the new password twice, as new and verify; every other
    // dialog, such as SetupSistem in the first-run test, is rejected.
    return new ModalInterceptor([old, fresh](QDialog *d) {
        if (d->objectName() == "frmChangePassword")
            return changePassword(d, old, fresh, fresh);
        return int(QDialog::Rejected);
    });
}

// The connection windows that exist, and how many of them are shown.
QList<QWidget *> connectionPanels(int *shown)
{
    // shown must point to a valid int. Returning the widgets themselves, not just a count, lets
    // logOffAndSignInAgain compare lists and prove the same connection window is hidden and reused
    // rather than made again.
    QList<QWidget *> out;
    *shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "Engine") {
            out << w;
            *shown += w->isVisible() ? 1 : 0;
        }
    return out;
}

void storePeriod(Database &db)
{
    // Stores an accounting period so the sign-in's period check stays quiet. Tests that skip it,
    // like firstRunForcesTheAdministratorsChange, get the period message and the SetupSistem
    // dialog after the main window opens.
    db.exec("INSERT INTO MARVESTA (jenis, awalperiode, akhirperiode) VALUES ('jurnal', '2004-01-01', '2004-12-31')");
}

} // namespace

void TestLogin::firstRunForcesTheAdministratorsChange()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 1), QTime(9, 0)));
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    QVERIFY(w->isReady());
    // With no user yet, opening the sign-in seeds exactly one user and one SECURITY row.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), 1);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM SECURITY").toInt(), 1);
    std::unique_ptr<ModalInterceptor> modal(forcedChange("welkasur", "Admin2004"));
    // The id is typed in capitals, yet LOGININFO and the session state hold "Administrator" as
    // stored, while the status panel shows it upper-cased.
    signIn(w, "ADMINISTRATOR", "welkasur");
    QCOMPARE(rec.messages.first().title, QString("Initial Password"));
    QCOMPARE(rec.messages.first().text,
             QString("This is your initial password, you must change your password , Would you change now?"));
    // The whole road: change, LOGININFO, connection window, main window, period check.
    QCOMPARE(modal->opened, (QStringList{"frmChangePassword", "SetupSistem"}));
    QCOMPARE(rec.last().text, QString("Periode akuntansi belum diset, silahkan isikan terlebih dahulu"));
    QCOMPARE(rec.last().title, QString("Periode Sistem"));
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM LOGININFO"), QStringList{"Administrator"});
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), 0);
    QVERIFY(FrmMain::instance() && FrmMain::instance()->isVisible());
    QCOMPARE(FrmMain::instance()->panel(2)->text(), QString("ADMINISTRATOR"));
    QCOMPARE(modMarvesta::state().gUserID, QString("Administrator"));
    // QTRY_VERIFY keeps the event loop running until the sign-in window is deleted, which the
    // QPointer sees as null.
    QTRY_VERIFY(!w);
    bool engine = false;
    // The connection window counts only if it is visible and its label names the test database's
    // source.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == "Engine" && top->isVisible())
            engine = child<QLabel>(top, "txtDatabase")->text().contains("Connected to " + t.db().source().describe());
    QVERIFY(engine);
    QCOMPARE(m_exits, 0);
}

void TestLogin::firstPasswordMustFitTheBoxes_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("refused");
    // The 16/17 pair sits on the longest length the sign-in accepts for the administrator's first
    // password.
    QTest::newRow("16 characters") << "Rahasia-Panjang-" << false;
    QTest::newRow("17 characters") << "Rahasia-Panjang-2" << true;
}

void TestLogin::firstPasswordMustFitTheBoxes()
{
    QFETCH(QString, password);
    QFETCH(bool, refused);
    TestDb t;
    // With no user in the database, this setting supplies the administrator's first password. A
    // 17-character one is refused on opening: the window is not ready, the exit handler runs once
    // and no user is created.
    QSettings().setValue("Security/administratorPassword", password);
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    QCOMPARE(w->isReady(), !refused);
    QCOMPARE(m_exits, refused ? 1 : 0);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), refused ? 0 : 1);
    QCOMPARE(rec.count(), refused ? 1 : 0);
    if (!refused)
        return;
    // The refusal names the setting to correct but never repeats its value.
    QVERIFY(rec.last().text.contains("Security/administratorPassword"));
    QVERIFY(!rec.last().text.contains(password));
    // Once a user exists the setting no longer counts, however long it is.
    addUser(t.db(), plainUser("budi"), "rahasia1");
    rec.clear();
    m_exits = 0;
    // Hiding and showing again re-runs the opening check, which now finds budi and ignores the
    // over-long setting.
    w->hide();
    w->show();
    QVERIFY(w->isReady());
    QCOMPARE(rec.count(), 0);
}

void TestLogin::newUserEndToEnd()
{
    TestDb t;
    storePeriod(t.db());
    MessageRecorder rec;
    {
        // The administrator signs in on 1 March and makes budi from the console.
        FixedClock clock(QDateTime(QDate(2004, 3, 1), QTime(10, 0)));
        // Each block limits its FixedClock and ModalInterceptor to one step, so the later clock
        // and handlers are not stacked on the earlier ones.
        std::unique_ptr<ModalInterceptor> modal(forcedChange("welkasur", "Admin2004"));
        signIn(openLogin(), "Administrator", "welkasur");
        QVERIFY(FrmMain::instance());
    }
    {
        FixedClock clock(QDateTime(QDate(2004, 3, 1), QTime(10, 5)));
        ModalInterceptor modal([](QDialog *d) {
            if (d->objectName() == "AccessControl") {
                d->findChild<QAction *>("mnuBuatUser")->trigger();
                return 0;
            }
            if (d->objectName() == "ConfirmPassword") {
                type(d, "txtConfirm", "budi1234");
                return int(QDialog::Accepted);
            }
            if (d->objectName() != "AddUser")
                return 0;
            type(d, "txtUserID", "budi");
            type(d, "txtUserName", "Budi Santoso");
            child<QPlainTextEdit>(d, "txtDescription")->setPlainText("Staf akuntansi");
            type(d, "txtPassword", "budi1234");
            child<QComboBox>(d, "cbEntitlement")->setCurrentIndex(0);
            child<QCheckBox>(d, "ckEnabled")->setChecked(true);
            child<QCheckBox>(d, "ckInitial")->setChecked(true);
            // With both weekend boxes cleared, the row at 228 stores saturday and sunday as 0 and
            // the weekdays as 1.
            child<QCheckBox>(d, "saturday")->setChecked(false);
            child<QCheckBox>(d, "Sunday")->setChecked(false);
            // Only day and end year are set; the month and start year are left as the form fills
            // them, and under the fixed clock the stored start and end dates come out as the first
            // and last day of that month.
            child<QComboBox>(d, "TanggalAwal")->setCurrentText("1");
            child<QComboBox>(d, "TanggalAkhir")->setCurrentText("31");
            child<QComboBox>(d, "TahunAkhir")->setCurrentText("2004");
            child<QTimeEdit>(d, "StartTime")->setTime(QTime(8, 0));
            child<QTimeEdit>(d, "EndTime")->setTime(QTime(17, 0));
            click(d, "cmdAdd");
            return 0;
        });
        FrmMain::instance()->runItem("mnuAccess");
        QCOMPARE(modal.opened, (QStringList{"AccessControl", "AddUser", "ConfirmPassword"}));
        QCOMPARE(rec.last().text, QString("User berhasil ditambahkan"));
    }
    // queryRows joins each row's columns with "|"; createdby is the administrator who was signed
    // in while the user was made.
    QCOMPARE(queryRows(t.db(), "SELECT userid, enabled, initial, createdby, monday, friday, saturday, sunday "
                               "FROM TABELUSER WHERE userid = 'budi'"),
             QStringList{"budi|1|1|Administrator|1|1|0|0"});
    const auto budi = UserStore::find(t.db(), "budi");
    QCOMPARE(budi->startdate, QDate(2004, 3, 1));
    QCOMPARE(budi->enddate, QDate(2004, 3, 31));
    QCOMPARE(budi->starttime, QTime(8, 0));
    QCOMPARE(budi->endtime, QTime(17, 0));
    {
        // The administrator logs off; budi signs in on Tuesday 2 March at 09:00.
        ModalInterceptor modal([](QDialog *d) {
            if (d->objectName() == "frmExit")
                click(d, "cmdOK");
            return 0;
        });
        FrmMain::instance()->runItem("mnuExit");
    }
    // The main window is hidden, not destroyed; shownLogin finds the sign-in window shown again.
    QVERIFY(!FrmMain::instance()->isVisible());
    FrmLogin *login = shownLogin();
    QVERIFY(login);
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    // Keeps the messages so far for the password scan at 275, then clears the recorder so the
    // counts below cover budi's sign-in only.
    QList<ui::Message> seen = rec.messages;
    rec.clear();
    int changeTries = 0;
    // changeTries counts how often the change window opens. The first attempt with a
    // three-character password must be refused with the length message while the window stays
    // open, so the second attempt is made in the same window and the count ends at 1.
    ModalInterceptor modal([&changeTries](QDialog *d) {
        if (d->objectName() != "frmChangePassword")
            return 0;
        // A too-short password is refused first; the window stays.
        ++changeTries;
        // Returning Accepted here would skip the real change; the asserts at 263 and 266 would
        // then fail.
        if (changePassword(d, "budi1234", "abc", "abc") == QDialog::Accepted)
            return int(QDialog::Accepted);
        return changePassword(d, "budi1234", "budi5678", "budi5678");
    });
    signIn(login, "budi", "budi1234");
    QCOMPARE(rec.messages.first().title, QString("Initial Password"));
    QCOMPARE(rec.messages.value(1).text, QString("Password harus terdiri dari 4 sampai 16 karakter"));
    QCOMPARE(rec.messages.value(1).title, QString("Panjang Password"));
    QCOMPARE(rec.count(), 2);
    QCOMPARE(changeTries, 1);
    QVERIFY(FrmMain::instance()->isVisible());
    // The status panel shows the signed-in id upper-cased, here "BUDI".
    QCOMPARE(FrmMain::instance()->panel(2)->text(), QString("BUDI"));
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM LOGININFO WHERE userid = 'budi'"), QStringList{"budi"});
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER WHERE userid = 'budi'").toInt(), 0);
    QVERIFY(PasswordHash::verify(UserStore::find(t.db(), "budi")->passwordHash, "budi5678"));
    QCOMPARE(m_exits, 0);
    // No message ever shows a password.
    seen << rec.messages;
    // Checks every message title and text from the whole test, including the administrator's part,
    // against every password that was typed.
    for (const ui::Message &m : seen)
        for (const char *p : {"welkasur", "Admin2004", "budi1234", "budi5678", "abc"})
            QVERIFY2(!m.text.contains(p) && !m.title.contains(p), qPrintable(m.text));
}

void TestLogin::failuresLookAlike_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("stamped");
    // All three rows must give the same message. stamped is whether budi's lastfailed gets set:
    // only when the id exists, even though the password only differs in case or in a trailing
    // blank.
    QTest::newRow("unknown id") << "nobody" << "rahasia1" << false;
    QTest::newRow("wrong password") << "budi" << "Rahasia1" << true;
    // Unlike the id, where a blank is ignored (see 644), a blank in the password counts and makes
    // it wrong.
    QTest::newRow("password with a blank") << "budi" << "rahasia1 " << true;
}

void TestLogin::failuresLookAlike()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, stamped);
    TestDb t;
    // With seconds in the clock, the comparison at 307 also checks that the failure stamp keeps
    // them.
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0, 7)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    signIn(w, id, password);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Invalid user ID or password, password is case sensitive, please retype again"));
    QCOMPARE(rec.last().title, QString("Login Failed"));
    // After a failure the id stays, the password is cleared and focus moves to the password box
    // for the retry.
    QCOMPARE(child<QLineEdit>(w, "txtUserID")->text(), id);
    QCOMPARE(child<QLineEdit>(w, "txtPassword")->text(), QString());
    QCOMPARE(w->focusWidget(), child<QWidget>(w, "txtPassword"));
    // For the unknown id, budi's row is untouched, so the null value reads back as an invalid
    // QDateTime.
    QCOMPARE(Dates::dateTimeFromSql(t.db().scalar("SELECT lastfailed FROM TABELUSER WHERE userid = 'budi'")),
             stamped ? Dates::now() : QDateTime());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    QVERIFY(!FrmMain::instance());
}

void TestLogin::disabledOnlyAfterTheRightPassword()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    // The disabled flag is only revealed after the right password; a wrong one gets the ordinary
    // invalid message, so it does not show whether the account exists.
    addUser(t.db(), plainUser("sari", [](UserRecord &u) { u.enabled = false; }), "rahasia2");
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    signIn(w, "sari", "salah123");
    signIn(w, "sari", "rahasia2");
    QCOMPARE(rec.messages.value(0).text,
             QString("Invalid user ID or password, password is case sensitive, please retype again"));
    QCOMPARE(rec.messages.value(1).text,
             QString("Your account is currently disabled, please contact your Local Administrator"));
    // Neither attempt records a last login.
    QVERIFY(t.db().scalar("SELECT lastlogin FROM TABELUSER").isNull());
    QVERIFY(!FrmMain::instance());
}

void TestLogin::earlierKeysFollowTodaysFold()
{
    // A user and his sign-ins keyed by an earlier version's fold, which kept "i̇" apart from "İ": opening
    // the book keys them as today, so the id in any case finds him and the audit stays his.
    TestDb t;
    Database &db = t.db();
    storePeriod(db);
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    const QString dedi = QString::fromUtf8("dedi\u0307"), key = QString::fromUtf8("ded\u0130");
    // The rows use the raw id as their key, the way an earlier fold left them, in all three
    // tables.
    db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
            {dedi, PasswordHash::hash("rahasia1"), dedi});
    db.exec("INSERT INTO LOGININFO (userid, login, useridkey) VALUES (?, '2004-03-01 08:00:00', ?)", {dedi, dedi});
    db.exec("INSERT INTO LOGOUTINFO (userid, logout, useridkey) VALUES (?, '2004-03-01 17:00:00', ?)", {dedi, dedi});
    // Opening the schema re-keys existing rows in TABELUSER, LOGININFO and LOGOUTINFO to today's
    // fold, as the next two checks show.
    Schema::ensure(db);
    QCOMPARE(queryRows(db, "SELECT useridkey FROM TABELUSER"), QStringList{key});
    QCOMPARE(queryRows(db, "SELECT useridkey FROM LOGOUTINFO"), QStringList{key});
    MessageRecorder rec;
    // Signing in with the upper-case spelling finds the user through the re-keyed column, and the
    // session keeps the id as stored.
    signIn(openLogin(), QString::fromUtf8("DED\u0130"), "rahasia1");
    QCOMPARE(rec.lastText(), QString());
    QVERIFY(FrmMain::instance() && FrmMain::instance()->isVisible());
    QCOMPARE(modMarvesta::state().gUserID, dedi);
    // Two rows: the re-keyed earlier sign-in and the new one, both under today's key.
    QCOMPARE(queryRows(db, "SELECT useridkey FROM LOGININFO"), (QStringList{key, key}));
}

void TestLogin::idsMadeOneAreRefusedByName_data()
{
    // dedi̇ (keyed by an earlier fold, password rahasia1) and DEDİ (rahasia2), which today's fold makes one id.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("named");
    // named means the refusal names both stored ids. It needs the password of one of the two
    // users, whichever spelling is typed: row 3 types the other user's password and is still
    // named, while row 4, matching neither, gets the ordinary invalid message.
    QTest::newRow("dedi̇ as stored, its password") << QString::fromUtf8("dedi\u0307") << "rahasia1" << true;
    QTest::newRow("DEDİ as stored, its password") << QString::fromUtf8("DED\u0130") << "rahasia2" << true;
    QTest::newRow("Dedi̇, the other's password") << QString::fromUtf8("Dedi\u0307") << "rahasia2" << true;
    QTest::newRow("dedİ, a wrong password") << QString::fromUtf8("ded\u0130") << "salah123" << false;
}

void TestLogin::idsMadeOneAreRefusedByName()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, named);
    TestDb t;
    Database &db = t.db();
    storePeriod(db);
    // The policy table is made first so the snapshot at 383 already includes it.
    PolicyStore::ensure(db);
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    const QString dedi = QString::fromUtf8("dedi\u0307"), dedI = QString::fromUtf8("DED\u0130");
    db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
            {dedi, PasswordHash::hash("rahasia1"), dedi});
    db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
            {dedI, PasswordHash::hash("rahasia2"), QString::fromUtf8("ded\u0130")});
    db.exec("INSERT INTO LOGININFO (userid, login, useridkey) VALUES (?, '2004-03-01 08:00:00', ?)", {dedi, dedi});
    // Opening the book keeps both keys: today's would be one.
    const QStringList before = dbSnapshot(db);
    Schema::ensure(db);
    QCOMPARE(dbSnapshot(db), before);
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    signIn(w, id, password);
    QCOMPARE(rec.lastText(), named ? "User ID '" + dedI + "' and '" + dedi +
                                         "' are stored as one user ID, please contact your Local Administrator"
                                   : QString("Invalid user ID or password, password is case sensitive, please "
                                             "retype again"));
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Login Failed"));
    QVERIFY(!FrmMain::instance());
    // The refusal writes nothing either, not even a failure stamp.
    QCOMPARE(dbSnapshot(db), before);
}

void TestLogin::triesEndTheProgram()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    // With 2 as the second policy value, two failed presses each show a message and the third
    // press ends the program.
    setPolicy(t.db(), 0, 2);
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    signIn(w, "budi", "salah1");
    signIn(w, "budi", "salah2");
    QCOMPARE(m_exits, 0);
    QCOMPARE(rec.count(), 2);
    // The third press ends the program, even with the right password.
    signIn(w, "budi", "rahasia1");
    QCOMPARE(m_exits, 1);
    // The third press ends the program without showing a message or writing a login row.
    QCOMPARE(rec.count(), 2);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    QVERIFY(!FrmMain::instance());
    // Shown again (after a log-off), the count starts over.
    w->hide();
    w->show();
    QCOMPARE(w->tries(), 0);
}

void TestLogin::forcedChangeCannotBeSkipped_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("No to the question") << false;
    QTest::newRow("Cancel in the password window") << true;
}

void TestLogin::forcedChangeCannotBeSkipped()
{
    QFETCH(bool, answerYes);
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    addUser(t.db(), plainUser("budi", [](UserRecord &u) { u.initial = true; }), "rahasia1");
    MessageRecorder rec;
    // The answer to the "Initial Password" question; No ends the program at once, Yes opens the
    // change window.
    rec.answers << (answerYes ? QMessageBox::Yes : QMessageBox::No);
    ModalInterceptor modal; // the password window is closed without OK
    signIn(openLogin(), "budi", "rahasia1");
    // Whichever path is taken, the program ends once, no login row is written, the initial flag
    // stays set and the session holds no id.
    QCOMPARE(modal.opened, answerYes ? QStringList{"frmChangePassword"} : QStringList());
    QCOMPARE(m_exits, 1);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), 1);
    QVERIFY(!FrmMain::instance());
    QCOMPARE(modMarvesta::state().gUserID, QString());
}

void TestLogin::expiredPasswordTakesTheForcedChange()
{
    TestDb t;
    storePeriod(t.db());
    setPolicy(t.db(), 30, 3);
    // The password is set at 10:00 and expires 30 days later. One minute before that moment the
    // sign-in is silent; one second after, the forced change runs and, as 469 checks, moves the
    // expiry to 30 days from the new now.
    addUser(t.db(), plainUser("budi"), "rahasia1", QDateTime(QDate(2004, 3, 2), QTime(10, 0)), 30);
    MessageRecorder rec;
    {
        FixedClock clock(QDateTime(QDate(2004, 4, 1), QTime(9, 59)));
        signIn(openLogin(), "budi", "rahasia1");
        QCOMPARE(rec.count(), 0);
        QVERIFY(FrmMain::instance());
    }
    // Closes the first session so the second sign-in starts from a fresh sign-in window.
    closeMain();
    FixedClock clock(QDateTime(QDate(2004, 4, 1), QTime(10, 0, 1)));
    std::unique_ptr<ModalInterceptor> modal(forcedChange("rahasia1", "baru1234"));
    signIn(openLogin(), "budi", "rahasia1");
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Password Expired"));
    QCOMPARE(rec.last().text,
             QString("Your password has expired, you must change your password. Would you change now?"));
    QCOMPARE(Dates::dateTimeFromSql(t.db().scalar("SELECT expired FROM TABELUSER")), Dates::now().addDays(30));
    QVERIFY(FrmMain::instance());
}

void TestLogin::expiredPasswordCannotComeBack_data()
{
    // An expired "rahasia-awal-01?" stored now or by an earlier version; a look-alike typed at the sign-in and
    // whether it signs in (only through the earlier box's cut); the new password the forced change refuses as
    // the old one, and the one it takes.
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<QString>("same");
    QTest::addColumn<QString>("fresh");
    const QString stem = "rahasia-awal-01";
    const QString grin = QString::fromUcs4(U"\U0001F600"), cool = QString::fromUcs4(U"\U0001F60E");
    // Stored now: the typed look-alike is refused. During the change, reusing the expired text is
    // refused as the old password, and the look-alike itself is then taken as the new one.
    QTest::newRow("stored now") << false << stem + grin << false << stem + "?" << stem + grin;
    // Stored as earlierHash: the look-alike signs in, so it counts as the old password in the
    // change and is refused there; a different emoji is taken.
    QTest::newRow("stored before, cut by its box") << true << stem + grin << true << stem + grin << stem + cool;
}

void TestLogin::expiredPasswordCannotComeBack()
{
    QFETCH(bool, earlier);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    QFETCH(QString, same);
    QFETCH(QString, fresh);
    TestDb t;
    storePeriod(t.db());
    setPolicy(t.db(), 30, 3);
    const QString expired = "rahasia-awal-01?";
    addUser(t.db(), plainUser("budi"), expired, QDateTime(QDate(2004, 3, 2), QTime(10, 0)), 30);
    // Overwrites the current hash with earlierHash of the expired password's UTF-8 bytes.
    if (earlier)
        UserStore::storeHash(t.db(), "budi", earlierHash(expired.toUtf8()));
    const QString before = UserStore::find(t.db(), "budi")->passwordHash;
    FixedClock clock(QDateTime(QDate(2004, 4, 2), QTime(9, 0)));
    MessageRecorder rec;
    QStringList refusals;
    QString storedAtTheChange;
    // When the change window opens, records the stored hash, then tries the old text as the new
    // password (expecting a refusal) before the real new one.
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() != "frmChangePassword")
            return int(QDialog::Rejected);
        storedAtTheChange = UserStore::find(t.db(), "budi")->passwordHash;
        // The old password typed in the change is whatever actually signed in: the look-alike if
        // it was admitted, the expired text otherwise.
        const QString old = admitted ? typed : expired;
        changePassword(d, old, same, same);
        refusals << rec.lastText();
        return changePassword(d, old, fresh, fresh);
    });
    FrmLogin *w = openLogin();
    signIn(w, "budi", typed);
    QCOMPARE(FrmMain::instance() != nullptr, admitted);
    // When refused, the ordinary invalid message comes first, and the real expired password is
    // then used to reach the change.
    if (!admitted) {
        QCOMPARE(rec.lastText(), QString::fromLatin1(SignIn::InvalidText));
        signIn(w, "budi", expired);
    }
    QVERIFY(FrmMain::instance());
    // The sign-in stored nothing; the change refused the old text and took the new one.
    QCOMPARE(storedAtTheChange, before);
    QCOMPARE(refusals, QStringList{"Password baru tidak boleh sama dengan password lama"});
    // The checks run a minute after the fixed now.
    const QDateTime later = Dates::now().addSecs(60);
    // Each old text except the new one no longer signs in. In the "stored now" row the typed
    // look-alike equals fresh and is skipped.
    for (const QString &old : {expired, typed, same})
        if (old != fresh)
            QCOMPARE(SignIn::check(t.db(), "budi", old, later).outcome, SignIn::Outcome::Invalid);
    // The new password signs in with no change pending.
    const SignIn::Result r = SignIn::check(t.db(), "budi", fresh, later);
    QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
    QCOMPARE(r.mustChange, SignIn::MustChange::No);
}

void TestLogin::earlierBoxCutSignsInOnce_data()
{
    // A password crossing the 16th code point as typed, which an earlier version's box cut there and
    // composed what it kept: its owner types it key by key, signs in with it once and chooses a new one.
    QTest::addColumn<QString>("password");
    // 15 letters plus a two-code-point flag: the 16th code point is the flag's first half, so the
    // cut keeps half a flag.
    const QString a15(15, QLatin1Char('a'));
    const QString flag = QString::fromUcs4(U"\U0001F1EE\U0001F1E9");
    QTest::newRow("flag") << a15 + flag;
    QTest::newRow("skin tone") << a15 + QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    QTest::newRow("joined family") << a15 + QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Accents typed apart, each a place of its own in the box; the tilde on "g" has no composed form.
    QTest::newRow("accent written apart") << QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-12g\u0303");
    QTest::newRow("16 characters, accents apart") << QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123");
    // e plus its accent take two places, so the 14 letters fill 16 code points and the whole flag
    // is dropped.
    QTest::newRow("an accent apart before a flag") << QString::fromUtf8("e\u0301") + QString(14, 'a') + flag;
    // 17 code points; the cut keeps e with its first mark and drops the second, and composing
    // turns that pair into one character.
    QTest::newRow("two marks apart in 16th place")
        << QString(14, QLatin1Char('c')) + QString::fromUtf8("e\u0301\u0323");
    QTest::newRow("an accent apart before a skin tone")
        << QString::fromUtf8("Cafe\u0301") + QString(11, 'x') + QString::fromUcs4(U"\U0001F44D\U0001F3FD");
}

void TestLogin::earlierBoxCutSignsInOnce()
{
    QFETCH(QString, password);
    TestDb t;
    storePeriod(t.db());
    // The placeholder password is replaced at 568 by the hash that the old box would have stored.
    addUser(t.db(), plainUser("budi"), "x1234");
    // What that box stored: the first 16 code points as typed, composed.
    const QList<uint> typed = password.toUcs4();
    // QList<uint> and char32_t hold the same 32-bit code points, so the buffer is read as it
    // stands.
    const QString kept = QString::fromUcs4(reinterpret_cast<const char32_t *>(typed.constData()), 16)
                             .normalized(QString::NormalizationForm_C);
    const QString before = earlierHash(kept.toUtf8());
    UserStore::storeHash(t.db(), "budi", before);
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    MessageRecorder rec;
    QString storedAtTheChange;
    const QString fresh = "baru-1234";
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() != "frmChangePassword")
            return int(QDialog::Rejected);
        storedAtTheChange = UserStore::find(t.db(), "budi")->passwordHash;
        typeKeys(d, "txtOldPassword", password);
        typeKeys(d, "txtNewPassword", fresh);
        typeKeys(d, "txtVerifyPassword", fresh);
        click(d, "cmdOK");
        return d->result();
    });
    FrmLogin *w = openLogin();
    type(w, "txtUserID", "budi");
    typeKeys(w, "txtPassword", password);
    // Typed key by key, the full password stays in the box uncut.
    QCOMPARE(child<QLineEdit>(w, "txtPassword")->text(), password);
    click(w, "cmdOK");
    // A sign-in that matches only through the cut counts as expired: the single message is
    // "Password Expired" and the change window opens.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Password Expired"));
    QCOMPARE(modal.opened, QStringList{"frmChangePassword"});
    QVERIFY(FrmMain::instance());
    // The sign-in stored nothing; from the change on, only the new password signs in.
    QCOMPARE(storedAtTheChange, before);
    const QDateTime later = Dates::now().addSecs(60);
    // After the change even the full typed password is refused; only the new one signs in.
    QCOMPARE(SignIn::check(t.db(), "budi", password, later).outcome, SignIn::Outcome::Invalid);
    const SignIn::Result r = SignIn::check(t.db(), "budi", fresh, later);
    QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
    QCOMPARE(r.mustChange, SignIn::MustChange::No);
}

void TestLogin::logOffAndSignInAgain()
{
    TestDb t;
    storePeriod(t.db());
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia2");
    MessageRecorder rec;
    signIn(openLogin(), "budi", "rahasia1");
    FrmMain *main = FrmMain::instance();
    QVERIFY(main && main->isVisible());
    int shown = 0;
    // Exactly one connection window exists and is shown while budi is signed in.
    const QList<QWidget *> panels = connectionPanels(&shown);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(shown, 1);
    QString item, description, status;
    {
        // Reads the status panel at the moment the exit window opens, with the text of its first
        // choice and its description, then confirms that choice, which is log off.
        ModalInterceptor modal([&](QDialog *d) {
            if (d->objectName() == "frmExit") {
                status = main->panel(1)->text();
                item = child<QComboBox>(d, "cbExit")->itemText(0);
                description = child<QLabel>(d, "lblDes")->text();
                click(d, "cmdOK");
            }
            return 0;
        });
        // budi's last status text, which must not greet the next user.
        main->runItem("mnuAccess");
        main->runItem("mnuExit");
    }
    // The status still shows the text left by the access item when the exit window opens; 649
    // checks it is reset for the next user.
    QCOMPARE(status, QString("Acces Control"));
    QCOMPARE(item, QString("Log off budi"));
    QCOMPARE(description, QString("Log off current session and let other user to access Sorvanta, and database "
                                  "connection still alive"));
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM LOGOUTINFO"), QStringList{"budi"});
    QVERIFY(!main->isVisible());
    // The connection window goes with the main window, so nothing covers the sign-in.
    QCOMPARE(connectionPanels(&shown), panels);
    QCOMPARE(shown, 0);
    QCOMPARE(modMarvesta::state().gUserID, QString());
    FrmLogin *login = shownLogin();
    QVERIFY(login);
    // Blanks around the id count no more than when it was made.
    signIn(login, " sari ", "rahasia2");
    QCOMPARE(modMarvesta::state().gUserID, QString("sari"));
    // The main window object is reused for the next user, with the status reset to "Ready" and the
    // same connection window shown again.
    QCOMPARE(FrmMain::instance(), main);
    QVERIFY(main->isVisible());
    QCOMPARE(main->panel(2)->text(), QString("SARI"));
    QCOMPARE(main->panel(1)->text(), QString("Ready"));
    QCOMPARE(connectionPanels(&shown), panels);
    QCOMPARE(shown, 1);
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM LOGININFO ORDER BY userid"), (QStringList{"budi", "sari"}));
    // Only budi's log-off wrote a logout row; sari's sign-in wrote a login row.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 1);
    QCOMPARE(m_exits, 0);
    QCOMPARE(rec.count(), 0);
}

void TestLogin::logOffClosesTheLeavingUsersWindows()
{
    TestDb t;
    storePeriod(t.db());
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia2");
    signIn(openLogin(), "budi", "rahasia1");
    FrmMain *main = FrmMain::instance();
    // Whatever this item opens must not be visible after the log-off (see 691).
    main->runItem("mnuCalc");
    QStringList leftOpen;
    bool changeShown = false;
    ModalInterceptor modal([&](QDialog *d) {
        if (d->objectName() == "frmExit") {
            click(d, "cmdOK");
            return 0;
        }
        if (d->objectName() != "frmChangePassword")
            return 0;
        // Half-typed, and left open while Keluar is reached through the accessible interface.
        d->show();
        type(d, "txtOldPassword", "rahasia1");
        changeShown = d->isVisible();
        // Triggers the exit action while the change window is still open; the frmExit branch above
        // confirms the log-off inside this callback.
        main->action("mnuExit")->trigger();
        // Taken inside the callback, right after the log-off, while the change window would still
        // be open if the log-off left it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                leftOpen << w->objectName();
        // The change was never confirmed, which is why budi's password is unchanged at 701.
        return d->result();
    });
    main->runItem("mnuChangePassword");
    QVERIFY(changeShown);
    QCOMPARE(modal.opened, (QStringList{"frmChangePassword", "frmExit"}));
    // Only the sign-in is left for the next user.
    QCOMPARE(leftOpen, QStringList{"frmLogin"});
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM LOGOUTINFO"), QStringList{"budi"});
    signIn(shownLogin(), "sari", "rahasia2");
    QStringList shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w->objectName();
    shown.sort();
    // Sorted so the order of top-level widgets does not matter.
    QCOMPARE(shown, (QStringList{"Engine", "frmMain"}));
    // Nothing of budi's session was saved on the way out.
    QVERIFY(PasswordHash::verify(UserStore::find(t.db(), "budi")->passwordHash, "rahasia1"));
    QCOMPARE(m_exits, 0);
}

void TestLogin::expiryWarning_data()
{
    // The policy's warning days, when the password expires (seconds after the
    // sign-in at 9:00; 0: never) and the warning shown, if any.
    QTest::addColumn<int>("cycleDay");
    QTest::addColumn<qint64>("expiresIn");
    QTest::addColumn<QString>("warning");
    const qint64 day = 24 * 3600;
    const QString inDays = "Your password will expire in %1 day(s), please change your password";
    // With 0 warning days nothing is shown, even though the password expires within a day.
    QTest::newRow("no warning days") << 0 << day << "";
    // 5 days ahead with 5 warning days still warns, while 6 days ahead does not (next row).
    QTest::newRow("at the boundary") << 5 << 5 * day << inDays.arg(5);
    QTest::newRow("a day beyond") << 5 << 6 * day << "";
    // Two hours after 09:00 is still the same day, so the "today" wording is used.
    QTest::newRow("later today") << 5 << qint64(7200) << "Your password expires today, please change your password";
    // 09:00 plus 15 hours is midnight on the next day, which counts as 1 day and falls inside 1
    // warning day.
    QTest::newRow("tomorrow") << 1 << qint64(15 * 3600) << inDays.arg(1);
    // 0 leaves expired null, so there is no expiry to warn about.
    QTest::newRow("never expires") << 5 << qint64(0) << "";
}

void TestLogin::expiryWarning()
{
    QFETCH(int, cycleDay);
    QFETCH(qint64, expiresIn);
    QFETCH(QString, warning);
    TestDb t;
    storePeriod(t.db());
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    FixedClock clock(now);
    addUser(t.db(), plainUser("budi"), "rahasia1");
    t.db().exec("UPDATE TABELUSER SET expired = ?",
                {expiresIn ? QVariant(Dates::toSqlDateTime(now.addSecs(expiresIn))) : QVariant()});
    // cycleDay is the fifth policy value; the rest are the same for every row.
    PolicyStore::save(t.db(), {30, 3, 4, 16, cycleDay, 0});
    // Each message with whether the main window was up when it came.
    QStringList shown;
    // Records each message with a note of whether the main window was already visible. The
    // expected strings carry no note, so the warning must come before the main window is shown.
    ui::setMessageHandler([&shown](const ui::Message &m) {
        shown << m.title + ": " + m.text
                     + (FrmMain::instance() && FrmMain::instance()->isVisible() ? " (over main)" : "");
        return QMessageBox::Ok;
    });
    signIn(openLogin(), "budi", "rahasia1");
    // Clears the handler so later message boxes are not recorded here.
    ui::setMessageHandler({});
    QCOMPARE(shown, warning.isEmpty() ? QStringList() : QStringList{"Password Expiry: " + warning});
    QVERIFY(FrmMain::instance() && FrmMain::instance()->isVisible());
    QCOMPARE(modMarvesta::state().gUserID, QString("budi"));
}

void TestLogin::exitAndCancel_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("exits");
    // Choice 1 with cmdOK writes one logout row and ends the program once; cancel writes nothing
    // and leaves the session open.
    QTest::newRow("exit to windows") << 1 << "cmdOK" << 1 << 1;
    QTest::newRow("cancel") << 0 << "cmdCancel" << 0 << 0;
}

void TestLogin::exitAndCancel()
{
    QFETCH(int, choice);
    QFETCH(QString, button);
    QFETCH(int, rows);
    QFETCH(int, exits);
    TestDb t;
    storePeriod(t.db());
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    signIn(openLogin(), "budi", "rahasia1");
    QString description;
    ModalInterceptor modal([&](QDialog *d) {
        // Every dialog opened by the exit item is handled the same way; it sets the choice before
        // reading the description that goes with it.
        child<QComboBox>(d, "cbExit")->setCurrentIndex(choice);
        description = child<QLabel>(d, "lblDes")->text();
        click(d, qPrintable(button));
        return 0;
    });
    FrmMain::instance()->runItem("mnuExit");
    if (choice == 1)
        QCOMPARE(description, QString("Exit Sorvanta to keep database safe and back to Windows"));
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), rows);
    QCOMPARE(m_exits, exits);
    // The main window is still visible because the exit handler only counts.
    QVERIFY(FrmMain::instance()->isVisible());
    // After an exit, closing the main window writes no second row.
    FrmMain::instance()->close();
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM LOGOUTINFO").toInt(), 1);
}

void TestLogin::unreachableDatabaseEndsAtTheSignIn()
{
    // Closes every open connection and saves a data source whose SQLite file lies in a folder that
    // does not exist.
    Database::closeAll();
    DataSource bad;
    bad.name = "Akuntansi";
    bad.driver = Dialect::Sqlite;
    bad.file = "/proc/no/such/folder/akuntansi.sqlite";
    bad.save();
    MessageRecorder rec;
    QPointer<FrmLogin> w = openLogin();
    // Opening the sign-in against that source ends the program once, with one "Database Failed"
    // message that names the path.
    QCOMPARE(m_exits, 1);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Database Failed"));
    QVERIFY(rec.last().text.contains("/proc/no/such/folder"));
    QVERIFY(!w->isReady());
    // Pressing OK on a sign-in that is not ready adds no message.
    signIn(w, "Administrator", "welkasur");
    QCOMPARE(rec.count(), 1);
    // Removes the saved source; init only clears the Security group, so without this later tests
    // would still find it.
    QSettings().remove("Akuntansi");
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"

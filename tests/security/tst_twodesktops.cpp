/*
 * Checks that the user-maintenance window ("ModifyUser") and the security-setting dialog
 * ("frmSecuritySetting") write only the columns their own user changed when a second connection
 * has already updated the same row. Each test builds a fresh TestDb, seeds a user or policy row,
 * opens the window and edits a control or leaves it alone. An OtherDesktop then runs its UPDATE,
 * and the test clicks the save button and checks the recorded messages, the button state and the
 * row read back through queryRows. The other desktop always writes after the window is opened and
 * before the save, and that order is what each case depends on.
 */
#include "app/Registry.h"
#include "db/RowEdit.h"
#include "security/PasswordHash.h"
#include "security/SecurityFixture.h"
#include "security/SignInKit.h"
#include "security/ui/UserWindow.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>
#include <memory>

using namespace kit;

// Two desktops on one book: the user maintenance and the security setting write only what
// their user changed, and never over what another desktop saved meanwhile.
class TestSecurityTwoDesktops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void userSave_data();
    void userSave();
    void untouchedUserSaveKeepsNulls();
    void storedFormsSaveAsRead_data();
    void storedFormsSaveAsRead();
    void settingSave_data();
    void settingSave();
};

namespace {

// Full TABELUSER column list used to snapshot the row; storedFormsSaveAsRead also parses this text
// into column names, so it must keep the "SELECT a, b, ... FROM" layout with ", " separators.
const char UserRow[] = "SELECT userid, password, enabled, username, initial, description, entitlement, startdate, "
                       "enddate, starttime, endtime, monday, tuesday, wednesday, thursday, friday, saturday, sunday, "
                       "datecreated, timecreated, createdby, expired, datemodified, timemodified, modifiedby, "
                       "lastlogin, lastfailed, useridkey FROM TABELUSER";

// Builds a registered window by name with no parent; the unique_ptr deletes it when the test
// function returns.
std::unique_ptr<QWidget> open(const char *name)
{
    return std::unique_ptr<QWidget>(ui::createWindow(QString::fromLatin1(name), nullptr));
}

// Indexed by settingSave's "typed" column; the order matches SettingRow and the columns array in
// settingSave, so index 1 is txtTries and maximumtries, and index 5 is txtTimeOut and timeout.
const char *const SettingBoxes[6] = {"txtExpired", "txtTries", "txtMinimum", "txtMaximum", "txtCycleDay", "txtTimeOut"};
const char SettingRow[] = "SELECT expired, maximumtries, minimumlength, maximumlength, cycleday, timeout FROM SECURITY";

} // namespace

void TestSecurityTwoDesktops::initTestCase()
{
    // Runs once for the whole class; ui::createWindow can only find "ModifyUser" and
    // "frmSecuritySetting" after registerAllWindows.
    isolateTestEnvironment();
    registerAllWindows();
}

void TestSecurityTwoDesktops::init()
{
    // QtTest calls init before every test function, so each case starts from clean shared state;
    // gUserID is the value later expected in modifiedby.
    modMarvesta::resetState();
    modMarvesta::state().gUserID = "Administrator";
}

void TestSecurityTwoDesktops::userSave_data()
{
    QTest::addColumn<QString>("typed");     // txtUserName, txtPassword, ckEnabled, or nothing
    QTest::addColumn<QString>("meanwhile"); // an UPDATE of the other desktop
    QTest::addColumn<QString>("outcome");   // saved, refused, gone
    // A case is refused only when the control typed here writes the same column the other desktop
    // changed; "gone" comes from changing userid and useridkey, so no row for 'budi' remains to
    // save into.
    QTest::newRow("untouched, other name") << ""
                                           << "username = 'Nama B'"
                                           << "saved";
    QTest::newRow("untouched, other flag") << ""
                                           << "enabled = 0"
                                           << "saved";
    QTest::newRow("name typed over") << "txtUserName"
                                     << "username = 'Nama B'"
                                     << "refused";
    QTest::newRow("name typed, other description") << "txtUserName"
                                                   << "description = 'Dari B'"
                                                   << "saved";
    QTest::newRow("flag typed over") << "ckEnabled"
                                     << "enabled = 0"
                                     << "refused";
    QTest::newRow("password typed, other name") << "txtPassword"
                                                << "username = 'Nama B'"
                                                << "saved";
    QTest::newRow("password typed over") << "txtPassword"
                                         << "password = 'lain'"
                                         << "refused";
    QTest::newRow("renamed elsewhere") << "txtUserName"
                                       << "userid = 'budi2', useridkey = 'BUDI2'"
                                       << "gone";
}

void TestSecurityTwoDesktops::userSave()
{
    QFETCH(QString, typed);
    QFETCH(QString, meanwhile);
    QFETCH(QString, outcome);
    TestDb t;
    Database &db = t.db();
    addUser(db, plainUser("budi"), "rahasia1");
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    // Any modal dialog raised during the save gets txtConfirm filled with the same new password
    // that is typed into txtPassword, and then OK is clicked.
    ModalInterceptor modal([](QDialog *d) {
        type(d, "txtConfirm", "baru1234");
        click(d, "cmdOK");
        return d->result();
    });
    auto w = open("ModifyUser");
    if (typed == "txtUserName" || typed == "txtPassword")
        type(w.get(), qPrintable(typed), typed == "txtPassword" ? "baru1234" : "Nama A");
    if (typed == "ckEnabled")
        child<QCheckBox>(w.get(), "ckEnabled")->setChecked(false);
    {
        // The other connection lives only inside this block, so its UPDATE is finished before the
        // save is clicked.
        OtherDesktop other(db);
        other.db.exec("UPDATE TABELUSER SET " + meanwhile);
    }
    // Taken after the other desktop's write, so a refused or untouched save must leave exactly the
    // other desktop's version.
    const QStringList before = queryRows(db, UserRow);

    click(w.get(), "cmdAdd");
    // Refused and gone share one path: exactly one message, no write at all, and the window stays
    // editable with the typed name still present.
    if (outcome != "saved") {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, outcome == "gone" ? QString("User 'budi' tidak ditemukan di database")
                                                    : Sql::RowEdit::conflictText("User 'budi'"));
        QCOMPARE(queryRows(db, UserRow), before);
        // Still open for what was typed.
        QVERIFY(child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
        if (typed == "txtUserName")
            QCOMPARE(child<QLineEdit>(w.get(), "txtUserName")->text(), QString("Nama A"));
        return;
    }
    QCOMPARE(rec.count(), 0);
    // A successful save disables cmdAdd.
    QVERIFY(!child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
    const UserRecord now = *UserStore::find(db, "budi");
    // The other desktop's change survives alongside whatever this desktop typed.
    if (meanwhile.startsWith("username"))
        QCOMPARE(now.username, QString("Nama B"));
    if (meanwhile.startsWith("description"))
        QCOMPARE(now.description, QString("Dari B"));
    if (meanwhile.startsWith("enabled"))
        QCOMPARE(now.enabled, std::optional<bool>(false));
    if (typed.isEmpty())
        QCOMPARE(queryRows(db, UserRow), before); // not even stamped as modified
    if (typed == "txtUserName")
        QCOMPARE(now.username, QString("Nama A"));
    if (typed == "txtPassword")
        QVERIFY(PasswordHash::verify(now.passwordHash, "baru1234"));
    if (!typed.isEmpty())
        QCOMPARE(now.modifiedby, QString("Administrator"));
}

void TestSecurityTwoDesktops::untouchedUserSaveKeepsNulls()
{
    TestDb t;
    Database &db = t.db();
    // The spaces around the name are stored on purpose; an untouched save must not write back a
    // trimmed form.
    addUser(db, plainUser("budi", [](UserRecord &u) { u.username = " Budi "; }), "rahasia1");
    // What the window shows for a NULL (a flag's meaning, a preset period and hours) is not saved
    // back in its place; a stored hour keeps its seconds.
    db.exec("UPDATE TABELUSER SET enabled = NULL, initial = NULL, startdate = NULL, enddate = NULL, "
            "starttime = NULL, endtime = ?, monday = NULL, sunday = NULL, createdby = NULL",
            {QStringLiteral("17:30:45")});
    const QStringList before = queryRows(db, UserRow);
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    ModalInterceptor modal;
    auto w = open("ModifyUser");
    click(w.get(), "cmdAdd");
    QCOMPARE(rec.count(), 0);
    QVERIFY(!child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
    // The whole row is unchanged: the NULLs stay NULL, 17:30:45 keeps its seconds, and " Budi "
    // keeps its spaces.
    QCOMPARE(queryRows(db, UserRow), before);
}

void TestSecurityTwoDesktops::storedFormsSaveAsRead_data()
{
    // Forms another program stores: a flag as any non-zero, and on SQLite a day with its time and an
    // hour without seconds. The user changes one column in the window; it is written over the form
    // read, and every other column keeps its own.
    QTest::addColumn<int>("enabled");
    QTest::addColumn<bool>("sqliteOnly");
    QTest::addColumn<QString>("change"); // the control changed
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");
    // "enabled" is the nonzero value stored before opening. For the date case, stored 2004-01-01
    // 00:00:00 with the combo set to "2" must be written as 2004-01-02. For the hour case, stored
    // 08:00 set to 09:00 must be written as 09:00:00.
    QTest::newRow("enabled -1, unticked") << -1 << false << "ckEnabled"
                                          << "enabled"
                                          << "0";
    QTest::newRow("enabled 2, unticked") << 2 << false << "ckEnabled"
                                         << "enabled"
                                         << "0";
    QTest::newRow("day with a time, changed") << -1 << true << "TanggalAwal"
                                              << "startdate"
                                              << "2004-01-02";
    QTest::newRow("hour without seconds, changed") << 2 << true << "StartTime"
                                                   << "starttime"
                                                   << "09:00:00";
}

void TestSecurityTwoDesktops::storedFormsSaveAsRead()
{
    QFETCH(int, enabled);
    QFETCH(bool, sqliteOnly);
    QFETCH(QString, change);
    QFETCH(QString, column);
    QFETCH(QString, written);
    TestDb t;
    // Only the rows flagged sqliteOnly are skipped on PostgreSQL; the enabled rows run on both
    // back ends.
    if (sqliteOnly && t.isPostgres())
        QSKIP("PostgreSQL stores a day and an hour in one form only");
    Database &db = t.db();
    addUser(db, plainUser("budi"), "rahasia1");
    db.exec("UPDATE TABELUSER SET enabled = ?", {enabled});
    // The odd stored forms of the day and the hour are written only on SQLite.
    if (!t.isPostgres())
        db.exec("UPDATE TABELUSER SET startdate = '2004-01-01 00:00:00', starttime = '08:00'");
    const QStringList stamps{"datemodified", "timemodified", "modifiedby"};
    // mid(7) drops "SELECT ", and section cuts at " FROM", giving "userid", "password", …
    // "useridkey". The changed column and the three modification stamps are then removed, so rest
    // covers only the columns that must keep their stored form.
    QStringList others = QString(UserRow).mid(7).section(" FROM", 0, 0).split(", ");
    others.removeOne(column);
    for (const QString &s : stamps)
        others.removeOne(s);
    const QString rest = "SELECT " + others.join(", ") + " FROM TABELUSER";
    const QStringList before = queryRows(db, rest);
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    ModalInterceptor modal;
    auto w = open("ModifyUser");
    if (change == "ckEnabled")
        child<QCheckBox>(w.get(), "ckEnabled")->setChecked(false);
    else if (change == "TanggalAwal")
        child<QComboBox>(w.get(), "TanggalAwal")->setCurrentText("2");
    else
        child<QTimeEdit>(w.get(), "StartTime")->setTime(QTime(9, 0));
    click(w.get(), "cmdAdd");
    // Compared first so that an unexpected message shows its text in the failure.
    QCOMPARE(rec.lastText(), QString());
    QCOMPARE(rec.count(), 0);
    QVERIFY(!child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
    // The changed column holds the expected value in the back end's canonical form.
    QCOMPARE(queryRows(db, "SELECT " + column + " FROM TABELUSER"), QStringList{written});
    QCOMPARE(queryRows(db, rest), before);
    QCOMPARE(queryRows(db, "SELECT modifiedby FROM TABELUSER"), QStringList{"Administrator"});
}

void TestSecurityTwoDesktops::settingSave_data()
{
    QTest::addColumn<int>("typed");     // the box changed here, or -1
    QTest::addColumn<int>("meanwhile"); // the value the other desktop changed
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("row"); // stored afterwards
    // row is the expected SECURITY row with its fields joined by "|", in SettingRow order. With
    // the tries column changed to 7 by the other desktop and nothing typed, the result is
    // 0|7|4|16|0|0. Typing 9 into time-out instead gives 0|7|4|16|0|9, because both changes are
    // kept.
    QTest::newRow("untouched, other tries") << -1 << 1 << false << "0|7|4|16|0|0";
    QTest::newRow("tries typed over") << 1 << 1 << true << "0|7|4|16|0|0";
    QTest::newRow("time-out typed, other tries") << 5 << 1 << false << "0|7|4|16|0|9";
    // Types " 3" into tries, which by the row's name matches what was loaded, so tries does not
    // count as a change; the other desktop's timeout of 7 is kept, and the row ends as
    // 0|3|4|16|0|7.
    QTest::newRow("same value typed as loaded") << 1 << 5 << false << "0|3|4|16|0|7";
}

void TestSecurityTwoDesktops::settingSave()
{
    QFETCH(int, typed);
    QFETCH(int, meanwhile);
    QFETCH(bool, refused);
    QFETCH(QString, row);
    TestDb t;
    Database &db = t.db();
    PolicyStore::ensure(db);
    MessageRecorder rec;
    auto w = open("frmSecuritySetting");
    if (typed >= 0)
        type(w.get(), SettingBoxes[typed], typed == 1 && meanwhile != 1 ? " 3" : "9");
    {
        OtherDesktop other(db);
        const QString columns[6] = {"expired", "maximumtries", "minimumlength", "maximumlength", "cycleday", "timeout"};
        // Sets the chosen column to 7, which is the value the expected rows show when it is kept.
        other.db.exec(QString("UPDATE SECURITY SET %1 = 7").arg(columns[meanwhile]));
    }
    click(w.get(), "cmdOK");
    // The window is a QDialog, and its result shows whether OK closed it as accepted or left it
    // rejected.
    auto *dialog = qobject_cast<QDialog *>(w.get());
    if (refused) {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, Sql::RowEdit::conflictText("Security Setting"));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // After a refusal the box still shows what the user typed, and the stored row keeps the
        // other desktop's 7.
        QCOMPARE(child<QLineEdit>(w.get(), SettingBoxes[typed])->text(), QString("9"));
    } else {
        QCOMPARE(rec.count(), 0);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }
    QCOMPARE(queryRows(db, SettingRow), QStringList{row});
}

QTEST_MAIN(TestSecurityTwoDesktops)
#include "tst_twodesktops.moc"

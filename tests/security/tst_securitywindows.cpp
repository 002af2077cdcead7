/*
 * Drives the user, password, security-setting, console and main-window screens the way a person
 * would: by object name, typing into child boxes and clicking buttons, and never by calling their
 * logic directly. Each test builds a fresh TestDb, often pins the time with FixedClock, seeds
 * users with addUser, and sets the global selected or signed-in user before opening a window
 * through ui::createWindow. MessageRecorder captures every message box. ModalInterceptor answers
 * or records nested modal dialogs such as the password confirmation. Checks compare message text,
 * title and icon, focus, widget state and the table rows before and after.
 */
#include "app/Registry.h"
#include "db/Dates.h"
#include "db/Schema.h"
#include "security/PasswordHash.h"
#include "security/SecurityFixture.h"
#include "security/SignIn.h"
#include "security/SignInKit.h"
#include "security/ui/AccessControl.h"
#include "security/ui/FrmChangePassword.h"
#include "security/ui/UserWindow.h"
#include "shell/modMarvesta.h"
#include "support/DbSnapshot.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using namespace kit;

// The user, password, policy and console windows.
class TestSecurityWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test. Windows must be registered here, because every test builds its
    // windows by name.
    void initTestCase();
    // QtTest calls this before each test function, so global state never carries from one test
    // into the next.
    void init();
    // QtTest calls this after each test function, so a main window opened by one test is closed
    // before the next one starts.
    void cleanup() { closeMain(); }
    // Each `_data` slot fills a table of named rows. QtTest then runs the slot of the same name
    // once per row, and QFETCH reads each column by its name and type.
    void addUserRefusals_data();
    void addUserRefusals();
    void dottedCapitalIIds_data();
    void dottedCapitalIIds();
    void idsKeyedByAnEarlierFold_data();
    void idsKeyedByAnEarlierFold();
    void addUserPresetsFollowTheClock();
    void modifyShowsTheStoredRow();
    void modifyShowsStoredFormsOfTheRules_data();
    void modifyShowsStoredFormsOfTheRules();
    void modifySetsAnUnreadHour_data();
    void modifySetsAnUnreadHour();
    void modifyBlankPasswordKeepsIt();
    void modifyTypedPasswordReplacesIt();
    void modifyReportsAUserGoneElsewhere();
    void removeRefusesTheSignedInUser();
    void listHandsTheChoiceOver();
    void listWithoutAChoiceOpensNothing();
    void accessPeriodRefusals_data();
    void accessPeriodRefusals();
    void changePasswordChecksTheStoredHash();
    void newPasswordMustDiffer_data();
    void newPasswordMustDiffer();
    void passwordBlanks_data();
    void passwordBlanks();
    void passwordBoxesKeepWholeCharacters_data();
    void passwordBoxesKeepWholeCharacters();
    void settingsWindow_data();
    void settingsWindow();
    void settingsCancelSaysReady();
    void consoleOpensEveryWindow_data();
    void consoleOpensEveryWindow();
    void groupScreensStoreNothing();
    void mainWindowOpensThem_data();
    void mainWindowOpensThem();
    void screenshots();
};

void TestSecurityWindows::initTestCase()
{
    isolateTestEnvironment();
    // Registers every window under its name so that ui::createWindow can build "AddUser",
    // "ModifyUser", "User", "frmSecuritySetting" and the others used below.
    registerAllWindows();
    // The exit handler becomes a lambda that ignores its code, so a call to it does nothing and
    // the test process keeps running.
    FrmMain::setExitHandler([](int) {});
}

void TestSecurityWindows::init()
{
    // Clears the global selected user (gUserTerpilih) and signed-in user (gUserID). Tests set
    // these before opening a window, and stale values would change which row ModifyUser loads.
    modMarvesta::resetState();
}

namespace {

// Builds a registered window with no parent, so the returned unique_ptr is its only owner.
// static_cast does no check, so callers pass only the names "AddUser" and "ModifyUser".
std::unique_ptr<UserWindow> openUser(const char *name)
{
    return std::unique_ptr<UserWindow>(static_cast<UserWindow *>(ui::createWindow(name, nullptr)));
}

// Fills every box a new user needs with acceptable values, so a test can spoil exactly one field
// afterwards and know which rule refuses it.
void fillNewUser(QWidget *d, const QString &id, const QString &password)
{
    type(d, "txtUserID", id);
    type(d, "txtUserName", "Budi Santoso");
    // The description is padded with blanks on both sides. The "description" refusal row uses a
    // single blank, so blanks alone count as empty while padded text passes.
    child<QPlainTextEdit>(d, "txtDescription")->setPlainText("  Staf  ");
    type(d, "txtPassword", password);
    // Index 0 selects the first group in the list. Setting it to -1 is how the "group" row leaves
    // the list empty.
    child<QComboBox>(d, "cbEntitlement")->setCurrentIndex(0);
}

// Confirms with the given text; an empty optional closes the window by its title bar.
ModalInterceptor *confirmWith(const std::optional<QString> &text)
{
    // The callback runs for each modal dialog the window opens and returns that dialog's result
    // code. The caller owns the returned interceptor; tests wrap it in a unique_ptr.
    return new ModalInterceptor([text](QDialog *d) {
        // Any other dialog, or an empty optional, is rejected as if closed from its title bar, and
        // nothing is typed into it.
        if (d->objectName() != "ConfirmPassword" || !text)
            return int(QDialog::Rejected);
        type(d, "txtConfirm", *text);
        click(d, "cmdOK");
        // Returns the dialog's own result after OK, so a confirmation that refuses its text
        // reports Rejected instead of a forced Accepted.
        return d->result();
    });
}

} // namespace

void TestSecurityWindows::addUserRefusals_data()
{
    // What is left empty or typed wrong, the message and its title; nothing is written.
    QTest::addColumn<QString>("field");
    // "field" is the object name of the box to spoil, and empty means every box keeps the values
    // from fillNewUser. "confirm" is typed into the confirmation dialog, with "-" meaning it is
    // closed by its title bar. An empty "text" means no message is expected.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("id") << "txtUserID" << "  " << "budi1234" << "User ID tidak boleh dikosongkan" << "Sorvanta";
    QTest::newRow("password") << "txtPassword" << "" << "budi1234" << "Password tidak boleh dikosongkan" << "Sorvanta";
    QTest::newRow("name") << "txtUserName" << "" << "budi1234" << "Nama user tidak boleh dikosongkan" << "Sorvanta";
    QTest::newRow("description") << "txtDescription" << " " << "budi1234" << "Deskripsi user tidak boleh dikosongkan"
                                 << "Sorvanta";
    QTest::newRow("group") << "cbEntitlement" << "" << "budi1234" << "Grup user tidak boleh dikosongkan" << "Sorvanta";
    // Every box is valid, but the confirmation "Budi1234" differs from "budi1234" only in its
    // first letter's case. The row shows that the comparison is case-sensitive.
    QTest::newRow("mismatch") << "" << "" << "Budi1234" << "Konfirmasi password tidak sesuai dengan password semula"
                              << "Password Salah";
    // The confirmation is closed without an answer. No message and no new row are expected:
    // closing it quietly abandons the add.
    QTest::newRow("title bar") << "" << "" << "-" << "" << "";
    // "abc" has 3 characters, one below the lower bound of 4 named in the message. The
    // confirmation matches, so only the length rule can refuse it.
    QTest::newRow("too short") << "txtPassword" << "abc" << "abc" << "Password harus terdiri dari 4 sampai 16 karakter"
                               << "Panjang Password";
    // The clock puts the end preset in April, so typing 31 in the end-day list asks for 31 April,
    // which does not exist.
    QTest::newRow("31 April") << "TanggalAkhir" << "31" << "budi1234" << "Tanggal tidak valid" << "Waktu Akses";
    // The stored id is "Administrator". The upper-case form clashes with it, and the message
    // repeats the id as typed.
    QTest::newRow("taken in other case") << "txtUserID" << "ADMINISTRATOR" << "budi1234"
                                         << "User ID 'ADMINISTRATOR' sudah ada di database" << "Membuat User";
    // The id is typed with a blank on each side. The message names 'administrator' without them,
    // so the id is trimmed before the lookup and before it is quoted.
    QTest::newRow("taken with blanks around") << "txtUserID" << " administrator " << "budi1234"
                                              << "User ID 'administrator' sudah ada di database" << "Membuat User";
    // Ids that would look like another user's.
    const QString invisible =
        "User ID tidak boleh memuat karakter kontrol, karakter yang tidak terlihat, atau spasi selain spasi biasa";
    // Each of the next rows hides one invisible or control character in a different spot of an
    // otherwise ordinary id: at the end, between the second and third letter, or at the start. All
    // of them expect the same message.
    const QString umit = QString::fromUtf8("Ümit");
    QTest::newRow("zero-width space") << "txtUserID" << umit + QChar(0x200B) << "budi1234" << invisible
                                      << "Membuat User";
    // left(2) and mid(2) split the id after its second character, so the joiner sits inside the
    // word, where it cannot be seen.
    QTest::newRow("zero-width joiner") << "txtUserID" << umit.left(2) + QChar(0x200D) + umit.mid(2) << "budi1234"
                                       << invisible << "Membuat User";
    QTest::newRow("byte order mark") << "txtUserID" << QChar(0xFEFF) + umit << "budi1234" << invisible
                                     << "Membuat User";
    QTest::newRow("bell") << "txtUserID" << "budi" + QString(QChar(0x07)) << "budi1234" << invisible
                          << "Membuat User";
    QTest::newRow("no-break space inside") << "txtUserID" << umit.left(2) + QChar(0x00A0) + umit.mid(2) << "budi1234"
                                           << invisible << "Membuat User";
    QTest::newRow("Hangul filler") << "txtUserID" << umit + QChar(0x3164) << "budi1234" << invisible
                                   << "Membuat User";
    // The first letter is Cyrillic capital A instead of Latin A. The refusal quotes the typed id
    // and names the existing 'Administrator' it looks like.
    const QString cyrillicA = QString::fromUtf8("\u0410dministrator");
    QTest::newRow("look-alike of another script") << "txtUserID" << cyrillicA << "budi1234"
                                                  << "User ID '" + cyrillicA + "' tidak dapat dipakai karena tampak "
                                                     "sama dengan User ID 'Administrator' yang sudah ada"
                                                  << "Membuat User";
    // Two more look-alikes: a dotless i followed by a combining dot above, and the id in
    // full-width letters. Both expect the refusal that names 'Administrator'.
    for (const QString &alike : {QString::fromUtf8("Adm\u0131\u0307nistrator"),
                                 QString::fromUtf8("\uFF21\uFF44\uFF4D\uFF49\uFF4E\uFF49\uFF53\uFF54\uFF52\uFF41"
                                                   "\uFF54\uFF4F\uFF52")})
        QTest::newRow(alike.startsWith('A') ? "dotless i with a dot above" : "full width")
            << "txtUserID" << alike << "budi1234"
            << "User ID '" + alike + "' tidak dapat dipakai karena tampak sama dengan User ID 'Administrator' yang "
                                     "sudah ada"
            << "Membuat User";
    // 0xD83D is a lone high surrogate, half of a pair. A password ending in it is refused under
    // the "Password" title instead of being stored.
    QTest::newRow("half a character in the password")
        << "txtPassword" << "rahasia" + QString(QChar(0xD83D)) << "budi1234"
        << "Password memuat karakter yang tidak utuh, ketik kembali password tersebut" << "Password";
}

void TestSecurityWindows::addUserRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, confirm);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TestDb t;
    // 10 April 2004 fixes the presets, which puts the end date in April for the "31 April" row.
    FixedClock clock(QDateTime(QDate(2004, 4, 10), QTime(9, 0)));
    // One existing user to clash with. The count check after the click expects this single row, so
    // no refusal may write anything.
    addUser(t.db(), plainUser("Administrator"), "Admin2004");
    MessageRecorder rec;
    // The "-" marker maps to std::nullopt, which makes confirmWith close the confirmation without
    // typing.
    std::unique_ptr<ModalInterceptor> modal(confirmWith(confirm == "-" ? std::nullopt : std::optional(confirm)));
    auto w = openUser("AddUser");
    fillNewUser(w.get(), "budi", "budi1234");
    // The widget type decides how a field is spoiled: the description is a plain-text edit, the
    // group list is cleared with index -1, the end day gets edit text, and every other name is a
    // line edit typed by name.
    if (field == "txtDescription")
        child<QPlainTextEdit>(w.get(), "txtDescription")->setPlainText(value);
    else if (field == "cbEntitlement")
        child<QComboBox>(w.get(), "cbEntitlement")->setCurrentIndex(-1);
    else if (field == "TanggalAkhir")
        child<QComboBox>(w.get(), "TanggalAkhir")->setEditText(value); // the end preset is in April
    else if (!field.isEmpty())
        type(w.get(), qPrintable(field), value);
    // The id is read before the click, so the check below shows a refusal leaves the typed text as
    // it was (for example " administrator " keeps its blanks in the box).
    const QString typedId = child<QLineEdit>(w.get(), "txtUserID")->text();
    click(w.get(), "cmdAdd");
    // Exactly one message for each refusal. The title-bar row expects none at all.
    QCOMPARE(rec.count(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(rec.last().text, text);
        QCOMPARE(rec.last().title, title);
        // Every refusal in the table uses the critical icon.
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
    }
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), 1);
    // The window stays as typed.
    QCOMPARE(child<QLineEdit>(w.get(), "txtUserID")->text(), typedId);
    QVERIFY(w->isEnabled());
}

void TestSecurityWindows::dottedCapitalIIds_data()
{
    // A stored id, a new one typed in the user window (made, or a rename of another user), and the id the
    // refusal names; none: it is saved. "İ" is "i̇" in small letters, which is taken for "i".
    QTest::addColumn<QString>("existing");
    // "named" is the stored id the refusal should quote. An empty value means the id is accepted.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("named");
    const QString budI = QString::fromUtf8("Bud\u0130");
    QTest::newRow("Budİ beside Budi") << "Budi" << budI << "Budi";
    QTest::newRow("BUDİ beside Budi") << "Budi" << QString::fromUtf8("BUD\u0130") << "Budi";
    QTest::newRow("İ written apart beside Budi") << "Budi" << QString::fromUtf8("BudI\u0307") << "Budi";
    QTest::newRow("İlham beside Ilham") << "Ilham" << QString::fromUtf8("\u0130lham") << "Ilham";
    QTest::newRow("İLHAM beside ilham") << "ilham" << QString::fromUtf8("\u0130LHAM") << "ilham";
    // The same clash in the other direction: the stored id holds the dotted capital, and the plain
    // one is refused with the stored spelling quoted.
    QTest::newRow("Budi beside Budİ") << budI << "Budi" << budI;
    // The combining dot is not special to I: a dot above a capital J also folds away, and "Jaja"
    // is named.
    QTest::newRow("dot above a capital J") << "Jaja" << QString::fromUtf8("J\u0307aja") << "Jaja";
    // Different letters apart from the dotted I, so there is no clash, and the id is saved.
    QTest::newRow("İlham beside Budi") << "Budi" << QString::fromUtf8("\u0130lham") << "";
    QTest::newRow("İlhan beside Ilham") << "Ilham" << QString::fromUtf8("\u0130lhan") << "";
    // The grave accent stays visible, so "Ìlham" is its own id beside "Ilham" and is accepted.
    QTest::newRow("a grave that shows") << "Ilham" << QString::fromUtf8("\u00CClham") << "";
}

void TestSecurityWindows::dottedCapitalIIds()
{
    QFETCH(QString, existing);
    QFETCH(QString, id);
    QFETCH(QString, named);
    TestDb t;
    addUser(t.db(), plainUser(existing), "rahasia1");
    // A second user, so the rename half of the test has someone other than the existing id to
    // rename.
    addUser(t.db(), plainUser("sari"), "rahasia2");
    const QString refusal =
        "User ID '" + id + "' tidak dapat dipakai karena tampak sama dengan User ID '" + named + "' yang sudah ada";
    // Sorting makes the comparison ignore the order in which the database returns rows.
    const auto ids = [&t] {
        QStringList out = queryRows(t.db(), "SELECT userid FROM TABELUSER");
        out.sort();
        return out;
    };
    const QStringList before = ids();
    MessageRecorder rec;
    std::unique_ptr<ModalInterceptor> modal(confirmWith(QString("budi1234")));
    auto add = openUser("AddUser");
    fillNewUser(add.get(), id, "budi1234");
    click(add.get(), "cmdAdd");
    QCOMPARE(rec.count(), 1);
    // The accepted rows expect the success message under the same title the refusal uses.
    QCOMPARE(rec.last().text, named.isEmpty() ? QString("User berhasil ditambahkan") : refusal);
    QCOMPARE(rec.last().title, QString("Membuat User"));
    // The new user is removed again, so the stored ids match `before` and the rename starts from
    // the same two rows. QVERIFY also proves the row was stored under exactly the typed id.
    if (named.isEmpty())
        QVERIFY(UserStore::remove(t.db(), id));
    QCOMPARE(ids(), before);
    // A rename of another user to it.
    modMarvesta::state().gUserTerpilih = "sari";
    auto rename = openUser("ModifyUser");
    type(rename.get(), "txtUserID", id);
    // In the modify window cmdAdd saves the changes, here a rename of "sari" to the typed id.
    click(rename.get(), "cmdAdd");
    QStringList after = before;
    if (named.isEmpty()) {
        QCOMPARE(rec.count(), 1);
        // Accepted: the saved rename replaces "sari" in the sorted list. For example {"Budi",
        // "sari"} becomes {"Budi", "İlham"} after sorting. No second message is expected.
        after.replace(after.indexOf("sari"), id);
        after.sort();
    } else {
        // Refused: a second message, under the modify window's title, and the rows stay as they
        // were.
        QCOMPARE(rec.count(), 2);
        QCOMPARE(rec.last().text, refusal);
        QCOMPARE(rec.last().title, QString("Modifikasi/Menghapus User"));
    }
    QCOMPARE(ids(), after);
}

void TestSecurityWindows::idsKeyedByAnEarlierFold_data()
{
    // Rows an earlier version keyed ("id|key"), whether the book was opened again since, the window that
    // types a new id, and the stored ids the refusal names: one, or two that today's fold makes one.
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("named");
    // Two spellings of the same name: lower case with a combining dot above the i, and upper case
    // with U+0130.
    const QString dedi = QString::fromUtf8("dedi\u0307"), dedI = QString::fromUtf8("DED\u0130");
    // `one` plants a single row keyed as itself. `two` adds the upper-case id with a key that
    // differs from the first, so the rows have distinct keys although the current fold reads them
    // as one.
    const QStringList one{dedi + "|" + dedi}, two{dedi + "|" + dedi, dedI + "|" + QString::fromUtf8("ded\u0130")};
    QTest::newRow("new DEDİ beside dedi̇") << one << false << "AddUser" << dedI << QStringList{dedi};
    QTest::newRow("new Dedİ beside dedi̇, reopened")
        << one << true << "AddUser" << QString::fromUtf8("Ded\u0130") << QStringList{dedi};
    QTest::newRow("renamed to DEDİ beside dedi̇") << one << false << "ModifyUser" << dedI << QStringList{dedi};
    // The refusal for two rows names the upper-case id first, in the order given here.
    QTest::newRow("new Dedi̇ beside two that are one")
        << two << true << "AddUser" << QString::fromUtf8("Dedi\u0307") << QStringList{dedI, dedi};
    QTest::newRow("renamed to dedİ beside two that are one")
        << two << true << "ModifyUser" << QString::fromUtf8("ded\u0130") << QStringList{dedI, dedi};
}

void TestSecurityWindows::idsKeyedByAnEarlierFold()
{
    QFETCH(QStringList, planted);
    QFETCH(bool, reopened);
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QStringList, named);
    TestDb t;
    Database &db = t.db();
    FixedClock clock(QDateTime(QDate(2004, 4, 10), QTime(9, 0)));
    addUser(db, plainUser("sari"), "rahasia2");
    // Rows go in by raw SQL instead of addUser so the useridkey column can hold a chosen key.
    // section('|', 0, 0) takes the id, and section('|', 1) takes everything after the first bar.
    for (const QString &row : planted)
        db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
                {row.section('|', 0, 0), PasswordHash::hash("rahasia1"), row.section('|', 1)});
    // Rows marked `reopened` run Schema::ensure over the planted rows before the window opens. The
    // expected outcome is the same either way.
    if (reopened)
        Schema::ensure(db);
    // A snapshot of the whole database, so the final check catches a write to any table, not only
    // the user table.
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    std::unique_ptr<ModalInterceptor> modal(confirmWith(QString("budi1234")));
    // Only ModifyUser reads this selection: it loads "sari" for the rename. AddUser ignores it.
    modMarvesta::state().gUserTerpilih = "sari";
    auto w = openUser(qPrintable(window));
    if (window == "AddUser")
        fillNewUser(w.get(), typed, "budi1234");
    else
        type(w.get(), "txtUserID", typed);
    click(w.get(), "cmdAdd");
    // One named id gives the plain "already in the database" message. Two give the longer one that
    // quotes both stored ids and asks for one of them to be changed first.
    const QString text = named.size() == 1 ? "User ID '" + typed + "' sudah ada di database"
                                           : "User ID '" + typed + "' tidak dapat dipakai: User ID '" + named[0] +
                                                 "' dan '" + named[1] +
                                                 "' yang sudah ada di database terbaca sebagai satu User ID. Ubah "
                                                 "salah satunya lebih dulu.";
    QCOMPARE(rec.lastText(), text);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(dbSnapshot(db), before);
    // The save button stays enabled after the refusal, so the administrator can correct the id and
    // try again.
    QVERIFY(child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
}

void TestSecurityWindows::addUserPresetsFollowTheClock()
{
    TestDb t;
    // 14 December 2026 is chosen so every preset below can be traced to it.
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    auto w = openUser("AddUser");
    auto *years = child<QComboBox>(w.get(), "TahunAwal");
    // The year list starts at 2001 and ends at 2036, ten years past the clock's 2026. The start
    // year selects 2026 itself.
    QCOMPARE(years->itemText(0), QString("2001"));
    QCOMPARE(years->itemText(years->count() - 1), QString("2036"));
    QCOMPARE(years->currentText(), QString("2026"));
    // The end preset is the same day and month ten years on: 14 December 2036, up to 23:59.
    QCOMPARE(child<QComboBox>(w.get(), "TanggalAkhir")->currentText(), QString("14"));
    QCOMPARE(child<QComboBox>(w.get(), "BulanAkhir")->currentText(), QString("December"));
    QCOMPARE(child<QComboBox>(w.get(), "TahunAkhir")->currentText(), QString("2036"));
    QCOMPARE(child<QTimeEdit>(w.get(), "EndTime")->time(), QTime(23, 59));
    QVERIFY(child<QCheckBox>(w.get(), "Sunday")->isChecked());
    // Exit is not the default button, so Return in a box cannot trigger it.
    QVERIFY(!child<QPushButton>(w.get(), "cmdExit")->isDefault());
    // Enter moves on and never closes a half-typed user.
    w->show();
    auto *id = child<QLineEdit>(w.get(), "txtUserID");
    id->setFocus();
    QTest::keyClick(id, Qt::Key_Return);
    QVERIFY(w->isVisible());
}

void TestSecurityWindows::modifyShowsTheStoredRow()
{
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    // Index 5 of `days` is the flag the window shows in its "saturday" box, as the check further
    // down expects.
    addUser(t.db(), plainUser("budi", [](UserRecord &u) {
                u.startdate = QDate(2004, 3, 1);
                u.enddate = QDate(2004, 3, 31);
                u.starttime = QTime(8, 0);
                u.endtime = QTime(17, 0);
                u.days[5] = false;
            }),
            "rahasia1", QDateTime(QDate(2004, 3, 1), QTime(14, 5)));
    // The selection is "BUDI" while the stored id is "budi". The lookup ignores case, and the box
    // shows the stored spelling.
    modMarvesta::state().gUserTerpilih = "BUDI";
    auto w = openUser("ModifyUser");
    QCOMPARE(child<QLineEdit>(w.get(), "txtUserID")->text(), QString("budi"));
    // The password box starts empty and masked: the stored hash is never shown. A blank box on
    // save keeps the old password.
    QCOMPARE(child<QLineEdit>(w.get(), "txtPassword")->text(), QString());
    QCOMPARE(child<QLineEdit>(w.get(), "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QComboBox>(w.get(), "TanggalAkhir")->currentText(), QString("31"));
    QCOMPARE(child<QComboBox>(w.get(), "TahunAkhir")->currentText(), QString("2004"));
    QCOMPARE(child<QTimeEdit>(w.get(), "StartTime")->time(), QTime(8, 0));
    QVERIFY(!child<QCheckBox>(w.get(), "saturday")->isChecked());
    QCOMPARE(child<QLineEdit>(w.get(), "dateCreated")->text(), QString("01 March 2004"));
    QCOMPARE(child<QLineEdit>(w.get(), "timeCreated")->text(), QString("2:05 PM"));
    QCOMPARE(child<QLineEdit>(w.get(), "CreatedBy")->text(), QString("Administrator"));
    QVERIFY(child<QLineEdit>(w.get(), "LastLogin")->isReadOnly());
    // NULL flags show as the sign-in reads them, so a save does not lock the user out.
    t.db().exec("UPDATE TABELUSER SET enabled = NULL, saturday = NULL");
    auto again = openUser("ModifyUser");
    QVERIFY(child<QCheckBox>(again.get(), "ckEnabled")->isChecked());
    QVERIFY(child<QCheckBox>(again.get(), "saturday")->isChecked());
}

void TestSecurityWindows::modifyShowsStoredFormsOfTheRules_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");  // as another program stored it
    QTest::addColumn<QString>("shown");   // the hour's box, or the date's three lists
    QTest::addColumn<QString>("typed");   // then set in the box; empty: left as shown
    QTest::addColumn<QString>("saved");   // the column after Authorize; empty: as stored
    QTest::addColumn<bool>("onPostgres"); // PostgreSQL holds the form as its own DATE or TIME
    // "8:00:00" has no leading zero but is still read, and shows as 08:00 with no warning.
    QTest::newRow("hour without a zero") << "starttime"
                                         << "8:00:00"
                                         << "08:00"
                                         << ""
                                         << "" << true;
    // Month first: 31 cannot be a month, so "12/31/2029" reads unambiguously as 31 December 2029.
    QTest::newRow("date month first") << "startdate"
                                      << "12/31/2029"
                                      << "31 December 2029"
                                      << ""
                                      << "" << false;
    // Day and month are both 01, so either order gives 1 January 2004.
    QTest::newRow("date day and month alike") << "startdate"
                                              << "01/01/2004"
                                              << "1 January 2004"
                                              << ""
                                              << "" << false;
    // A point instead of a colon is not read. The time box shows the text "tidak terbaca" instead
    // of any preset hour.
    QTest::newRow("hour not read") << "starttime"
                                   << "8.00"
                                   << "tidak terbaca"
                                   << ""
                                   << "" << false;
    QTest::newRow("end hour not read") << "endtime"
                                       << "17.00"
                                       << "tidak terbaca"
                                       << ""
                                       << "" << false;
    // An unread hour set to 00:00 is saved as "00:00:00", even though 00:00 is the box's lowest
    // value.
    QTest::newRow("hour not read, then set") << "starttime"
                                             << "8.00"
                                             << "tidak terbaca"
                                             << "00:00"
                                             << "00:00:00" << false;
    // "03/04/2004" could be 3 April or 4 March, so it is not read. The three date lists come out
    // empty, and `lists()` joins those three empty texts into two spaces.
    QTest::newRow("date not read") << "startdate"
                                   << "03/04/2004"
                                   << "  "
                                   << ""
                                   << "" << false;
    // A month written as a word the reader does not take, so this end date is also shown as
    // unread.
    QTest::newRow("end date not read") << "enddate"
                                       << "31 Des 2030"
                                       << "  "
                                       << ""
                                       << "" << false;
    // An unread date set by hand is saved in ISO form: 1 March 2004 becomes "2004-03-01".
    QTest::newRow("date not read, then set") << "startdate"
                                             << "03/04/2004"
                                             << "  "
                                             << "1 March 2004"
                                             << "2004-03-01" << false;
    // PostgreSQL's own bounds, which its driver hands over as a date it cannot spell.
    QTest::newRow("date infinity") << "startdate"
                                   << "infinity"
                                   << "  "
                                   << ""
                                   << "" << true;
    QTest::newRow("date minus infinity") << "startdate"
                                         << "-infinity"
                                         << "  "
                                         << ""
                                         << "" << true;
    QTest::newRow("end date infinity") << "enddate"
                                       << "infinity"
                                       << "  "
                                       << ""
                                       << "" << true;
    QTest::newRow("end date minus infinity") << "enddate"
                                             << "-infinity"
                                             << "  "
                                             << ""
                                             << "" << true;
    QTest::newRow("end date infinity, then set") << "enddate"
                                                 << "infinity"
                                                 << "  "
                                                 << "31 December 2029"
                                                 << "2029-12-31" << true;
}

// A stored hour or date is shown as what it reads as; one the program cannot read is said to be
// so, never shown as a preset, and stays as stored when the user leaves it.
void TestSecurityWindows::modifyShowsStoredFormsOfTheRules()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, onPostgres);
    TestDb t;
    // Rows not marked for PostgreSQL are skipped there, because its DATE and TIME columns would
    // not keep the other program's text as written.
    if (t.isPostgres() && !onPostgres)
        QSKIP("PostgreSQL holds the column in its own form");
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    addUser(t.db(),
            plainUser("budi",
                      [](UserRecord &u) {
                          // Valid values first, so the row exists with every rule set. The next
                          // statement then overwrites one column with the text under test.
                          u.startdate = QDate(2004, 1, 1);
                          u.enddate = QDate(2030, 12, 31);
                          u.starttime = QTime(8, 0);
                          u.endtime = QTime(17, 0);
                      }),
            "rahasia1");
    // The column name comes from the data table, so %1 only ever holds one of the four column
    // names listed there.
    t.db().exec(QString("UPDATE TABELUSER SET %1 = ?").arg(column), {stored});
    // As text: the driver spells no PostgreSQL 'infinity'.
    const QString select = QString("SELECT CAST(%1 AS TEXT) FROM TABELUSER").arg(column);
    const QStringList before = queryRows(t.db(), select);
    modMarvesta::state().gUserTerpilih = "budi";
    // The signed-in user the save records as the modifier.
    modMarvesta::state().gUserID = "Administrator";
    MessageRecorder rec;
    auto w = openUser("ModifyUser");
    // Hour columns end in "time" and are shown in one time box. Date columns are shown in three
    // lists.
    const bool hour = column.endsWith("time");
    const char *box = column == "starttime" ? "StartTime" : "EndTime";
    // "startdate" uses the lists ending in "Awal", and "enddate" uses "Akhir". For hour columns
    // the suffix is not used.
    const QString suffix = column == "startdate" ? "Awal" : "Akhir";
    const auto lists = [&] {
        QStringList texts;
        for (const char *list : {"Tanggal", "Bulan", "Tahun"})
            texts << child<QComboBox>(w.get(), qPrintable(list + suffix))->currentText();
        return texts.join(' ');
    };
    QCOMPARE(hour ? child<QTimeEdit>(w.get(), box)->text() : lists(), shown);
    // An unread value gives one warning when the window opens. It quotes the box's caption and the
    // stored text, for example "Dari Jam: '8.00'" for starttime stored as "8.00".
    if (shown.trimmed().isEmpty() || shown == "tidak terbaca") {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, ui::Icon::Warning);
        const QString caption = QMap<QString, QString>{{"startdate", "Dari Tanggal"},
                                                       {"enddate", "Sampai Tanggal"},
                                                       {"starttime", "Dari Jam"},
                                                       {"endtime", "Sampai Jam"}}[column];
        QVERIFY2(rec.last().text.contains(QString("%1: '%2'").arg(caption, stored)), qPrintable(rec.last().text));
    } else {
        QCOMPARE(rec.count(), 0);
    }
    if (!typed.isEmpty() && hour) {
        // Setting 09:00 first makes the second setTime a real change of value, even when the typed
        // hour equals what the box already holds.
        child<QTimeEdit>(w.get(), box)->setTime(QTime(9, 0));
        child<QTimeEdit>(w.get(), box)->setTime(QTime::fromString(typed, "HH:mm"));
    } else if (!typed.isEmpty()) {
        // "1 March 2004" splits into day, month and year, and each goes into its own list as edit
        // text.
        const QStringList parts = typed.split(' ');
        child<QComboBox>(w.get(), qPrintable("Tanggal" + suffix))->setEditText(parts[0]);
        child<QComboBox>(w.get(), qPrintable("Bulan" + suffix))->setEditText(parts[1]);
        child<QComboBox>(w.get(), qPrintable("Tahun" + suffix))->setEditText(parts[2]);
    }
    // Changing the name gives the save something to write, so the check below shows the save went
    // through while the rule column was kept.
    type(w.get(), "txtUserName", "Budi Santoso");
    const int told = rec.count();
    click(w.get(), "cmdAdd");
    // The save itself adds no message beyond the warning shown when the window opened.
    QCOMPARE(rec.count(), told);
    QCOMPARE(queryRows(t.db(), "SELECT username FROM TABELUSER"), QStringList{"Budi Santoso"});
    // A rule left as shown keeps its stored text, found by comparing against `before`. One that
    // was set holds the new value.
    QCOMPARE(queryRows(t.db(), select), saved.isEmpty() ? before : QStringList{saved});
}

void TestSecurityWindows::modifySetsAnUnreadHour_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("how");
    // Two columns times four ways gives eight rows, named like "starttime typed".
    for (const char *column : {"starttime", "endtime"})
        for (const char *how : {"typed", "stepped down", "set", "passed through"})
            QTest::addRow("%s %s", column, how) << column << how;
}

// An hour stored in a form not read takes whatever the administrator sets, 00:00 (the box's least)
// included; the other one, left as shown, stays as stored.
void TestSecurityWindows::modifySetsAnUnreadHour()
{
    QFETCH(QString, column);
    QFETCH(QString, how);
    TestDb t;
    if (t.isPostgres())
        QSKIP("PostgreSQL's TIME holds no hour in a form not read");
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    // Both hours are put in the unread point form, so only the one this row changes may end up
    // different.
    t.db().exec("UPDATE TABELUSER SET starttime = '8.00', endtime = '17.00'");
    modMarvesta::state().gUserTerpilih = "budi";
    modMarvesta::state().gUserID = "Administrator";
    MessageRecorder rec;
    auto w = openUser("ModifyUser");
    // The single warning shown when the window opens. The save later must add none.
    QCOMPARE(rec.count(), 1);
    auto *box = child<QTimeEdit>(w.get(), column == "starttime" ? "StartTime" : "EndTime");
    auto *other = child<QTimeEdit>(w.get(), column == "starttime" ? "EndTime" : "StartTime");
    QCOMPARE(box->text(), QString("tidak terbaca"));
    // Four ways to reach 00:00: typing it, one Down key from the unread state, setting it in code,
    // or only moving focus in and out, which must change nothing.
    if (how == "typed") {
        QTest::keyClicks(box, "00:00");
    } else if (how == "stepped down") {
        QTest::keyClick(box, Qt::Key_Down);
    } else if (how == "set") {
        box->setTime(QTime(0, 0));
    } else {
        // The window must be shown and active before focus can really move. QTRY_VERIFY waits for
        // each focus change to arrive.
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        child<QLineEdit>(w.get(), "txtUserName")->setFocus();
        QTRY_VERIFY(!box->hasFocus());
    }
    const bool set = how != "passed through";
    QCOMPARE(box->text(), set ? QString("00:00") : QString("tidak terbaca"));
    QCOMPARE(other->text(), QString("tidak terbaca"));
    click(w.get(), "cmdAdd");
    QCOMPARE(rec.count(), 1);
    const bool start = column == "starttime";
    // Worked example: starttime "typed" expects "00:00:00|17.00". Endtime "passed through" expects
    // "17.00|8.00", the first column being the one under test.
    const QString hour = set ? "00:00:00" : start ? "8.00" : "17.00", kept = start ? "17.00" : "8.00";
    QCOMPARE(queryRows(t.db(), QString("SELECT %1, %2 FROM TABELUSER").arg(column, start ? "endtime" : "starttime")),
             QStringList{hour + "|" + kept});
}

void TestSecurityWindows::modifyBlankPasswordKeepsIt()
{
    TestDb t;
    setPolicy(t.db(), 30, 3);
    // The user is created on 1 March 2004 with an expiry, so the check further down shows a save
    // without a password leaves that expiry alone.
    addUser(t.db(), plainUser("budi"), "rahasia1", QDateTime(QDate(2004, 3, 1), QTime(8, 0)), 30);
    const QStringList before = queryRows(t.db(), "SELECT password, expired FROM TABELUSER");
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    modMarvesta::state().gUserTerpilih = "budi";
    modMarvesta::state().gUserID = "Administrator";
    MessageRecorder rec;
    // With no callback the interceptor only records which modal dialogs open. The empty list
    // checked after the save shows no confirmation was asked.
    ModalInterceptor modal;
    auto w = openUser("ModifyUser");
    type(w.get(), "txtUserName", "Budi Santoso");
    click(w.get(), "cmdAdd");
    QCOMPARE(rec.count(), 0);
    QCOMPARE(modal.opened, QStringList()); // no confirmation without a password
    QCOMPARE(queryRows(t.db(), "SELECT password, expired FROM TABELUSER"), before);
    // An empty period is shown with the presets, and stays empty while they are left as shown.
    QVERIFY(!UserStore::find(t.db(), "budi")->startdate.isValid());
    QCOMPARE(queryRows(t.db(), "SELECT username, modifiedby FROM TABELUSER"),
             QStringList{"Budi Santoso|Administrator"});
    // Read-only after a save: only "&Keluar" is left.
    QVERIFY(!child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(w.get(), "cmdDel")->isEnabled());
    QVERIFY(!child<QLineEdit>(w.get(), "txtUserID")->isEnabled());
    QVERIFY(!child<QComboBox>(w.get(), "TahunAwal")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdExit")->isEnabled());
}

void TestSecurityWindows::modifyTypedPasswordReplacesIt()
{
    TestDb t;
    setPolicy(t.db(), 30, 3);
    addUser(t.db(), plainUser("budi"), "rahasia1", QDateTime(QDate(2004, 3, 1), QTime(8, 0)), 30);
    FixedClock clock(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    std::unique_ptr<ModalInterceptor> modal(confirmWith(QString("baru1234")));
    auto w = openUser("ModifyUser");
    type(w.get(), "txtPassword", "baru1234");
    click(w.get(), "cmdAdd");
    QCOMPARE(modal->opened, QStringList{"ConfirmPassword"});
    QCOMPARE(rec.count(), 0);
    const auto budi = UserStore::find(t.db(), "budi");
    QVERIFY(PasswordHash::verify(budi->passwordHash, "baru1234"));
    // The new expiry is thirty days after the clock's 20 March 2004 09:00: eleven days to 31
    // March, then nineteen more, giving 19 April 09:00.
    QCOMPARE(budi->expired, QDateTime(QDate(2004, 4, 19), QTime(9, 0)));
}

void TestSecurityWindows::modifyReportsAUserGoneElsewhere()
{
    TestDb t;
    addUser(t.db(), plainUser("budi"), "rahasia1");
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    auto w = openUser("ModifyUser");
    // The row is deleted after the window has loaded it, as another workstation would do.
    QVERIFY(UserStore::remove(t.db(), "budi")); // another desktop
    click(w.get(), "cmdAdd");
    QCOMPARE(rec.lastText(), QString("User 'budi' tidak ditemukan di database"));
    // The save reports the user as missing and leaves the window usable. Delete then reports the
    // same, giving two messages in all.
    QVERIFY(child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
    click(w.get(), "cmdDel");
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.lastText(), QString("User 'budi' tidak ditemukan di database"));
}

void TestSecurityWindows::removeRefusesTheSignedInUser()
{
    TestDb t;
    addUser(t.db(), plainUser("budi"), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia2");
    // Signed in as "Budi" while the selected row is "budi". Delete is still refused, so the two
    // ids are compared without case.
    modMarvesta::state().gUserID = "Budi";
    MessageRecorder rec;
    modMarvesta::state().gUserTerpilih = "budi";
    auto own = openUser("ModifyUser");
    click(own.get(), "cmdDel");
    QCOMPARE(rec.lastText(), QString("User yang sedang login tidak dapat dihapus"));
    QCOMPARE(rec.last().title, QString("Menghapus User"));
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), 2);
    modMarvesta::state().gUserTerpilih = "sari";
    auto other = openUser("ModifyUser");
    click(other.get(), "cmdDel");
    QCOMPARE(rec.lastText(), QString("User sudah dihapus dari database"));
    // A completed delete accepts the dialog, and only the other user's row remains.
    QCOMPARE(other->result(), int(QDialog::Accepted));
    QCOMPARE(queryRows(t.db(), "SELECT userid FROM TABELUSER"), QStringList{"budi"});
}

void TestSecurityWindows::listHandsTheChoiceOver()
{
    TestDb t;
    // Added in the order sari, budi, Andi, yet the list's first row is "Andi", so the list does
    // not follow the order rows were added.
    for (const char *id : {"sari", "budi", "Andi"})
        addUser(t.db(), plainUser(id), "rahasia1");
    QString loaded;
    // Reads the id box of the modify dialog as it opens, then rejects it. This shows the chosen
    // user was loaded before the dialog ran.
    ModalInterceptor modal([&loaded](QDialog *d) {
        loaded = child<QLineEdit>(d, "txtUserID")->text();
        return 0;
    });
    std::unique_ptr<QWidget> list(ui::createWindow("User", nullptr));
    auto *ids = child<QListWidget>(list.get(), "UserList");
    QCOMPARE(ids->count(), 3);
    QCOMPARE(ids->item(0)->text(), QString("Andi"));
    ids->setCurrentRow(1);
    click(list.get(), "cmdOK");
    // OK puts the chosen row's id in the global selection, opens ModifyUser for it, and hides the
    // list.
    QCOMPARE(modMarvesta::state().gUserTerpilih, ids->item(1)->text());
    QCOMPARE(modal.opened, QStringList{"ModifyUser"});
    QCOMPARE(loaded, ids->item(1)->text());
    QVERIFY(!list->isVisible());
}

void TestSecurityWindows::listWithoutAChoiceOpensNothing()
{
    TestDb t;
    addUser(t.db(), plainUser("budi"), "rahasia1");
    MessageRecorder rec;
    ModalInterceptor modal;
    std::unique_ptr<QDialog> list(static_cast<QDialog *>(ui::createWindow("User", nullptr)));
    // Shown first, so the visibility check below can show that OK without a choice leaves the list
    // open.
    list->show();
    click(list.get(), "cmdOK");
    QCOMPARE(rec.lastText(), QString("Pilih user yang akan dimodifikasi/dihapus"));
    QCOMPARE(modal.opened, QStringList());
    QVERIFY(list->isVisible());
    // The list is not accepted, so code that waits on its result sees Rejected.
    QCOMPARE(list->result(), int(QDialog::Rejected));
}

void TestSecurityWindows::accessPeriodRefusals_data()
{
    // An end before its start, in either window; an equal end is a one-day (one-minute) access.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("endYear");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    for (const char *w : {"AddUser", "ModifyUser"}) {
        // The window name starts each row name, giving unique names such as "AddUser end year
        // before".
        const QByteArray n(w);
        // Both dates are 10 April, but the end year is 2003 against a start of 2004. The date rule
        // refuses it and puts focus on the end-day list.
        QTest::newRow(n + " end year before") << w << "2003" << QTime(8, 0) << QTime(17, 0)
                                              << "Sampai Tanggal tidak boleh sebelum Dari Tanggal" << "TanggalAkhir";
        // The end year 2005 makes the dates valid, yet 07:59 before 08:00 is still refused. The
        // hours are compared on their own, whatever the dates.
        QTest::newRow(n + " end hour before") << w << "2005" << QTime(8, 0) << QTime(7, 59)
                                              << "Sampai Jam tidak boleh sebelum Dari Jam" << "EndTime";
        // The same day and the same minute are accepted as the shortest allowed period.
        QTest::newRow(n + " same day and minute") << w << "2004" << QTime(8, 0) << QTime(8, 0) << "" << "";
    }
}

void TestSecurityWindows::accessPeriodRefusals()
{
    QFETCH(QString, window);
    QFETCH(QString, endYear);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 4, 10), QTime(9, 0)));
    // A stored period: the preset shown for an empty one is no change when left or set as shown.
    addUser(t.db(), plainUser("budi", [](UserRecord &u) { u.startdate = QDate(2004, 3, 1); }), "rahasia1");
    const QStringList before = queryRows(t.db(), "SELECT * FROM TABELUSER");
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    // The confirmation matches the new user's password, so an AddUser refusal can come only from
    // the period rules.
    std::unique_ptr<ModalInterceptor> modal(confirmWith(QString("sari1234")));
    auto w = openUser(qPrintable(window));
    if (window == "AddUser")
        fillNewUser(w.get(), "sari", "sari1234");
    for (const char *box : {"TanggalAwal", "TanggalAkhir"})
        child<QComboBox>(w.get(), box)->setEditText("10");
    for (const char *box : {"BulanAwal", "BulanAkhir"})
        child<QComboBox>(w.get(), box)->setEditText("April");
    child<QComboBox>(w.get(), "TahunAwal")->setEditText("2004");
    child<QComboBox>(w.get(), "TahunAkhir")->setEditText(endYear);
    child<QTimeEdit>(w.get(), "StartTime")->setTime(from);
    child<QTimeEdit>(w.get(), "EndTime")->setTime(to);
    click(w.get(), "cmdAdd");
    // When accepted, exactly one row has end equal to start in both date and hour: the new user in
    // AddUser, or the updated one in ModifyUser.
    if (text.isEmpty()) {
        QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER WHERE enddate = startdate AND endtime = starttime")
                     .toInt(),
                 1);
        return;
    }
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, text);
    QCOMPARE(rec.last().title, QString("Waktu Akses"));
    // Focus moves to the box the message points at, so the administrator can correct it straight
    // away.
    QCOMPARE(w->focusWidget(), child<QWidget>(w.get(), qPrintable(focus)));
    QCOMPARE(queryRows(t.db(), "SELECT * FROM TABELUSER"), before);
    QVERIFY(child<QPushButton>(w.get(), "cmdAdd")->isEnabled());
}

void TestSecurityWindows::changePasswordChecksTheStoredHash()
{
    TestDb t;
    addUser(t.db(), plainUser("budi"), "rahasia1");
    modMarvesta::state().gUserID = "budi";
    MessageRecorder rec;
    FrmChangePassword first;
    // The helper fills the old, new and verify boxes, presses OK and returns the dialog's result.
    QCOMPARE(changePassword(&first, "rahasia1", "baru1234", "baru1234"), int(QDialog::Accepted));
    QCOMPARE(rec.count(), 0);
    // The sign-in password no longer opens the door in the same session.
    FrmChangePassword second;
    // After the first change, the old password no longer works in a new dialog during the same
    // session.
    QCOMPARE(changePassword(&second, "rahasia1", "lagi1234", "lagi1234"), int(QDialog::Rejected));
    QCOMPARE(rec.lastText(), QString("Password lama yang Anda isikan salah"));
    QCOMPARE(rec.last().title, QString("Old Password"));
    // The verify box differs from the new password in case only. It is refused, and focus lands on
    // the verify box.
    QCOMPARE(changePassword(&second, "baru1234", "lagi1234", "LAGI1234"), int(QDialog::Rejected));
    QCOMPARE(rec.last().title, QString("New Password"));
    QCOMPARE(second.focusWidget(), child<QWidget>(&second, "txtVerifyPassword"));
    // A new password of blanks only counts as empty, and the stored hash still matches the
    // previous change.
    QCOMPARE(changePassword(&second, "baru1234", "   ", "   "), int(QDialog::Rejected));
    QCOMPARE(rec.lastText(), QString("Password baru tidak boleh dikosongkan"));
    QVERIFY(PasswordHash::verify(UserStore::find(t.db(), "budi")->passwordHash, "baru1234"));
    // A change from the menu is not forced: Cancel just closes, `initial` stays.
    t.db().exec("UPDATE TABELUSER SET initial = 1");
    // Even with `initial` set to 1, a dialog opened without the forced flag saves the new password
    // and leaves the flag alone.
    QCOMPARE(changePassword(&second, "baru1234", "lagi1234", "lagi1234"), int(QDialog::Accepted));
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), 1);
    QVERIFY(PasswordHash::verify(UserStore::find(t.db(), "budi")->passwordHash, "lagi1234"));
    // Every password typed in this test contains "1234". No message may repeat any of them.
    for (const ui::Message &m : rec.messages)
        QVERIFY(!m.text.contains("1234"));
    // No signed-in user: nothing to change, and it says so.
    modMarvesta::state().gUserID.clear();
    FrmChangePassword none;
    QCOMPARE(changePassword(&none, "", "lagi1234", "lagi1234"), int(QDialog::Rejected));
    QCOMPARE(rec.lastText(), QString("User '' tidak ditemukan di database"));
}

void TestSecurityWindows::newPasswordMustDiffer_data()
{
    QTest::addColumn<bool>("forced");
    QTest::newRow("forced at the first sign-in") << true;
    QTest::newRow("Ubah Password") << false;
}

void TestSecurityWindows::newPasswordMustDiffer()
{
    QFETCH(bool, forced);
    TestDb t;
    // Creates the first-run administrator, whose password is given as both the old and the new one
    // below.
    SignIn::ensureFirstRun(t.db(), QDateTime(QDate(2004, 3, 1), QTime(9, 0)));
    modMarvesta::state().gUserID = "Administrator";
    const QStringList before = queryRows(t.db(), "SELECT password, initial, expired FROM TABELUSER");
    MessageRecorder rec;
    // The second argument marks the dialog as the forced first sign-in change when true, or the
    // menu's change otherwise.
    FrmChangePassword d(nullptr, forced);
    QCOMPARE(changePassword(&d, "welkasur", "welkasur", "welkasur"), int(QDialog::Rejected));
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Password baru tidak boleh sama dengan password lama"));
    QCOMPARE(rec.last().title, QString("New Password"));
    // The refusal leaves password, `initial` and expiry as they were, and puts focus on the
    // new-password box.
    QCOMPARE(d.focusWidget(), child<QWidget>(&d, "txtNewPassword"));
    QCOMPARE(queryRows(t.db(), "SELECT password, initial, expired FROM TABELUSER"), before);
    // Another password, even one differing only in case, is taken.
    QCOMPARE(changePassword(&d, "welkasur", "Welkasur", "Welkasur"), int(QDialog::Accepted));
    // A case-only difference counts as a new password. Only the forced dialog clears `initial` to
    // 0; the menu's change leaves it at 1.
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), forced ? 0 : 1);
}

void TestSecurityWindows::passwordBlanks_data()
{
    // Every window that sets a password: a blank at either end is refused in the
    // box it was typed in; blanks inside are part of the password.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("refused");
    // Five windows times three spellings gives fifteen rows. "forced" is the change dialog opened
    // with the forced flag.
    const QString windows[] = {"change", "forced", "AddUser", "ModifyUser", "ConfirmPassword"};
    for (const QString &w : windows) {
        const QByteArray n = w.toLatin1();
        // A blank at either end is refused, while the same blank between words is kept as part of
        // the password.
        QTest::newRow(n + " leading") << w << " Rahasia 123" << true;
        QTest::newRow(n + " trailing") << w << "Rahasia 123 " << true;
        QTest::newRow(n + " inner") << w << "Rahasia 123" << false;
    }
}

void TestSecurityWindows::passwordBlanks()
{
    QFETCH(QString, window);
    QFETCH(QString, password);
    QFETCH(bool, refused);
    TestDb t;
    FixedClock clock(QDateTime(QDate(2004, 4, 10), QTime(9, 0)));
    addUser(t.db(), plainUser("budi"), "lama1234");
    const QStringList before = queryRows(t.db(), "SELECT * FROM TABELUSER");
    modMarvesta::state().gUserID = "budi";
    modMarvesta::state().gUserTerpilih = "budi";
    MessageRecorder rec;
    const QString blanks = "Password tidak boleh diawali atau diakhiri dengan spasi";
    QString focus;
    // Both change rows use the change dialog, typing the same text in the new and verify boxes.
    if (window == "change" || window == "forced") {
        FrmChangePassword d(nullptr, window == "forced");
        changePassword(&d, "lama1234", password, password);
        focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    } else {
        // The window's own box holds the trimmed text when the confirmation is under test.
        const QString inBox = window == "ConfirmPassword" ? password.trimmed() : password;
        QString confirmFocus;
        // Types the password untrimmed into the confirmation, presses OK and records where focus
        // lands inside that dialog.
        ModalInterceptor modal([&](QDialog *d) {
            type(d, "txtConfirm", password);
            click(d, "cmdOK");
            confirmFocus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            return d->result();
        });
        auto w = openUser(window == "AddUser" ? "AddUser" : "ModifyUser");
        if (window == "AddUser") {
            fillNewUser(w.get(), "sari", inBox);
            // The new user is enabled, so the sign-in checks at the end can admit it.
            child<QCheckBox>(w.get(), "ckEnabled")->setChecked(true);
        } else
            type(w.get(), "txtPassword", inBox);
        click(w.get(), "cmdAdd");
        focus = window == "ConfirmPassword" ? confirmFocus
                                            : (w->focusWidget() ? w->focusWidget()->objectName() : QString());
    }
    if (refused) {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, blanks);
        QCOMPARE(rec.last().title, QString("Password"));
        const QString box = window == "change" || window == "forced" ? "txtNewPassword"
                            : window == "ConfirmPassword"             ? "txtConfirm"
                                                                      : "txtPassword";
        // Focus returns to the box where the blank was typed: the new-password box, the
        // confirmation box, or the user window's password box.
        QCOMPARE(focus, box);
        QCOMPARE(queryRows(t.db(), "SELECT * FROM TABELUSER"), before);
        return;
    }
    // Of the accepted cases, only AddUser shows a message: the success message for the new user.
    QCOMPARE(rec.count(), window == "AddUser" ? 1 : 0); // "User berhasil ditambahkan"
    // Signs in exactly as typed, and only so.
    const QString id = window == "AddUser" ? "sari" : "budi";
    const QDateTime later(QDate(2004, 4, 10), QTime(9, 5));
    // Five minutes after the save, sign-in admits exactly the password as typed.
    QCOMPARE(SignIn::check(t.db(), id, password, later).outcome, SignIn::Outcome::Admitted);
    // A blank added at either end, or the inner blank removed, is rejected, so sign-in neither
    // trims nor drops blanks.
    for (const QString &other : {" " + password, password + " ", QString("Rahasia123")})
        QCOMPARE(SignIn::check(t.db(), id, other, later).outcome, SignIn::Outcome::Invalid);
}

void TestSecurityWindows::passwordBoxesKeepWholeCharacters_data()
{
    // A text pasted into a password box and what the box keeps: 16 characters as a user sees them,
    // the last one whole; cut, it is composed.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // a15 and a16 are 15 and 16 letters 'a', which puts the next character in the 16th or 17th
    // place.
    const QString a15(15, QLatin1Char('a')), a16(16, QLatin1Char('a'));
    // Each of these is one character to the eye but several code units: two regional indicators
    // make a flag, and a thumb plus a skin-tone modifier make one sign.
    const QString flag = QString::fromUcs4(U"\U0001F1EE\U0001F1E9"), thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    // Three people joined by zero-width joiners, seen as one character.
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString creme = QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123");
    // The whole flag fits as the 16th character and is kept. In the 17th place it is dropped
    // entirely, never cut in half.
    QTest::newRow("flag in the 16th place") << a15 + flag << a15 + flag;
    QTest::newRow("flag in the 17th place") << a16 + flag << a16;
    QTest::newRow("more after the flag") << a15 + flag + "xyz" << a15 + flag;
    QTest::newRow("skin tone in the 16th place") << a15 + thumb + "x" << a15 + thumb;
    QTest::newRow("joined emoji in the 16th place") << a15 + family + "x" << a15 + family;
    QTest::newRow("decomposed accent in the 16th place")
        << a15 + QString::fromUtf8("e\u0301") << a15 + QString::fromUtf8("e\u0301");
    // 16 characters as seen but 19 code units, because three accents are separate combining marks.
    // The box keeps them as typed.
    QTest::newRow("16 typed decomposed") << creme << creme;
    // A 17th character cuts the text to the first 16, and the kept text is composed to NFC: each
    // letter and its accent become a single code unit.
    QTest::newRow("a 17th after 16 decomposed") << creme + "4" << creme.normalized(QString::NormalizationForm_C);
}

void TestSecurityWindows::passwordBoxesKeepWholeCharacters()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    TestDb t;
    auto add = openUser("AddUser");
    FrmChangePassword change;
    // The limit holds in every password box, in both the user window and the change dialog.
    const QList<QLineEdit *> boxes{child<QLineEdit>(add.get(), "txtPassword"),
                                   child<QLineEdit>(&change, "txtOldPassword"),
                                   child<QLineEdit>(&change, "txtNewPassword"),
                                   child<QLineEdit>(&change, "txtVerifyPassword")};
    for (QLineEdit *box : boxes) {
        // Both setText and insert, the paths a paste can take, must keep the same whole
        // characters.
        box->setText(pasted);
        QCOMPARE(box->text(), kept);
        box->clear();
        box->insert(pasted);
        QCOMPARE(box->text(), kept);
    }
}

void TestSecurityWindows::settingsWindow_data()
{
    // The six boxes: expired, tries, minimum, maximum, cycle day, time-out; the title of
    // the refusal (none: saved) and the row afterwards.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // The stored values before any save, in the order of the query further down: expiry 0, tries
    // 3, minimum 4, maximum 16, warning day 0, time-out 0.
    const QString unchanged = "0|3|4|16|0|0";
    // Adds one row. The message text and focus box default to empty, and are checked only when
    // given.
    const auto row = [](const char *name, const QStringList &boxes, const QString &title, const QString &stored,
                        const QString &text = QString(), const QString &focus = QString()) {
        QTest::newRow(name) << boxes << title << stored << text << focus;
    };
    // A minimum of 3 is one below the lowest allowed length of 4, so nothing is saved.
    row("minimum 3", {"30", "5", "3", "16", "7", "10"}, "Invalid minimum password setting", unchanged);
    row("4 to 16", {"30", "5", "4", "16", "7", "10"}, "", "30|5|4|16|7|10");
    row("maximum 17", {"30", "5", "4", "17", "7", "10"}, "Invalid maximum password setting", unchanged);
    // A minimum of 10 over a maximum of 8 is refused. Equal values, 8 and 8, are saved.
    row("10 over 8", {"30", "5", "10", "8", "7", "10"}, "Mismatch in password length", unchanged);
    row("8 and 8", {"30", "5", "8", "8", "7", "10"}, "", "30|5|8|8|7|10");
    // Both lengths are wrong, yet only the first refusal, the minimum's, is shown.
    row("3 and 20: the first check only", {"30", "5", "3", "20", "7", "10"}, "Invalid minimum password setting",
        unchanged);
    // Leading zeros are accepted and stored as plain numbers: "030" becomes 30.
    row("016", {"030", "5", "4", "016", "7", "0"}, "", "30|5|4|16|7|0");
    row("empty box", {"30", "", "4", "16", "7", "10"}, "Invalid security setting", unchanged);
    row("256", {"256", "5", "4", "16", "7", "10"}, "Invalid security setting", unchanged);
    // Zero tries is refused, while zero is allowed in expiry, warning day and time-out.
    row("tries 0", {"30", "0", "4", "16", "7", "10"}, "Invalid maximum tries setting", unchanged);
    // A minus sign that got in (pasted, or through the accessible interface) is refused, naming the box.
    row("time-out -3", {"30", "5", "4", "16", "7", "-3"}, "Invalid security setting", unchanged,
        "\"Idle Time Out\" cannot be less than 0", "txtTimeOut");
    row("warning -1", {"30", "5", "4", "16", "-1", "10"}, "Invalid security setting", unchanged,
        "\"Peringatan Password Expired\" cannot be less than 0", "txtCycleDay");
    row("expiry -5", {"-5", "5", "4", "16", "7", "10"}, "Invalid security setting", unchanged,
        "\"Password Expired\" cannot be less than 0", "txtExpired");
    // Zeros in expiry, warning day and time-out are saved as they are.
    row("zeros: never", {"0", "5", "4", "16", "0", "0"}, "", "0|5|4|16|0|0");
}

void TestSecurityWindows::settingsWindow()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, title);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    TestDb t;
    // Ensures the policy row exists, so the window opens on the stored defaults, such as 3 tries.
    PolicyStore::ensure(t.db());
    MessageRecorder rec;
    std::unique_ptr<QWidget> w(ui::createWindow("frmSecuritySetting", nullptr));
    const char *names[6] = {"txtExpired", "txtTries", "txtMinimum", "txtMaximum", "txtCycleDay", "txtTimeOut"};
    QCOMPARE(child<QLineEdit>(w.get(), "txtTries")->text(), QString("3"));
    // The six boxes are typed in the order the data rows list them.
    for (int i = 0; i < 6; ++i)
        type(w.get(), names[i], boxes[i]);
    click(w.get(), "cmdOK");
    QCOMPARE(rec.count(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty())
        QCOMPARE(rec.last().title, title);
    if (!text.isEmpty())
        QCOMPARE(rec.last().text, text);
    if (!focus.isEmpty())
        QCOMPARE(w->focusWidget()->objectName(), focus);
    QCOMPARE(queryRows(t.db(), "SELECT expired, maximumtries, minimumlength, maximumlength, cycleday, timeout "
                               "FROM SECURITY"),
             QStringList{row});
    // Letters, signs and points cannot be typed.
    auto *tries = child<QLineEdit>(w.get(), "txtTries");
    tries->clear();
    QTest::keyClicks(tries, "a-.7");
    QCOMPARE(tries->text(), QString("7"));
}

void TestSecurityWindows::settingsCancelSaysReady()
{
    TestDb t;
    PolicyStore::ensure(t.db());
    // A main window must exist so Cancel has a status panel to set.
    FrmMain main;
    std::unique_ptr<QWidget> w(ui::createWindow("frmSecuritySetting", nullptr));
    type(w.get(), "txtTries", "9");
    click(w.get(), "cmdCancel");
    // Cancel writes "Ready..." to the main window's second panel and saves nothing, so tries stays
    // at 3.
    QCOMPARE(main.panel(1)->text(), QString("Ready..."));
    QCOMPARE(t.db().scalar("SELECT maximumtries FROM SECURITY").toInt(), 3);
}

void TestSecurityWindows::consoleOpensEveryWindow_data()
{
    // "source" is the object name of a console action. An empty "window" means the action opens no
    // modal dialog.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("window");
    QTest::newRow("Membuat User") << "mnuBuatUser" << "AddUser";
    QTest::newRow("Modifikasi") << "mnuModify" << "User";
    QTest::newRow("Grup User") << "mnuBuat" << "Entitlement";
    QTest::newRow("Security Setting") << "mnuSetting" << "frmSecuritySetting";
    QTest::newRow("About") << "About" << "frmAboutAccess";
    QTest::newRow("Help Topics") << "mnuHelpTopics" << "";
    // The "User" and "Entitlement" actions open the same windows as their menu entries. "User"
    // opens AddUser, not the list.
    QTest::newRow("key User") << "User" << "AddUser";
    QTest::newRow("key Entitlement") << "Entitlement" << "Entitlement";
    QTest::newRow("key Help") << "Help" << "";
}

void TestSecurityWindows::consoleOpensEveryWindow()
{
    QFETCH(QString, source);
    QFETCH(QString, window);
    TestDb t;
    QString addCaption;
    // Records the Add button caption of any dialog that has one, then rejects the dialog.
    ModalInterceptor modal([&addCaption](QDialog *d) {
        if (auto *add = d->findChild<QPushButton *>("cmdAdd"))
            addCaption = add->text();
        return 0;
    });
    AccessControl console;
    QCOMPARE(console.windowTitle(), QString("Access Control"));
    // The console's own status panel reads "Ready", without the dots the main window uses.
    QCOMPARE(console.statusBar()->findChild<QLabel *>("StatusBar1Panel1")->text(), QString("Ready"));
    auto *action = console.findChild<QAction *>(source);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(modal.opened, window.isEmpty() ? QStringList() : QStringList{window});
    // The ampersand marks the button's keyboard mnemonic.
    if (window == "AddUser")
        QCOMPARE(addCaption, QString("&Authorize"));
}

void TestSecurityWindows::groupScreensStoreNothing()
{
    TestDb t;
    SignIn::ensureFirstRun(t.db(), QDateTime(QDate(2004, 3, 1), QTime(9, 0)));
    // The user and security tables are joined in one snapshot, so a write to either shows up in
    // the final comparison.
    const QStringList before = queryRows(t.db(), "SELECT * FROM TABELUSER") + queryRows(t.db(), "SELECT * FROM SECURITY");
    ModalInterceptor modal;
    std::unique_ptr<QWidget> w(ui::createWindow("Entitlement", nullptr));
    auto *modules = child<QListWidget>(w.get(), "lsDetail");
    // The module list holds 19 entries, and the first and last have fixed captions.
    QCOMPARE(modules->count(), 19);
    QCOMPARE(modules->item(0)->text(), QString("Nomor Akun Buku Besar"));
    QCOMPARE(modules->item(18)->text(), QString("Laporan Neraca"));
    type(w.get(), "Text1", "Kasir");
    child<QComboBox>(w.get(), "cbLevel")->setCurrentIndex(1);
    modules->setCurrentRow(3);
    // Every button is pressed with a name, a level and a module chosen. None of them may write to
    // the tables.
    for (const char *b : {"cmdCetak", "cmdSimpan", "cmdTambah", "cmdEdit", "cmdHapus", "cmdBatal", "cmdHelp"})
        click(w.get(), b);
    click(w.get(), "cmdLihatGrup");
    // Only the group-list button opens a modal dialog.
    QCOMPARE(modal.opened, QStringList{"ListEntitlement"});
    click(w.get(), "cmdKeluar");
    QCOMPARE(queryRows(t.db(), "SELECT * FROM TABELUSER") + queryRows(t.db(), "SELECT * FROM SECURITY"), before);
    std::unique_ptr<QWidget> list(ui::createWindow("ListEntitlement", nullptr));
    // The group list opened by itself shows no entries.
    QCOMPARE(child<QListWidget>(list.get(), "UserList")->count(), 0);
}

void TestSecurityWindows::mainWindowOpensThem_data()
{
    // "source" names a menu item or, with the "im" prefix, an icon. "caption" is the title the
    // opened dialog must carry.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Ubah Password") << "mnuChangePassword" << "frmChangePassword" << "Ubah Password";
    QTest::newRow("Ubah Password icon") << "imUbahPassword" << "frmChangePassword" << "Ubah Password";
    QTest::newRow("Access Control") << "mnuAccess" << "AccessControl" << "Access Control";
    QTest::newRow("Access Control icon") << "imAccessControl" << "AccessControl" << "Access Control";
    QTest::newRow("Audit Trail") << "mnuAudit" << "AuditTrail" << "Audit Trail";
    QTest::newRow("Audit Trail icon") << "imAuditTrail" << "AuditTrail" << "Audit Trail";
    QTest::newRow("Keluar") << "mnuExit" << "frmExit" << "Keluar Marvesta-II";
}

void TestSecurityWindows::mainWindowOpensThem()
{
    QFETCH(QString, source);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    TestDb t;
    MessageRecorder rec;
    FrmMain main;
    // load must succeed before menu items and icons can run.
    QVERIFY(main.load());
    QString shown;
    ModalInterceptor modal([&shown](QDialog *d) {
        shown = d->windowTitle();
        return 0;
    });
    // The "im" prefix sends the name to runIcon, and every other source to runItem.
    if (source.startsWith("im"))
        main.runIcon(source);
    else
        main.runItem(source);
    QCOMPARE(modal.opened, QStringList{window});
    QCOMPARE(shown, caption);
    // Opening any of these windows shows no message box.
    QCOMPARE(rec.count(), 0);
}

void TestSecurityWindows::screenshots()
{
    TestDb t;
    // A fixed clock keeps the dates shown in the captured windows the same on every run.
    FixedClock clock(QDateTime(QDate(2004, 3, 2), QTime(9, 0)));
    std::unique_ptr<QWidget> login(ui::createWindow("frmLogin", nullptr));
    type(login.get(), "txtUserID", "budi");
    saveScreenshot(*login, "frmLogin.png");
    auto add = openUser("AddUser");
    fillNewUser(add.get(), "budi", "budi1234");
    saveScreenshot(*add, "AddUser.png");
    AccessControl console;
    saveScreenshot(console, "AccessControl.png");
}

// QTEST_MAIN supplies main(), creating the application object and running every private slot. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSecurityWindows)
#include "tst_securitywindows.moc"

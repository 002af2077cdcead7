/*
 * Qt Test suite that drives the sign-in checks and the user store against a test database,
 * covering password hashes, the first-run administrator and policy row, policy defaults and length
 * rules, access days, hours and periods, the stored forms of those rules, case-blind ids with
 * their key column, refused invisible and look-alike ids, composed passwords, hashes from earlier
 * versions, maintenance saves and two connections sharing rows. Every test that touches the
 * database builds its own TestDb, so rows never pass from one test to the next. Data-driven tests
 * pair a _data slot, which declares columns and adds rows, with a body that fetches those columns
 * by the same names. queryRows returns one string per row with columns joined by '|', which the
 * expected lists spell out.
 */
#include "db/Dates.h"
#include "db/Schema.h"
#include "security/PasswordHash.h"
#include "security/PasswordText.h"
#include "security/SignIn.h"
#include "security/SecurityPolicy.h"
#include "security/UserStore.h"
#include "security/SecurityFixture.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QtTest>

// The sign-in rules and the user store beneath the windows: hashes, policy,
// first run, access days and hours, expiry, ids without regard to case.
class TestSignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so whatever isolateTestEnvironment arranges holds for every
    // test and every QSettings() used below.
    void initTestCase() { isolateTestEnvironment(); }
    // Runs before each test function; dropping the whole "Security" group keeps the administrator
    // password that one test writes from reaching another test's first run.
    void init() { QSettings().remove("Security"); }
    void hashesAreSaltedAndUnreadable();
    // Qt Test pairs each _data slot with the slot of the same name without the suffix and runs the
    // body once per row it adds.
    void onlyArgon2idHashesMatch_data();
    void onlyArgon2idHashesMatch();
    void firstRunMakesOneAdministratorAndPolicy();
    void administratorPasswordComesFromTheSetting();
    void policyNullOrZeroCountsAsDefaults();
    void lengthCheck_data();
    void lengthCheck();
    void accessWindow_data();
    void accessWindow();
    void storedFormsOfTheRules_data();
    void storedFormsOfTheRules();
    void refusalsAndStamps();
    void expiryAfterPolicyDays();
    void idsIgnoreCaseAndKeepTheirText();
    void oneCaseRuleForIds_data();
    void oneCaseRuleForIds();
    void idsKeyedBeforeKeepSigningIn();
    void olderFilesGetTheirKeys();
    void invisibleCharactersMakeNoId_data();
    void invisibleCharactersMakeNoId();
    void lookAlikeIdsAreRefused_data();
    void lookAlikeIdsAreRefused();
    void passwordsAreComposedAndWhole_data();
    void passwordsAreComposedAndWhole();
    void hashesMadeNowAdmitOnlyTheirText_data();
    void hashesMadeNowAdmitOnlyTheirText();
    void earlierHashesKeepSigningIn_data();
    void earlierHashesKeepSigningIn();
    void maintenanceKeepsOrReplacesThePassword();
    void changePasswordInOneStatement();
    void twoDesktopsShareTheRows();
};

// Two users given the same password must get different stored strings, which only a per-hash salt
// explains; each string carries the "$nfc$argon2id$" mark and never the password text.
void TestSignIn::hashesAreSaltedAndUnreadable()
{
    TestDb t;
    addUser(t.db(), plainUser("budi"), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia1");
    // ORDER BY userid puts budi before sari, though only the difference between the two rows is
    // asserted.
    const QStringList stored = queryRows(t.db(), "SELECT password FROM TABELUSER ORDER BY userid");
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored[0] != stored[1]);
    for (const QString &s : stored) {
        QVERIFY(s.startsWith("$nfc$argon2id$"));
        QVERIFY(!s.contains("rahasia1"));
    }
    // The cost of one hash and one check, for the record (not asserted: it depends on the machine's load).
    QElapsedTimer timer;
    // restart() returns the time since start() and begins a new interval, so hashMs covers only
    // the hash and the later elapsed() covers only the verify.
    timer.start();
    const QString h = PasswordHash::hash("rahasia1");
    const qint64 hashMs = timer.restart();
    QVERIFY(PasswordHash::verify(h, "rahasia1"));
    qInfo("one hash %lld ms, one check %lld ms", hashMs, qint64(timer.elapsed()));
}

// One real hash is made here and shared by the rows; verify must be exact in case and in trailing
// blanks, and must refuse a stored value that is plain text, an empty stored value with an empty
// typed one, and the same hash labelled argon2i.
void TestSignIn::onlyArgon2idHashesMatch_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    const QString h = PasswordHash::hash("Welkom#1");
    QTest::newRow("right") << h << "Welkom#1" << true;
    QTest::newRow("other case") << h << "welkom#1" << false;
    QTest::newRow("trailing blank") << h << "Welkom#1 " << false;
    QTest::newRow("plain text stored") << "Welkom#1" << "Welkom#1" << false;
    QTest::newRow("empty stored, empty typed") << "" << "" << false;
    // The copy is needed because h is const; only the algorithm label changes, while the salt and
    // digest stay those of a hash that would match "Welkom#1".
    QTest::newRow("argon2i stored") << QString(h).replace("$argon2id$", "$argon2i$") << "Welkom#1" << false;
}

void TestSignIn::onlyArgon2idHashesMatch()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(PasswordHash::verify(stored, typed), matches);
}

// Two first runs at the same moment, as from two desktops, must leave exactly one policy row and
// one user row with the values below.
void TestSignIn::firstRunMakesOneAdministratorAndPolicy()
{
    TestDb t;
    const QDateTime now(QDate(2004, 3, 1), QTime(9, 0));
    SignIn::ensureFirstRun(t.db(), now);
    SignIn::ensureFirstRun(t.db(), now); // a second desktop, or a second start
    // Expected policy: jenis high, expired 0, three tries, passwords of 4 to 16 characters,
    // cycleday and timeout 0.
    QCOMPARE(queryRows(t.db(), "SELECT jenis, expired, maximumtries, minimumlength, maximumlength, cycleday, timeout "
                               "FROM SECURITY"),
             QStringList{"high|0|3|4|16|0|0"});
    // The administrator is enabled, flagged initial (must change the password) and allowed all
    // seven days.
    QCOMPARE(queryRows(t.db(), "SELECT userid, enabled, initial, monday, tuesday, wednesday, thursday, friday, "
                               "saturday, sunday FROM TABELUSER"),
             QStringList{"Administrator|1|1|1|1|1|1|1|1|1"});
    // An all-capitals lookup still finds the row stored as "Administrator", since ids are compared
    // without regard to case.
    const auto admin = UserStore::find(t.db(), "ADMINISTRATOR");
    QVERIFY(admin);
    // The period starts on the day of the first run and has no end and no expiry; the hours span
    // the whole day, 00:00 to 23:59.
    QCOMPARE(admin->startdate, QDate(2004, 3, 1));
    QVERIFY(!admin->enddate.isValid());
    QVERIFY(!admin->expired.isValid());
    QCOMPARE(admin->starttime, QTime(0, 0));
    QCOMPARE(admin->endtime, QTime(23, 59));
    // Once a user exists, nothing more is made, even when the administrator is gone.
    addUser(t.db(), plainUser("budi"), "rahasia1");
    QVERIFY(UserStore::remove(t.db(), "administrator"));
    SignIn::ensureFirstRun(t.db(), now);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), 1);
}

// The first run takes the administrator's initial password from the
// "Security/administratorPassword" setting when one is present.
void TestSignIn::administratorPasswordComesFromTheSetting()
{
    TestDb t;
    const QDateTime now(QDate(2004, 3, 1), QTime(9, 0));
    QSettings().setValue("Security/administratorPassword", "GantiSegera9");
    SignIn::ensureFirstRun(t.db(), now);
    // With the setting in force, "welkasur" must be refused, as the fresh database further down
    // admits it when no setting exists.
    QCOMPARE(SignIn::check(t.db(), "administrator", "welkasur", now).outcome, SignIn::Outcome::Invalid);
    // A mixed-case id is admitted as the stored "Administrator", and mustChange is Initial because
    // the first run flags that row initial.
    const SignIn::Result r = SignIn::check(t.db(), "aDmInIsTrAtOr", "GantiSegera9", now);
    QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
    QCOMPARE(r.mustChange, SignIn::MustChange::Initial);
    QCOMPARE(r.user.userid, QString("Administrator"));
    // Only read: the program never writes the setting back.
    QSettings().remove("Security");
    QVERIFY(!QSettings().contains("Security/administratorPassword"));
    TestDb fresh;
    SignIn::ensureFirstRun(fresh.db(), now);
    QVERIFY(!QSettings().contains("Security/administratorPassword"));
    QCOMPARE(SignIn::check(fresh.db(), "Administrator", "welkasur", now).outcome, SignIn::Outcome::Admitted);
}

// A policy row holding 0 for maximumtries and NULL for minimumlength loads as 3 and 4; the columns
// left out load as 16 for the maximum length and 0 for expiry days.
void TestSignIn::policyNullOrZeroCountsAsDefaults()
{
    TestDb t;
    t.db().exec("INSERT INTO SECURITY (jenis, maximumtries, minimumlength) VALUES ('high', 0, NULL)");
    const SecurityPolicy p = PolicyStore::load(t.db());
    QCOMPARE(p.maximumTries, 3);
    QCOMPARE(p.minimumLength, 4);
    QCOMPARE(p.maximumLength, 16);
    QCOMPARE(p.expired, 0);
    // The window shows NULL as NULL, not as the default.
    const QVariantList stored = PolicyStore::stored(t.db());
    QCOMPARE(stored.value(1).toInt(), 0);
    QVERIFY(stored.value(2).isNull());
}

// Rows for SecurityPolicy::lengthMessage, which counts characters as a user sees them after
// leaving out blanks at the ends; "  abc  " counts 3 and falls short of 4.
void TestSignIn::lengthCheck_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("too short") << 4 << 16 << "abc" << false;
    QTest::newRow("shortest") << 4 << 16 << "abcd" << true;
    QTest::newRow("blanks do not count") << 4 << 16 << "  abc  " << false;
    QTest::newRow("longest") << 8 << 8 << "abcdefgh" << true;
    QTest::newRow("too long") << 8 << 10 << "abcdefghijk" << false;
    // Characters as a user sees them, composed or not.
    QTest::newRow("three flags are three")
        << 4 << 16 << QString::fromUcs4(U"\U0001F1EE\U0001F1E9\U0001F1EE\U0001F1F3\U0001F1EF\U0001F1F5") << false;
    // "Crème-Brûlée-123" typed with three accents apart is 19 code points but 16 seen characters,
    // so it fits a maximum of 16.
    QTest::newRow("16 typed decomposed") << 4 << 16 << QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123") << true;
}

void TestSignIn::lengthCheck()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    SecurityPolicy p;
    p.minimumLength = minimum;
    p.maximumLength = maximum;
    // An empty message means the password is accepted; a refusal names the configured minimum and
    // maximum, in that order.
    const QString message = p.lengthMessage(password);
    QCOMPARE(message.isEmpty(), accepted);
    if (!accepted)
        QCOMPARE(message, QString("Password harus terdiri dari %1 sampai %2 karakter").arg(minimum).arg(maximum));
}

// The night rows swap the hours to 22:00-06:00, a window that crosses midnight: 23:30 and 05:59
// fall inside, noon does not; 3 March 2004 is a Wednesday.
void TestSignIn::accessWindow_data()
{
    // budi: Monday-Friday, 08:00-17:00, 1-31 March 2004 (2 March 2004 is a Tuesday).
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<bool>("night");
    QTest::addColumn<bool>("admitted");
    // Builds a moment in 2004 from month, day, hour, minute and second.
    const auto at = [](int m, int d, int h, int mi, int s) { return QDateTime(QDate(2004, m, d), QTime(h, mi, s)); };
    // Both ends of the hours count down to the minute: 17:00:59 is still inside, 17:01:00 is not;
    // the period includes its last day, 31 March.
    QTest::newRow("08:00:00") << at(3, 2, 8, 0, 0) << false << true;
    QTest::newRow("17:00:59") << at(3, 2, 17, 0, 59) << false << true;
    QTest::newRow("31 March") << at(3, 31, 12, 0, 0) << false << true;
    QTest::newRow("07:59:59") << at(3, 2, 7, 59, 59) << false << false;
    QTest::newRow("17:01:00") << at(3, 2, 17, 1, 0) << false << false;
    QTest::newRow("Saturday 6 March") << at(3, 6, 10, 0, 0) << false << false;
    QTest::newRow("Thursday 1 April") << at(4, 1, 10, 0, 0) << false << false;
    QTest::newRow("Friday 27 February") << at(2, 27, 10, 0, 0) << false << false;
    QTest::newRow("night 23:30") << at(3, 2, 23, 30, 0) << true << true;
    QTest::newRow("night 05:59") << at(3, 3, 5, 59, 0) << true << true;
    QTest::newRow("night 12:00") << at(3, 3, 12, 0, 0) << true << false;
}

// Each row makes a fresh budi with the correct password, so a refusal can come only from the day,
// the date or the hour.
void TestSignIn::accessWindow()
{
    QFETCH(QDateTime, at);
    QFETCH(bool, night);
    QFETCH(bool, admitted);
    TestDb t;
    addUser(t.db(), plainUser("budi", [night](UserRecord &u) {
                // Monday comes first, so the last two entries leave Saturday and Sunday closed.
                u.days = {true, true, true, true, true, false, false};
                u.startdate = QDate(2004, 3, 1);
                u.enddate = QDate(2004, 3, 31);
                u.starttime = night ? QTime(22, 0) : QTime(8, 0);
                u.endtime = night ? QTime(6, 0) : QTime(17, 0);
            }),
            "rahasia1");
    const SignIn::Result r = SignIn::check(t.db(), "budi", "rahasia1", at);
    // A correct password outside the window yields OutsideHours, never Invalid.
    QCOMPARE(r.outcome, admitted ? SignIn::Outcome::Admitted : SignIn::Outcome::OutsideHours);
    // A refusal for the hour stamps nothing.
    QVERIFY(t.db().scalar("SELECT lastfailed FROM TABELUSER").isNull());
}

// Every row starts from a window-made budi with hours 08:00-17:00, then overwrites columns with
// stored text; early is 07:30 and noon is 12:00 on Tuesday 2 March 2004.
void TestSignIn::storedFormsOfTheRules_data()
{
    // budi: every day, 08:00-17:00 as the window stores them, no period; then the columns as
    // another program stored them. 2 March 2004 at 07:30 is outside the hours.
    QTest::addColumn<QStringList>("stored"); // column=text
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("outcome"); // admitted, outside, or the fields named as not read
    QTest::addColumn<bool>("onPostgres"); // PostgreSQL holds the form as its own DATE or TIME
    const QDateTime early(QDate(2004, 3, 2), QTime(7, 30)), noon(QDate(2004, 3, 2), QTime(12, 0));
    // "8:00:00" without the leading zero still reads as 08:00: 07:30 is outside and noon inside.
    QTest::newRow("start hour without a zero, early") << QStringList{"starttime=8:00:00"} << early << "outside" << true;
    QTest::newRow("start hour without a zero, at noon")
        << QStringList{"starttime=8:00:00"} << noon << "admitted" << true;
    QTest::newRow("start hour without seconds") << QStringList{"starttime=8:00"} << early << "outside" << true;
    // PostgreSQL's TIME(0) rounds the fraction away, to 12:00:00.
    QTest::newRow("end hour with a fraction") << QStringList{"endtime=11:59:59.5"} << noon << "outside" << false;
    // "5:00 PM" reads as 17:00, so noon is inside.
    QTest::newRow("end hour in twelve hours") << QStringList{"endtime=5:00 PM"} << noon << "admitted" << false;
    // A start date at the end of 2029, written with its time or month first, puts noon before the
    // period.
    QTest::newRow("start date with its time")
        << QStringList{"startdate=2029-12-31 00:00:00"} << noon << "outside" << false;
    QTest::newRow("start date month first") << QStringList{"startdate=12/31/2029"} << noon << "outside" << false;
    // "01/01/2004" means the same in either order, so it is read; "31/12/2003" can only be day
    // first and ends the period before noon.
    QTest::newRow("start date day and month alike")
        << QStringList{"startdate=01/01/2004"} << noon << "admitted" << false;
    QTest::newRow("end date day first") << QStringList{"enddate=31/12/2003"} << noon << "outside" << false;
    // A blank end date and a NULL start date both read as no bound, so noon is admitted.
    QTest::newRow("blank end date") << QStringList{"enddate="} << noon << "admitted" << false;
    QTest::newRow("NULL start date") << QStringList{"startdate=NULL"} << noon << "admitted" << true;
    // Unreadable forms are refused by the field labels they name; two such fields are joined as
    // the expected text shows.
    QTest::newRow("start hour with a dot") << QStringList{"starttime=8.00"} << noon << "Dari Jam" << false;
    // "03/04/2004" is a valid date in both orders and the two differ, so it cannot be read.
    QTest::newRow("start date either way round")
        << QStringList{"startdate=03/04/2004"} << noon << "Dari Tanggal" << false;
    QTest::newRow("both hours with dots")
        << QStringList{"starttime=8.00", "endtime=17.00"} << noon << "Dari Jam dan Sampai Jam" << false;
    QTest::newRow("end date by name") << QStringList{"enddate=31 Des 2004", "startdate=2004-01-01"} << noon
                                      << "Sampai Tanggal" << false;
    // PostgreSQL's own bounds, which its driver hands over as a date it cannot spell.
    QTest::newRow("start date infinity") << QStringList{"startdate=infinity"} << noon << "Dari Tanggal" << true;
    QTest::newRow("start date minus infinity") << QStringList{"startdate=-infinity"} << noon << "Dari Tanggal" << true;
    QTest::newRow("end date infinity") << QStringList{"enddate=infinity"} << noon << "Sampai Tanggal" << true;
    QTest::newRow("end date minus infinity") << QStringList{"enddate=-infinity"} << noon << "Sampai Tanggal" << true;
    // "column:TYPE" retypes the column first (on PostgreSQL; SQLite keeps any form in its column).
    QTest::newRow("start date infinity in a timestamp")
        << QStringList{"startdate:TIMESTAMP(0)", "startdate=infinity"} << noon << "Dari Tanggal" << true;
    QTest::newRow("end date minus infinity in a timestamp")
        << QStringList{"enddate:TIMESTAMP(0)", "enddate=-infinity"} << noon << "Sampai Tanggal" << true;
}

// Writes the row's column forms over budi's rules, then signs in at the row's moment and checks
// the outcome by kind.
void TestSignIn::storedFormsOfTheRules()
{
    QFETCH(QStringList, stored);
    QFETCH(QDateTime, at);
    QFETCH(QString, outcome);
    QFETCH(bool, onPostgres);
    TestDb t;
    // Rows whose text PostgreSQL would turn into its own DATE or TIME on storing prove nothing
    // there and are skipped.
    if (t.isPostgres() && !onPostgres)
        QSKIP("PostgreSQL holds the column in its own form");
    addUser(t.db(),
            plainUser("budi",
                      [](UserRecord &u) {
                          u.starttime = QTime(8, 0);
                          u.endtime = QTime(17, 0);
                      }),
            "rahasia1");
    // An entry without '=' is "column:TYPE" and retypes the column on PostgreSQL only; others set
    // the column to the text after the first '=', which is empty for "enddate=".
    for (const QString &s : stored) {
        if (!s.contains('=')) {
            if (t.isPostgres())
                t.db().exec(QString("ALTER TABLE TABELUSER ALTER COLUMN %1 TYPE %2")
                                .arg(s.section(':', 0, 0), s.section(':', 1)));
            continue;
        }
        const QString column = s.section('=', 0, 0), text = s.section('=', 1);
        t.db().exec(QString("UPDATE TABELUSER SET %1 = ?").arg(column),
                    {text == "NULL" ? Sql::nullText() : QVariant(text)});
    }
    const SignIn::Result r = SignIn::check(t.db(), "budi", "rahasia1", at);
    if (outcome == "admitted") {
        QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
    } else if (outcome == "outside") {
        QCOMPARE(r.outcome, SignIn::Outcome::OutsideHours);
    } else {
        // Refused by name, never taken for no rule.
        QCOMPARE(r.outcome, SignIn::Outcome::UnreadableRule);
        QCOMPARE(SignIn::refusalText(r),
                 outcome + " akun Anda tersimpan dalam bentuk yang tidak dapat dibaca program, sehingga akun ini "
                           "tidak dapat dipakai; silakan hubungi Local Administrator");
        QVERIFY(!SignIn::accessAllowed(r.user, at));
    }
    // None of these refusals, not even an unreadable rule, stamps lastfailed.
    QVERIFY(t.db().scalar("SELECT lastfailed FROM TABELUSER").isNull());
}

// An unknown id and a correct password in the wrong case both answer Invalid.
void TestSignIn::refusalsAndStamps()
{
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0, 5));
    addUser(t.db(), plainUser("budi"), "rahasia1");
    addUser(t.db(), plainUser("sari", [](UserRecord &u) { u.enabled = false; }), "rahasia2");
    QCOMPARE(SignIn::check(t.db(), "nobody", "rahasia1", now).outcome, SignIn::Outcome::Invalid);
    QCOMPARE(SignIn::check(t.db(), "budi", "RAHASIA1", now).outcome, SignIn::Outcome::Invalid);
    // Only the existing user's wrong password is stamped.
    QVERIFY(t.db().scalar("SELECT lastfailed FROM TABELUSER WHERE userid = 'sari'").isNull());
    // lastfailed for budi holds the moment of the attempt, down to the seconds.
    QCOMPARE(Dates::dateTimeFromSql(t.db().scalar("SELECT lastfailed FROM TABELUSER WHERE userid = 'budi'")), now);
    // Disabled only after the right password; a wrong one is the common answer.
    QCOMPARE(SignIn::check(t.db(), "sari", "salah", now).outcome, SignIn::Outcome::Invalid);
    QCOMPARE(SignIn::check(t.db(), "sari", "rahasia2", now).outcome, SignIn::Outcome::Disabled);
    // A stored value that is not a hash never matches, not even itself.
    t.db().exec("UPDATE TABELUSER SET password = 'rahasia1' WHERE userid = 'budi'");
    QCOMPARE(SignIn::check(t.db(), "budi", "rahasia1", now).outcome, SignIn::Outcome::Invalid);
}

// Expiry days come from the policy: the password set at 10:00 on 2 March 2004 with 30 days expires
// at 10:00 on 1 April, so 09:59 that day is still valid and 10:00:01 is past it.
void TestSignIn::expiryAfterPolicyDays()
{
    TestDb t;
    setPolicy(t.db(), 30, 3);
    const QDateTime set(QDate(2004, 3, 2), QTime(10, 0));
    addUser(t.db(), plainUser("budi"), "rahasia1", set, PolicyStore::load(t.db()).expired);
    const auto at = [&](const QTime &time) {
        return SignIn::check(t.db(), "budi", "rahasia1", QDateTime(QDate(2004, 4, 1), time)).mustChange;
    };
    QCOMPARE(at(QTime(9, 59)), SignIn::MustChange::No);
    QCOMPARE(at(QTime(10, 0, 1)), SignIn::MustChange::Expired);
    // A policy of 0 days stamps no expiry.
    setPolicy(t.db(), 0, 3);
    // changePassword finds "BUDI" regardless of case; with the policy at 0 days the expired column
    // is left NULL.
    QVERIFY(UserStore::changePassword(t.db(), "BUDI", "baru1234", false, set, PolicyStore::load(t.db()).expired));
    QVERIFY(t.db().scalar("SELECT expired FROM TABELUSER").isNull());
}

// The id holds an apostrophe, a percent sign and a non-ASCII letter; its upper-case form is a
// duplicate.
void TestSignIn::idsIgnoreCaseAndKeepTheirText()
{
    TestDb t;
    const QString odd = QString::fromUtf8("O'Hara 50% Ünal");
    addUser(t.db(), plainUser(odd), "rahasia1");
    QCOMPARE(UserStore::insert(t.db(), plainUser(odd.toUpper()), "rahasia2", QDateTime::currentDateTime(), 0, ""),
             UserStore::Saved::Duplicate);
    // "5_%" differs from "50%" in one character and is saved, and a lookup of "O'Hara%" finds
    // nothing, so '%' and '_' match only themselves.
    QCOMPARE(UserStore::insert(t.db(), plainUser("O'Hara 5_% Ünal"), "rahasia2", QDateTime::currentDateTime(), 0, ""),
             UserStore::Saved::Ok);
    QCOMPARE(UserStore::ids(t.db()).size(), 2);
    // Lookups by any case return the id exactly as stored.
    const auto found = UserStore::find(t.db(), odd);
    QVERIFY(found);
    QCOMPARE(found->userid, odd);
    QCOMPARE(UserStore::find(t.db(), "o'hara 50% Ünal")->userid, odd);
    QVERIFY(!UserStore::find(t.db(), "O'Hara%"));
    QCOMPARE(SignIn::check(t.db(), "o'HARA 50% Ünal", "rahasia1", QDateTime(QDate(2004, 3, 2), QTime(9, 0))).outcome,
             SignIn::Outcome::Admitted);
}

// Rows for one case rule used by sameId, sign-in, insert, update, stamping and removal: full case
// folding (ß as ss), composed and decomposed letters alike, blanks trimmed only at the ends.
void TestSignIn::oneCaseRuleForIds_data()
{
    // A stored id and another spelling: the same user or not, on both databases alike.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("Ümit ümit") << QString::fromUtf8("Ümit") << QString::fromUtf8("ümit") << true;
    QTest::newRow("Ümit ÜMIT") << QString::fromUtf8("Ümit") << QString::fromUtf8("ÜMIT") << true;
    QTest::newRow("decomposed Ü") << QString::fromUtf8("Ümit") << QString::fromUtf8("U\u0308MIT") << true;
    QTest::newRow("Ümit Umit") << QString::fromUtf8("Ümit") << "Umit" << false;
    QTest::newRow("Straße STRASSE") << QString::fromUtf8("Straße") << "STRASSE" << true;
    QTest::newRow("Greek") << QString::fromUtf8("Σοφία") << QString::fromUtf8("ΣΟΦΊΑ") << true;
    QTest::newRow("ASCII") << "budi" << "BuDi" << true;
    QTest::newRow("ASCII other") << "budi" << "budi2" << false;
    QTest::newRow("blanks at the ends") << "Budi" << " budi " << true;
    QTest::newRow("blank inside") << "Budi" << "Bu di" << false;
    // "İ" in small letters is "i̇", an "i" with a dot above.
    const QString dedI = QString::fromUtf8("Ded\u0130");
    QTest::newRow("Dedİ dedi̇") << dedI << QString::fromUtf8("dedi\u0307") << true;
    QTest::newRow("Dedİ DEDİ") << dedI << QString::fromUtf8("DED\u0130") << true;
    QTest::newRow("Dedİ typed apart") << dedI << QString::fromUtf8("DEDI\u0307") << true;
    QTest::newRow("Budİ budi̇") << QString::fromUtf8("Bud\u0130") << QString::fromUtf8("budi\u0307") << true;
    QTest::newRow("budi̇ BUDİ") << QString::fromUtf8("budi\u0307") << QString::fromUtf8("BUD\u0130") << true;
}

// A stored user and sari exist; each step then checks that "other" reaches the stored user exactly
// when the row says same.
void TestSignIn::oneCaseRuleForIds()
{
    QFETCH(QString, stored);
    QFETCH(QString, other);
    QFETCH(bool, same);
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    addUser(t.db(), plainUser(stored), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia2");
    QCOMPARE(UserStore::sameId(stored, other), same);
    // Sign-in.
    const SignIn::Result r = SignIn::check(t.db(), other, "rahasia1", now);
    QCOMPARE(r.outcome, same ? SignIn::Outcome::Admitted : SignIn::Outcome::Invalid);
    if (same)
        QCOMPARE(r.user.userid, stored);
    // Uniqueness, for a new user and for a renamed one.
    QCOMPARE(UserStore::insert(t.db(), plainUser(other), "rahasia3", now, 0, ""),
             same ? UserStore::Saved::Duplicate : UserStore::Saved::Ok);
    // Renaming sari to "other" is therefore Duplicate in every row: against the stored user or
    // against the row just inserted.
    QCOMPARE(UserStore::update(t.db(), "sari", plainUser(other), std::nullopt, now, 0, ""),
             UserStore::Saved::Duplicate);
    // Maintenance finds, stamps and removes the one user.
    UserStore::stampLastFailed(t.db(), other, now);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELUSER WHERE lastfailed IS NOT NULL").toInt(), 1);
    QVERIFY(UserStore::remove(t.db(), other));
    QCOMPARE(UserStore::find(t.db(), stored).has_value(), !same);
}

void TestSignIn::idsKeyedBeforeKeepSigningIn()
{
    // Rows whose keys an earlier version made: "İ" kept whole, a small "i̇" as typed.
    TestDb t;
    Database &db = t.db();
    const QString dedI = QString::fromUtf8("Ded\u0130"), budi = QString::fromUtf8("budi\u0307");
    // Inserts the rows directly with the keys given in each pair, both with a hash of "rahasia1".
    for (const auto &[id, key] : {std::pair{dedI, QString::fromUtf8("ded\u0130")}, std::pair{budi, budi}})
        db.exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
                {id, PasswordHash::hash("rahasia1"), key});
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    // Returns the stored userid when admitted and an empty string otherwise, so a failed sign-in
    // shows up in the comparison.
    const auto signsInAs = [&](const QString &typed) {
        const SignIn::Result r = SignIn::check(db, typed, "rahasia1", now);
        return r.outcome == SignIn::Outcome::Admitted ? r.user.userid : QString();
    };
    QCOMPARE(signsInAs(dedI), dedI);
    QCOMPARE(signsInAs(QString::fromUtf8("dedi\u0307")), dedI);
    QCOMPARE(signsInAs(QString::fromUtf8("DED\u0130")), dedI);
    QCOMPARE(signsInAs(budi), budi);
    // Keyed apart from today's fold until the book is opened again, and still found by it.
    QCOMPARE(signsInAs(QString::fromUtf8("BUD\u0130")), budi);
    // "DEDİ" typed with the dot apart folds to the same key as DedI's stored key, so it is a
    // duplicate.
    QCOMPARE(UserStore::insert(db, plainUser(QString::fromUtf8("DEDI\u0307")), "rahasia2", now, 0, ""),
             UserStore::Saved::Duplicate);
}

// addUser runs on the full schema; dropping the index and then the key column leaves a table of
// the earlier shape, in which Ümit and ümit, one id under the new rule, can both be inserted.
void TestSignIn::olderFilesGetTheirKeys()
{
    // A file from before the key column, holding ids that the new rule makes one.
    TestDb t;
    Database &db = t.db();
    addUser(db, plainUser("Budi"), "rahasia1");
    db.exec("DROP INDEX TABELUSER_USERIDKEY");
    db.exec("ALTER TABLE TABELUSER DROP COLUMN useridkey");
    db.exec("INSERT INTO TABELUSER (userid, password, enabled) VALUES (?, ?, 1)",
            {QString::fromUtf8("Ümit"), PasswordHash::hash("rahasia2")});
    db.exec("INSERT INTO TABELUSER (userid, password, enabled) VALUES (?, ?, 1)",
            {QString::fromUtf8("ümit"), PasswordHash::hash("rahasia3")});
    // The upgrade restores the key column; running it twice must give the same rows.
    Schema::upgradeSecurity(db);
    Schema::upgradeSecurity(db); // a second run changes nothing
    // Budi and Ümit get keys; ümit, whose key would repeat Ümit's, stays without one (shown as
    // '-').
    QCOMPARE(queryRows(db, "SELECT userid, useridkey FROM TABELUSER ORDER BY userid"),
             (QStringList{"Budi|budi", QString::fromUtf8("Ümit|ümit"), QString::fromUtf8("ümit|-")}));
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    // Nothing is lost: the keyless twin is still reached by its exact spelling, and can be renamed. Till
    // then the sign-in admits neither twin, naming both, as their sign-ins would share one key.
    QCOMPARE(SignIn::check(db, "BUDI", "rahasia1", now).outcome, SignIn::Outcome::Admitted);
    // Either twin's correct password answers SameIds, listing both stored ids.
    const SignIn::Result twins = SignIn::check(db, QString::fromUtf8("ÜMIT"), "rahasia2", now);
    QCOMPARE(twins.outcome, SignIn::Outcome::SameIds);
    QCOMPARE(twins.sameIds, (QStringList{QString::fromUtf8("Ümit"), QString::fromUtf8("ümit")}));
    QCOMPARE(SignIn::check(db, QString::fromUtf8("ümit"), "rahasia3", now).outcome, SignIn::Outcome::SameIds);
    // Renaming the keyless twin gives it a key, so no row is left without one and both users sign
    // in under their ids.
    QCOMPARE(UserStore::update(db, QString::fromUtf8("ümit"), plainUser("umit2"), std::nullopt, now, 0, ""),
             UserStore::Saved::Ok);
    QCOMPARE(queryRows(db, "SELECT userid FROM TABELUSER WHERE useridkey IS NULL"), QStringList());
    QCOMPARE(SignIn::check(db, QString::fromUtf8("ÜMIT"), "rahasia2", now).outcome, SignIn::Outcome::Admitted);
    QCOMPARE(SignIn::check(db, "UMIT2", "rahasia3", now).outcome, SignIn::Outcome::Admitted);
    // "ümit" now folds to Ümit's key and finds that row.
    QCOMPARE(UserStore::find(db, QString::fromUtf8("ümit"))->userid, QString::fromUtf8("Ümit"));
}

void TestSignIn::invisibleCharactersMakeNoId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("refused");
    const QString umit = QString::fromUtf8("Ümit");
    QTest::newRow("zero-width space") << umit + QChar(0x200B) << true;
    QTest::newRow("zero-width joiner") << umit.left(2) + QChar(0x200D) + umit.mid(2) << true;
    QTest::newRow("byte order mark") << QChar(0xFEFF) + umit << true;
    QTest::newRow("bell") << "budi" + QString(QChar(0x07)) << true;
    QTest::newRow("soft hyphen") << "bu" + QString(QChar(0x00AD)) + "di" << true;
    QTest::newRow("right-to-left mark") << "budi" + QString(QChar(0x200F)) << true;
    QTest::newRow("ideographic space") << "bu" + QString(QChar(0x3000)) + "di" << true;
    QTest::newRow("variation selector") << "budi" + QString(QChar(0xFE0F)) << true;
    QTest::newRow("lone surrogate") << "budi" + QString(QChar(0xD800)) << true;
    QTest::newRow("tag character") << "budi" + QString::fromUcs4(U"\U000E0041") << true;
    QTest::newRow("plain blank inside") << "Budi Santoso" << false;
    QTest::newRow("decomposed letter") << QString::fromUtf8("U\u0308mit") << false;
    QTest::newRow("Turkish dotted capital I") << QString::fromUtf8("\u0130smail") << false;
    QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U00020000abc") << false;
}

// idRefusal is empty exactly for an allowed id; insert answers BadId for a refused one and Ok
// otherwise.
void TestSignIn::invisibleCharactersMakeNoId()
{
    QFETCH(QString, id);
    QFETCH(bool, refused);
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    QCOMPARE(UserStore::idRefusal(id).isEmpty(), !refused);
    const UserStore::Saved expected = refused ? UserStore::Saved::BadId : UserStore::Saved::Ok;
    QCOMPARE(UserStore::insert(t.db(), plainUser(id), "rahasia1", now, 0, ""), expected);
    // A rename to it likewise; a row that already holds such an id (an older file) keeps being saved.
    addUser(t.db(), plainUser("sari"), "rahasia2");
    // Renaming sari to the id with a "2" appended follows the same rule as a new id.
    QCOMPARE(UserStore::update(t.db(), "sari", plainUser(id + "2"), std::nullopt, now, 0, ""), expected);
    // (A lone surrogate cannot be stored, and SQLite drops a leading byte order mark.)
    if (!refused || id.back().isSurrogate() || id.front() == QChar(0xFEFF))
        return;
    t.db().exec("INSERT INTO TABELUSER (userid, password, enabled, useridkey) VALUES (?, ?, 1, ?)",
                {id, PasswordHash::hash("rahasia3"), Schema::userIdKey(id)});
    QCOMPARE(UserStore::update(t.db(), id, plainUser(id, [](UserRecord &u) { u.enabled = false; }), std::nullopt,
                               now, 0, ""),
             UserStore::Saved::Ok);
    QCOMPARE(t.db().scalar("SELECT enabled FROM TABELUSER WHERE userid = ?", {id}).toInt(), 0);
}

// Each row tries a new id beside a stored "Budi" and sari; lookAlikeOf returns "Budi" for the
// look-alikes and an empty string otherwise.
void TestSignIn::lookAlikeIdsAreRefused_data()
{
    // New ids beside a stored "Budi"; the look-alikes name it.
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Cyrillic Ve for B") << QString::fromUtf8("\u0412udi") << true;
    QTest::newRow("Cyrillic i") << QString::fromUtf8("Bud\u0456") << true;
    QTest::newRow("dot above on the i") << QString::fromUtf8("Budi\u0307") << true;
    QTest::newRow("Greek capitals") << QString::fromUtf8("\u0392UDI") << true;
    // Cyrillic у, an accent that shows, another letter or an extra digit make a different id, not
    // a look-alike.
    QTest::newRow("Cyrillic u looks like y") << QString::fromUtf8("B\u0443di") << false;
    QTest::newRow("another letter") << "Budy" << false;
    QTest::newRow("a digit more") << "Budi2" << false;
    QTest::newRow("accent that shows") << QString::fromUtf8("B\u00FAdi") << false;
    QTest::newRow("dotless i with a dot above") << QString::fromUtf8("Bud\u0131\u0307") << true;
    QTest::newRow("full width") << QString::fromUtf8("\uFF22\uFF55\uFF44\uFF49") << true;
    QTest::newRow("a full-width B") << QString::fromUtf8("\uFF22udi") << true;
    QTest::newRow("full width, another letter") << QString::fromUtf8("\uFF22\uFF55\uFF44\uFF59") << false;
    QTest::newRow("capital I with a dot above") << QString::fromUtf8("Bud\u0130") << true;
    QTest::newRow("capitals with a dot above") << QString::fromUtf8("BUD\u0130") << true;
}

void TestSignIn::lookAlikeIdsAreRefused()
{
    QFETCH(QString, id);
    QFETCH(bool, refused);
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    addUser(t.db(), plainUser("Budi"), "rahasia1");
    addUser(t.db(), plainUser("sari"), "rahasia2");
    QCOMPARE(UserStore::lookAlikeOf(t.db(), id), refused ? QString("Budi") : QString());
    // A look-alike cannot be inserted, and renaming sari to it is refused the same way.
    QCOMPARE(UserStore::insert(t.db(), plainUser(id), "rahasia3", now, 0, ""),
             refused ? UserStore::Saved::LookAlike : UserStore::Saved::Ok);
    // A rename to it likewise (or the inserted row's key); the same look-alike as a rename of Budi himself is his.
    QCOMPARE(UserStore::update(t.db(), "sari", plainUser(id), std::nullopt, now, 0, ""),
             refused ? UserStore::Saved::LookAlike : UserStore::Saved::Duplicate);
    // Budi renamed to his own look-alike is allowed.
    if (refused)
        QCOMPARE(UserStore::update(t.db(), "Budi", plainUser(id), std::nullopt, now, 0, ""), UserStore::Saved::Ok);
}

// a15 plus an emoji is 17 UTF-16 units but 16 characters; only the whole emoji signs in, never "?"
// or a lone surrogate in its place.
void TestSignIn::passwordsAreComposedAndWhole_data()
{
    // The password set, the one typed at the sign-in, and whether it signs in.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    const QString a15(15, QLatin1Char('a'));
    const QString grin = QString::fromUcs4(U"\U0001F600"), cool = QString::fromUcs4(U"\U0001F60E");
    QTest::newRow("emoji in the 16th place") << a15 + grin << a15 + grin << true;
    QTest::newRow("its first half read as ?") << a15 + grin << a15 + "?" << false;
    QTest::newRow("another emoji of the block") << a15 + grin << a15 + cool << false;
    QTest::newRow("half an emoji typed") << a15 + grin << a15 + grin.left(1) << false;
    QTest::newRow("half an emoji against ?") << a15 + "?" << a15 + grin.left(1) << false;
    // Composed and decomposed forms of the same accent are one password, in either direction; a
    // different accent is not.
    QTest::newRow("composed set, decomposed typed") << QString::fromUtf8("kaf\u00E9-123") << QString::fromUtf8("kafe\u0301-123") << true;
    QTest::newRow("decomposed set, composed typed") << QString::fromUtf8("kafe\u0301-123") << QString::fromUtf8("kaf\u00E9-123") << true;
    QTest::newRow("another accent") << QString::fromUtf8("kaf\u00E9-123") << QString::fromUtf8("kaf\u00E8-123") << false;
}

void TestSignIn::passwordsAreComposedAndWhole()
{
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    // The same verdict must hold for a password set by addUser and for one set through
    // changePassword.
    addUser(t.db(), plainUser("budi"), set);
    QCOMPARE(SignIn::check(t.db(), "budi", typed, now).outcome,
             admitted ? SignIn::Outcome::Admitted : SignIn::Outcome::Invalid);
    // The same for a password changed to it.
    QVERIFY(UserStore::changePassword(t.db(), "budi", set, false, now, 0));
    QCOMPARE(PasswordHash::verify(UserStore::find(t.db(), "budi")->passwordHash, typed), admitted);
}

namespace {

// Fifteen 'a' characters, so the next character falls in the 16th place.
const QString a15(15, QLatin1Char('a'));

// Builds a QString from a UTF-32 literal, to keep the rows short.
QString ucs(const char32_t *text)
{
    return QString::fromUcs4(text);
}

} // namespace

void TestSignIn::hashesMadeNowAdmitOnlyTheirText_data()
{
    // A password stored now and a text typed at the sign-in: only the text itself (composed) signs in,
    // never a longer or shorter one, nor one that differs only past the 16th UTF-16 unit or inside the
    // last character a user sees.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    const QString grin = ucs(U"\U0001F600"), cool = ucs(U"\U0001F60E");
    // kuat is 15 characters, so its "?" is the 16th unit; locks is 10 letters and digits plus
    // three emoji, 16 UTF-16 units in all.
    const QString kuat = "Rahasia-Kuat-01", locks = ucs(U"Rahasia123\U0001F510\U0001F511\U0001F512");
    const QString flagId = ucs(U"\U0001F1EE\U0001F1E9"), flagIn = ucs(U"\U0001F1EE\U0001F1F3");
    const QString thumb = ucs(U"\U0001F44D"), medium = thumb + ucs(U"\U0001F3FD"), dark = thumb + ucs(U"\U0001F3FF");
    QTest::newRow("itself") << kuat + "?" << kuat + "?" << true;
    QTest::newRow("an emoji for its ?") << kuat + "?" << kuat + grin << false;
    // Eight emoji make 16 UTF-16 units; one more or one fewer must be refused.
    QTest::newRow("eight emoji") << grin.repeated(8) << grin.repeated(8) << true;
    QTest::newRow("eight emoji and one more") << grin.repeated(8) << grin.repeated(8) + cool << false;
    QTest::newRow("seven of the eight") << grin.repeated(8) << grin.repeated(7) << false;
    QTest::newRow("a tail after the locks") << locks << locks + "XYZ" << false;
    // chopped(2) drops the last emoji's two units.
    QTest::newRow("a lock less") << locks << locks.chopped(2) << false;
    // The flags and skin tones start in the 16th place and differ only past it, so any change in
    // them must be refused.
    QTest::newRow("another flag in 16th place") << a15 + flagId << a15 + flagIn << false;
    QTest::newRow("half of the flag") << a15 + flagId << a15 + flagId.left(2) << false;
    QTest::newRow("another skin tone") << a15 + medium << a15 + dark << false;
    QTest::newRow("no skin tone") << a15 + medium << a15 + thumb << false;
    QTest::newRow("grave for a decomposed acute")
        << a15 + QString::fromUtf8("e\u0301") << a15 + QString::fromUtf8("\u00E8") << false;
    // A decomposed acute set and a composed acute typed are the same text; a grave in its place is
    // not.
    QTest::newRow("composed for a decomposed acute")
        << a15 + QString::fromUtf8("e\u0301") << a15 + QString::fromUtf8("\u00E9") << true;
    QTest::newRow("16 characters typed decomposed") << QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123")
                                                    << QString::fromUtf8("Cr\u00E8me-Br\u00FBl\u00E9e-123") << true;
    // What the earlier box kept of that text typed apart stands for it only in an earlier hash.
    QTest::newRow("longer text whose typed cut is it")
        << QString::fromUtf8("Cr\u00E8me-Br\u00FBl\u00E9e-") << QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-123")
        << false;
}

void TestSignIn::hashesMadeNowAdmitOnlyTheirText()
{
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    // One hash per password, however many rows try it.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(set))
        hashes.insert(set, PasswordHash::hash(set));
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    addUser(t.db(), plainUser("budi"), "x1234");
    // storeHash replaces the hash addUser made for "x1234" with the cached one.
    UserStore::storeHash(t.db(), "budi", hashes.value(set));
    const SignIn::Result r = SignIn::check(t.db(), "budi", typed, now);
    QCOMPARE(r.outcome, admitted ? SignIn::Outcome::Admitted : SignIn::Outcome::Invalid);
    // A current hash never asks for a new password on sign-in.
    QCOMPARE(r.mustChange, SignIn::MustChange::No);
    // No sign-in stores another hash.
    QCOMPARE(UserStore::find(t.db(), "budi")->passwordHash, hashes.value(set));
    // PasswordHash::holds gives the same verdict as the sign-in.
    QCOMPARE(PasswordHash::holds(hashes.value(set), typed), admitted);
}

void TestSignIn::earlierHashesKeepSigningIn_data()
{
    // Hashes an earlier version made (no mark): of the text as typed or composed, in boxes that kept 16
    // UTF-16 units, whose half character UTF-8 made "?". Each signs in as it did; it is made again, of the
    // same text, only where that text is surely the whole password; one matched only through the box's cut
    // stays and asks for a new password, as at expiry.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    // remade: the sign-in replaced the stored hash with a marked one; mustChange: an admitted
    // sign-in must ask for a new password.
    QTest::addColumn<bool>("remade");
    QTest::addColumn<bool>("mustChange");
    const QString grin = ucs(U"\U0001F600"), cool = ucs(U"\U0001F60E");
    const QString locks = ucs(U"Rahasia123\U0001F510\U0001F511\U0001F512");
    const QString decomposed = QString::fromUtf8("kafe\u0301-123"), composed = QString::fromUtf8("kaf\u00E9-123");
    QTest::newRow("plain") << "rahasia1" << "rahasia1" << true << true << false;
    QTest::newRow("another text") << "rahasia1" << "rahasia2" << false << false << false;
    QTest::newRow("as typed, decomposed") << decomposed << decomposed << true << true << false;
    QTest::newRow("composed, typed decomposed") << composed << decomposed << true << true << false;
    // A stored "?" in the 16th place may stand for a longer cut text, so it signs in but is not
    // made again; a full emoji typed there signs in through the cut and must then be changed.
    QTest::newRow("the box's ? typed") << a15 + "?" << a15 + "?" << true << false << false;
    QTest::newRow("emoji the box cut") << a15 + "?" << a15 + grin << true << false << true;
    QTest::newRow("another emoji the box cut") << a15 + "?" << a15 + cool << true << false << true;
    // Eight emoji filled the box exactly; a ninth typed one, or a tail after the locks, was
    // dropped by the box and signs in with a demand to change.
    QTest::newRow("eight emoji filled the box") << grin.repeated(8) << grin.repeated(8) << true << false << false;
    QTest::newRow("a ninth the box dropped") << grin.repeated(8) << grin.repeated(8) + cool << true << false << true;
    QTest::newRow("a tail the box dropped") << locks << locks + "XYZ" << true << false << true;
    // A tail longer than today's boxes take does not sign in, even though the earlier cut would
    // match.
    QTest::newRow("a tail today's box refuses") << locks << locks + "XYZ-panjang" << false << false << false;
    // Boxes that kept 16 code points, composed (the sign-in window's test has a row per kind of cut): what such a
    // box kept of a skin tone, typed, may stand for the longer text and stays; a text longer than today's boxes
    // take does not sign in through the cut.
    const QString flagId = ucs(U"\U0001F1EE\U0001F1E9");
    const QString thumb = ucs(U"\U0001F44D");
    QTest::newRow("what the box kept of a skin tone") << a15 + thumb << a15 + thumb << true << false << false;
    QTest::newRow("a flag and more than the box takes") << a15 + flagId.left(2) << a15 + flagId + "x" << false
                                                        << false << false;
    // Boxes that kept 16 code points as typed, then composed: what such a box kept of a text typed with its
    // accents apart may stand for the longer text and stays, however it is typed now; a text longer than today's
    // boxes take does not sign in through the cut.
    const QString apart = QString::fromUtf8("Cre\u0300me-Bru\u0302le\u0301e-");
    // kept is the composed form of the accents-apart text, the part such a box held.
    const QString kept = apart.normalized(QString::NormalizationForm_C);
    QTest::newRow("what the box kept of accents apart") << kept << apart << true << false << false;
    QTest::newRow("what the box kept, typed composed") << kept << kept << true << false << false;
    QTest::newRow("accents apart and more than the box takes") << kept << apart + "123456" << false << false << false;
}

// Stores a hash made the earlier way from the row's text as UTF-8 bytes, signs in with the typed
// text and checks the outcome, the demand to change and what is left stored.
void TestSignIn::earlierHashesKeepSigningIn()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    QFETCH(bool, remade);
    QFETCH(bool, mustChange);
    TestDb t;
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    addUser(t.db(), plainUser("budi"), "x1234");
    const QString before = earlierHash(stored.toUtf8());
    UserStore::storeHash(t.db(), "budi", before);
    const SignIn::Result r = SignIn::check(t.db(), "budi", typed, now);
    QCOMPARE(r.outcome, admitted ? SignIn::Outcome::Admitted : SignIn::Outcome::Invalid);
    // Expired is expected only for an admitted sign-in whose row asks for it.
    QCOMPARE(r.mustChange, admitted && mustChange ? SignIn::MustChange::Expired : SignIn::MustChange::No);
    const QString after = UserStore::find(t.db(), "budi")->passwordHash;
    if (!remade) {
        // Kept as it was, so it goes on signing in as it did.
        QCOMPARE(after, before);
        return;
    }
    // Made again, marked, of the same text: from then on that text alone signs in, in either form.
    QVERIFY(after.startsWith("$nfc$argon2id$"));
    // The new hash matches the typed text and the composed stored text as Current.
    QCOMPARE(PasswordHash::match(after, typed), PasswordHash::Match::Current);
    QCOMPARE(PasswordHash::match(after, PasswordText::composed(stored)), PasswordHash::Match::Current);
}

// Saves without a new password must leave the hash and expiry untouched; saves with one must hash
// it and move expiry by the given days.
void TestSignIn::maintenanceKeepsOrReplacesThePassword()
{
    TestDb t;
    setPolicy(t.db(), 30, 3);
    const QDateTime set(QDate(2004, 3, 2), QTime(10, 0));
    addUser(t.db(), plainUser("budi"), "rahasia1", set, 30);
    const QStringList before = queryRows(t.db(), "SELECT password, expired FROM TABELUSER");
    // The save renames "budi" to "Budi", a change of case only, and gives a full name.
    UserRecord changed = plainUser("Budi", [](UserRecord &u) { u.username = "Budi Santoso"; });
    const QDateTime later(QDate(2004, 3, 20), QTime(11, 0));
    QCOMPARE(UserStore::update(t.db(), "budi", changed, std::nullopt, later, 30, "Administrator"),
             UserStore::Saved::Ok);
    // Though the save is 18 days later with 30 days given, password and expired are unchanged
    // because no password came with it.
    QCOMPARE(queryRows(t.db(), "SELECT password, expired FROM TABELUSER"), before);
    QCOMPARE(t.db().scalar("SELECT userid FROM TABELUSER").toString(), QString("Budi"));
    QCOMPARE(UserStore::update(t.db(), "budi", changed, QString("baru1234"), later, 30, "Administrator"),
             UserStore::Saved::Ok);
    QVERIFY(PasswordHash::verify(t.db().scalar("SELECT password FROM TABELUSER").toString(), "baru1234"));
    // Expiry becomes the save time plus 30 days: 11:00 on 19 April 2004.
    QCOMPARE(Dates::dateTimeFromSql(t.db().scalar("SELECT expired FROM TABELUSER")), later.addDays(30));
    // Removed elsewhere: the save says so.
    QVERIFY(UserStore::remove(t.db(), "BUDI"));
    QCOMPARE(UserStore::update(t.db(), "budi", changed, std::nullopt, later, 30, ""), UserStore::Saved::NotFound);
    QVERIFY(!UserStore::remove(t.db(), "budi"));
}

void TestSignIn::changePasswordInOneStatement()
{
    TestDb t;
    addUser(t.db(), plainUser("budi", [](UserRecord &u) { u.initial = true; }), "rahasia1");
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    // The fourth argument decides the initial flag: false leaves it at 1, true clears it to 0,
    // after which sign-in asks for no change.
    QVERIFY(UserStore::changePassword(t.db(), "budi", "baru1234", false, now, 0));
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), 1);
    QVERIFY(UserStore::changePassword(t.db(), "budi", "baru5678", true, now, 0));
    QCOMPARE(t.db().scalar("SELECT initial FROM TABELUSER").toInt(), 0);
    QCOMPARE(SignIn::check(t.db(), "budi", "baru5678", now).mustChange, SignIn::MustChange::No);
    // changePassword on an unknown id returns false.
    QVERIFY(!UserStore::changePassword(t.db(), "nobody", "baru5678", true, now, 0));
}

// Opens a second connection, "Desk2", on the same data source, so both work on one set of rows.
void TestSignIn::twoDesktopsShareTheRows()
{
    TestDb t;
    Database &a = t.db();
    DataSource other = a.source();
    other.name = "Desk2";
    Database &b = Database::open(other);
    const QDateTime now(QDate(2004, 3, 2), QTime(9, 0));
    // Each desktop's first run sees the other's rows, leaving one user and one policy row.
    SignIn::ensureFirstRun(a, now);
    SignIn::ensureFirstRun(b, now);
    QCOMPARE(a.scalar("SELECT COUNT(*) FROM TABELUSER").toInt(), 1);
    QCOMPARE(a.scalar("SELECT COUNT(*) FROM SECURITY").toInt(), 1);
    // Ids that differ only in case: the second desktop is refused.
    QCOMPARE(UserStore::insert(a, plainUser("budi"), "rahasia1", now, 0, ""), UserStore::Saved::Ok);
    // The second connection is refused ids that differ only in case or in blanks at the ends.
    QCOMPARE(UserStore::insert(b, plainUser("BUDI"), "rahasia2", now, 0, ""), UserStore::Saved::Duplicate);
    QCOMPARE(UserStore::insert(b, plainUser(" Budi "), "rahasia2", now, 0, ""), UserStore::Saved::Duplicate);
    // One user on both: both sign in, both are recorded.
    for (Database *db : {&a, &b}) {
        const SignIn::Result r = SignIn::check(*db, "Budi", "rahasia1", now);
        QCOMPARE(r.outcome, SignIn::Outcome::Admitted);
        SignIn::record(*db, r.user.userid, now);
    }
    QCOMPARE(queryRows(a, "SELECT userid FROM LOGININFO"), (QStringList{"budi", "budi"}));
    // Two saves of one user: the later wins.
    UserStore::update(a, "budi", plainUser("budi", [](UserRecord &u) { u.username = "Budi A"; }), std::nullopt, now, 0, "");
    UserStore::update(b, "budi", plainUser("budi", [](UserRecord &u) { u.username = "Budi B"; }), std::nullopt, now, 0, "");
    QCOMPARE(a.scalar("SELECT username FROM TABELUSER WHERE userid = 'budi'").toString(), QString("Budi B"));
    Database::close("Desk2");
}

// QTEST_MAIN supplies main and runs the private slots as tests; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"

/*
 * Decides whether a typed id and password admit a user, and builds the messages and first-run rows
 * around that decision. check first looks for several stored ids behind the typed one, then finds
 * the user and compares the password. Only after a match does it apply the disabled,
 * unreadable-rule and access-time refusals, in that order. An admitted user may get the hash
 * remade and a must-change flag. refusalText turns a Result into the login's message, record
 * stamps a successful sign-in separately from check, and ensureFirstRun seeds the policy row and,
 * in an empty user table, the administrator.
 */
#include "security/SignIn.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "security/PasswordHash.h"
#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"
#include "shell/AuditLog.h"

#include <QSettings>

namespace SignIn {

namespace {

// Two stored users answer to the id: neither is admitted, for the audit would file both under one
// key. Only the right password of one learns which ids they are; no row is stamped, as none is meant.
Result sameIds(Database &db, const QStringList &holders, const QString &typedPassword)
{
    Result r;
    // The loop does not stop at the first match, and a password that matches no holder leaves the
    // default Invalid outcome.
    for (const QString &id : holders) {
        const std::optional<UserRecord> user = UserStore::find(db, id);
        if (user && PasswordHash::match(user->passwordHash, typedPassword) != PasswordHash::Match::No) {
            r.outcome = Outcome::SameIds;
            r.sameIds = holders;
        }
    }
    return r;
}

QString unreadText(QStringList fields)
{
    const QString last = fields.takeLast();
    // fields must not be empty, since takeLast needs an element; both callers pass at least one.
    // {"Dari Tanggal", "Sampai Jam"} gives "Dari Tanggal dan Sampai Jam", and three fields give
    // "A, B dan C".
    const QString named = fields.isEmpty() ? last : fields.join(QStringLiteral(", ")) + QStringLiteral(" dan ") + last;
    return QStringLiteral("%1 akun Anda tersimpan dalam bentuk yang tidak dapat dibaca program, sehingga akun ini "
                          "tidak dapat dipakai; silakan hubungi Local Administrator")
        .arg(named);
}

} // namespace

Result check(Database &db, const QString &typedId, const QString &typedPassword, const QDateTime &now)
{
    Result r;
    // Several holders are refused before find, which would otherwise settle on one of the rows and
    // could admit it.
    const QStringList holders = UserStore::holdersOf(db, typedId);
    if (holders.size() > 1)
        return sameIds(db, holders, typedPassword);
    const std::optional<UserRecord> user = UserStore::find(db, typedId);
    if (!user) {
        // Spends a hash comparison on no account, so an unknown id costs about as much as a wrong
        // password; both return the default Invalid.
        PasswordHash::verifyNothing(typedPassword);
        return r;
    }
    r.user = *user;
    const PasswordHash::Match match = PasswordHash::match(user->passwordHash, typedPassword);
    if (match == PasswordHash::Match::No) {
        // Only a wrong password stamps lastfailed; the refusals below stamp nothing.
        UserStore::stampLastFailed(db, user->userid, now);
        return r;
    }
    // A NULL enabled flag counts as enabled; only a stored false refuses.
    if (user->enabled && !*user->enabled) {
        r.outcome = Outcome::Disabled;
        return r;
    }
    // Tested before accessAllowed, which also refuses such rules, so that the message can name the
    // fields.
    const QList<UserStore::UnreadRule> unread = UserStore::unreadableRules(*user);
    if (!unread.isEmpty()) {
        r.outcome = Outcome::UnreadableRule;
        for (const UserStore::UnreadRule &rule : unread)
            r.unread << rule.caption;
        return r;
    }
    if (!accessAllowed(*user, now)) {
        r.outcome = Outcome::OutsideHours;
        return r;
    }
    // Only a hash of this very text is made again, of the same text; a hash the
    // text matched only as an earlier box cut it stays, and a new password closes that road.
    const bool remake = match == PasswordHash::Match::Earlier ||
                        (match == PasswordHash::Match::Current && PasswordHash::needsRehash(user->passwordHash));
    if (remake)
        UserStore::storeHash(db, user->userid, PasswordHash::hash(typedPassword));
    r.outcome = Outcome::Admitted;
    // Initial wins when the password is also expired. EarlierCut is not remade above, so the user
    // is sent to change it as at expiry.
    if (user->initial.value_or(false))
        r.mustChange = MustChange::Initial;
    else if (passwordExpired(*user, now) || match == PasswordHash::Match::EarlierCut)
        r.mustChange = MustChange::Expired;
    return r;
}

bool accessAllowed(const UserRecord &u, const QDateTime &now)
{
    if (!UserStore::unreadableRules(u).isEmpty())
        return false;
    const QDate day = now.date();
    // dayOfWeek runs from 1 (Monday) to 7, matching days[0..6]; a NULL day allows.
    if (!u.days[day.dayOfWeek() - 1].value_or(true))
        return false;
    if (u.startdate.isValid() && day < u.startdate)
        return false;
    if (u.enddate.isValid() && day > u.enddate)
        return false;
    // Without both ends there is no hour limit.
    if (!u.starttime.isValid() || !u.endtime.isValid())
        return true;
    const auto minute = [](const QTime &t) { return t.hour() * 60 + t.minute(); };
    const int n = minute(now.time()), s = minute(u.starttime), e = minute(u.endtime);
    // For 22:00 to 06:00, s is 1320 and e is 360. Then 23:30 (1410) passes n >= s, 05:00 (300)
    // passes n <= e, and 12:00 fails both. Seconds are dropped, so 06:00:59 still passes.
    return s <= e ? (n >= s && n <= e) : (n >= s || n <= e);
}

bool passwordExpired(const UserRecord &u, const QDateTime &now)
{
    // Strictly after, so the exact expiry moment is not yet expired.
    return u.expired.isValid() && now > u.expired;
}

QString expiryWarning(const UserRecord &u, const QDateTime &now, int cycleDay)
{
    if (cycleDay <= 0 || !u.expired.isValid() || passwordExpired(u, now))
        return {};
    // Counts calendar days: 23:50 today with expiry at 00:10 tomorrow gives 1. With cycleDay 7, 7
    // days left warns and 8 gives nothing.
    const qint64 days = now.date().daysTo(u.expired.date());
    if (days > cycleDay)
        return {};
    if (days == 0)
        return QStringLiteral("Your password expires today, please change your password");
    return QStringLiteral("Your password will expire in %1 day(s), please change your password").arg(days);
}

void record(Database &db, const QString &userId, const QDateTime &now)
{
    Transaction tx(db);
    UserStore::stampLastLogin(db, userId, now);
    AuditLog::logIn(db, userId);
    tx.commit();
}

QString administratorPassword()
{
    return QSettings().value(QStringLiteral("Security/administratorPassword"), QStringLiteral("welkasur")).toString();
}

QString ensureFirstRun(Database &db, const QDateTime &now)
{
    PolicyStore::ensure(db);
    // Any existing row means the first run is done, so the setting is neither read nor checked.
    if (db.exists(QStringLiteral("SELECT 1 FROM TABELUSER")))
        return {};
    const QString password = administratorPassword();
    if (!PasswordText::isWhole(password))
        return QStringLiteral("Password awal Administrator pada setting Security/administratorPassword memuat "
                              "karakter yang tidak utuh, sehingga tidak dapat diketik di kotak password. Perbaiki "
                              "setting tersebut, lalu jalankan program kembali.");
    // Measured in PasswordText's units, as the password box counts.
    if (PasswordText::length(password) > SecurityPolicy::BoxLength)
        return QStringLiteral("Password awal Administrator pada setting Security/administratorPassword lebih dari %1 "
                              "karakter, sehingga tidak dapat diketik di kotak password. Perbaiki setting tersebut, "
                              "lalu jalankan program kembali.")
            .arg(SecurityPolicy::BoxLength);
    UserStore::ensureAdministrator(db, password, now);
    return {};
}

QString refusalText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Invalid:
        return QString::fromLatin1(InvalidText);
    case Outcome::Disabled:
        return QString::fromLatin1(DisabledText);
    case Outcome::OutsideHours:
        return QString::fromLatin1(OutsideText);
    case Outcome::UnreadableRule:
        // Without the stored fields only a general field name can be given.
        return unreadText(QStringList{QStringLiteral("Waktu akses")});
    case Outcome::SameIds:
    // SameIds needs the ids from the Result, and Admitted has no refusal, so both give an empty
    // text.
    case Outcome::Admitted:
        break;
    }
    return QString();
}

QString refusalText(const Result &result)
{
    // An UnreadableRule result with no captions falls back to the general text.
    if (result.outcome == Outcome::UnreadableRule && !result.unread.isEmpty())
        return unreadText(result.unread);
    if (result.outcome != Outcome::SameIds)
        return refusalText(result.outcome);
    // For example, {"Budi", "budi"} gives "User ID 'Budi' and 'budi' are stored as one user ID…".
    return QStringLiteral("User ID %1 are stored as one user ID, please contact your Local Administrator")
        .arg(UserStore::namedIds(result.sameIds, QStringLiteral("and")));
}

} // namespace SignIn

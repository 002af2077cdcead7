#pragma once

#include "security/UserStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;

// The sign-in rules, in the user's terms:
// - an unknown id and a wrong password get the same answer (and cost the same);
//   a wrong password stamps `lastfailed` of that user;
// - only after the right password: a disabled account is refused, then one whose
//   period or hours are stored in a form the program cannot read, naming them
//   (never taken for no rule), then an account outside its days, period or hours
//   (no stamp);
// - an admitted user whose password is initial, or whose `expired` has passed,
//   must change it before going on; so must one whose text matched only as an
//   earlier version's box cut it (PasswordHash::Match::EarlierCut), as at expiry.
// - an id that names two stored ids (UserStore::holdersOf: ids an earlier version
//   keyed apart, which today's fold makes one) admits neither: the right password
//   of either is told both ids (SameIds), anything else is Invalid; no row is stamped.
// The password is compared composed (PasswordText) and exactly: a sign-in never
// stores a hash of another text than the stored one; the id without regard to case.
namespace SignIn {

enum class Outcome { Invalid, Disabled, UnreadableRule, OutsideHours, SameIds, Admitted };
enum class MustChange { No, Initial, Expired };

struct Result
{
    Outcome outcome = Outcome::Invalid;
    MustChange mustChange = MustChange::No;
    UserRecord user;
    QStringList sameIds; // SameIds: the stored ids the typed one names
    QStringList unread;  // UnreadableRule: the fields, as the user window names them
};

constexpr const char *FailedTitle = "Login Failed";
constexpr const char *InvalidText =
    "Invalid user ID or password, password is case sensitive, please retype again";
constexpr const char *DisabledText = "Your account is currently disabled, please contact your Local Administrator";
constexpr const char *OutsideText = "Your account cannot be used at this time, please contact your Local Administrator";

// The login's message for a refused outcome; empty when admitted.
QString refusalText(Outcome outcome);
// The same, naming the ids of SameIds.
QString refusalText(const Result &result);

// Checks and stamps as the rules say; makes a hash again, of the same text, when it
// was made with weaker limits or by an earlier version (PasswordHash::Match::Earlier).
Result check(Database &db, const QString &typedId, const QString &typedPassword, const QDateTime &now);

// The day flag (NULL ticks it), the period in whole days (NULL bounds open), the
// hours to the minute with the end minute included (an end before the start
// spans midnight). A period or hour stored in a form not read allows nothing.
bool accessAllowed(const UserRecord &user, const QDateTime &now);
bool passwordExpired(const UserRecord &user, const QDateTime &now);

// The warning of a password about to expire: with the policy's warning days
// (cycleday) above 0 and the expiry within that many calendar days, the text
// with the days left; empty otherwise.
QString expiryWarning(const UserRecord &user, const QDateTime &now, int cycleDay);
constexpr const char *ExpiryTitle = "Password Expiry";

// A successful sign-in: `lastlogin` and the LOGININFO row, in one transaction.
void record(Database &db, const QString &userId, const QDateTime &now);

// The first administrator's password: setting Security/administratorPassword,
// read only, never written or shown.
QString administratorPassword();

// The first run's rows: the policy row and, in an empty table, the administrator.
// Empty when done; otherwise why the administrator cannot be made (a first
// password longer than the password boxes take could never be typed), and no
// user is made.
QString ensureFirstRun(Database &db, const QDateTime &now);

} // namespace SignIn

#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <array>
#include <optional>

class Database;

// One row of TABELUSER as the windows and the sign-in see it. The password
// hash stays inside the security logic; a NULL flag is an empty optional.
struct UserRecord
{
    QString userid;
    QString username;
    QString description;
    QString entitlement;
    std::optional<bool> enabled;
    std::optional<bool> initial;
    QDate startdate, enddate;                // invalid: NULL, an open bound, or a form not read (unreadableRules)
    QTime starttime, endtime;                // invalid: NULL, or a form not read
    std::array<std::optional<bool>, 7> days; // Monday .. Sunday
    QDateTime datecreated;
    QTime timecreated;
    QString createdby;
    QDateTime expired;            // invalid: no expiry
    QDateTime datemodified;
    QTime timemodified;
    QString modifiedby;
    QDateTime lastlogin, lastfailed;
    QString passwordHash;
    // Each column as read from the row (the name in small letters): a save checks the row against
    // these, not against the values above, which another program may have stored in other forms
    // (a flag as -1, a day with its time). Empty for a record not read from the table.
    QVariantHash stored;
};

// The user table. Ids are matched by their folded key (Schema::userIdKey), so
// without regard to case in any script; every value is bound.
namespace UserStore {

// An access period or hour stored in a form the program cannot read: never taken for no rule.
struct UnreadRule
{
    QString caption; // as the user window names the field: "Dari Tanggal", "Sampai Jam"
    QString stored;  // the stored text
};
// The access rules of a row read from the table that hold a value in no form Dates reads, in the
// window's order. NULL or a blank text is no rule, as it always was; a value the driver cannot spell
// (PostgreSQL's 'infinity') is one not read, named as the database spells it.
QList<UnreadRule> unreadableRules(const UserRecord &user);

// Whether two ids name the same user.
bool sameId(const QString &a, const QString &b);

// An id as typed, as it is stored and looked for: without blanks at its ends.
QString typedId(const QString &typed);

// Empty when the id may be given to a user; otherwise the message. Control and
// format characters, invisible fillers and blanks other than the plain one are
// refused: they would make ids that look alike but are different users.
QString idRefusal(const QString &id);

// The stored id that the given one could be taken for: letters of another
// script that look alike (Unicode's confusables, through ICU), full-width or
// other compatibility forms of the same letters (mapped as NFKC maps them), or a
// dot above that adds nothing to the letter under it in either case (i, j, ı, ȷ,
// and the capital I: "Budİ" is taken for "Budi"). Empty when there is none. An id
// that holdersOf finds stored (in another case, or a pair that today's fold makes
// one) is left to them, a duplicate named as such; `except` is the row renamed.
QString lookAlikeOf(Database &db, const QString &id, const QString &except = QString());
QString lookAlikeMessage(const QString &id, const QString &existing);

// The stored ids that the given one names, in code-point order: a row whose key, as stored (an
// earlier version's fold may have made it) or folded from its id today, is the id's key. Two or
// more are ids that today's fold makes one, which the sign-in and a new id refuse by name.
// `except` is the row renamed.
QStringList holdersOf(Database &db, const QString &id, const QString &except = QString());
// The refusal of a new or renamed id that holdersOf finds stored.
QString duplicateMessage(const QString &id, const QStringList &holders);
// "'a' dan 'b'", "'a', 'b' and 'c'": ids named in a message, with the language's "and".
QString namedIds(const QStringList &ids, const QString &andWord);

// Duplicate: the new or renamed id is one holdersOf finds stored (or the key index refuses).
// BadId: the id (new, or changed by a rename) is one idRefusal refuses.
// LookAlike: the new or renamed id is one lookAlikeOf finds a stored id for.
// Conflict: a column the save changes was changed on another desktop since the row was loaded.
enum class Saved { Ok, Duplicate, NotFound, BadId, LookAlike, Conflict };

// The row whose id equals the given one (as typed: blanks at its ends do not count) in any case.
std::optional<UserRecord> find(Database &db, const QString &userId);
// The ids in id order, NULL ids left out.
QStringList ids(Database &db);

// The moment a password saved now expires; invalid (no expiry) for 0 days.
QDateTime expiryFrom(const QDateTime &now, int days);

// A new row with the hash of the (already checked) password; `expired` from the
// policy's days, `datecreated`/`timecreated` from now, `createdby` = by.
Saved insert(Database &db, const UserRecord &user, const QString &password, const QDateTime &now, int expiredDays,
             const QString &by);
// Writes the columns of `user` that differ from `loaded`, the row as the maintenance window
// loaded it, found by its id as loaded; each only while it still holds the value as read
// (`loaded.stored`, Sql::RowEdit), else Conflict and nothing written. The modifier is stamped when anything is
// written. A password is a change by itself: it is hashed and `expired` restamped; without one
// both stay. A flag, date or time the window showed unchanged comes back as loaded (NULL too).
Saved update(Database &db, const UserRecord &loaded, const UserRecord &user, const std::optional<QString> &password,
             const QDateTime &now, int expiredDays, const QString &by);
// The same over the row of originalId as it is stored now.
Saved update(Database &db, const QString &originalId, const UserRecord &user, const std::optional<QString> &password,
             const QDateTime &now, int expiredDays, const QString &by);
// False when no row had that id.
bool remove(Database &db, const QString &userId);
// Hash and `expired` (and, when forced, `initial` = 0) in one statement; false when no row matched.
bool changePassword(Database &db, const QString &userId, const QString &password, bool forced, const QDateTime &now,
                    int expiredDays);

// When the table is empty: 'Administrator' with the hash of the password,
// initial and enabled, every day, 00:00-23:59, from today, no end, no expiry.
// Two desktops doing it at once leave one row.
void ensureAdministrator(Database &db, const QString &password, const QDateTime &now);

void stampLastLogin(Database &db, const QString &userId, const QDateTime &now);
void stampLastFailed(Database &db, const QString &userId, const QDateTime &now);
void storeHash(Database &db, const QString &userId, const QString &hash);

} // namespace UserStore

#include "security/UserStore.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/PlainText.h"
#include "db/RowEdit.h"
#include "db/Schema.h"
#include "db/TextCount.h"
#include "security/PasswordHash.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/uspoof.h>

namespace UserStore {

namespace {

const char *const DayColumns[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

QVariant stamp(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(Dates::toSqlDateTime(dt)) : Sql::nullText();
}

QVariant timeValue(const QTime &t)
{
    return t.isValid() ? QVariant(Dates::toSqlTime(t)) : Sql::nullText();
}

QVariant flag(const std::optional<bool> &f)
{
    return f ? QVariant(*f ? 1 : 0) : Sql::nullInt();
}

std::optional<bool> readFlag(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt() != 0;
}

// The stored id of the user meant: the row spelled exactly so, else the one with
// the same key, else the one holder of it (holdersOf). (Exactly spelled rows come
// first only for an older file's twins, which keep no key; otherwise both roads
// lead to the same row.)
std::optional<QString> storedId(Database &db, const QString &id)
{
    const QString typed = id.isNull() ? QStringLiteral("") : id;
    QSqlQuery q = db.exec(QStringLiteral("SELECT userid FROM TABELUSER WHERE userid = ? OR useridkey = ? "
                                         "ORDER BY CASE WHEN userid = ? THEN 0 ELSE 1 END"),
                          {typed, Schema::userIdKey(typedId(typed)), typed});
    if (q.next())
        return q.value(0).toString();
    // A row keyed by an earlier fold since the book was opened (an older program's write).
    const QStringList holders = holdersOf(db, typed);
    if (holders.size() == 1)
        return holders.first();
    return std::nullopt;
}

// "userid = ?" and its value: the stored id, or NULL, which matches no row.
const char IdMatch[] = "userid = ?";
QVariantList idValues(Database &db, const QString &id)
{
    const std::optional<QString> stored = storedId(db, id);
    return {stored ? QVariant(*stored) : Sql::nullText()};
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

UserRecord fromQuery(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    const auto v = [&](const char *c) { return q.value(r.indexOf(QLatin1String(c))); };
    UserRecord u;
    u.userid = v("userid").toString();
    u.username = v("username").toString();
    u.description = v("description").toString();
    u.entitlement = v("entitlement").toString();
    u.enabled = readFlag(v("enabled"));
    u.initial = readFlag(v("initial"));
    u.startdate = Dates::fromSqlAnyForm(v("startdate"));
    u.enddate = Dates::fromSqlAnyForm(v("enddate"));
    u.starttime = Dates::timeFromSql(v("starttime"));
    u.endtime = Dates::timeFromSql(v("endtime"));
    for (int i = 0; i < 7; ++i)
        u.days[i] = readFlag(v(DayColumns[i]));
    u.datecreated = Dates::dateTimeFromSql(v("datecreated"));
    u.timecreated = Dates::timeFromSql(v("timecreated"));
    u.createdby = v("createdby").toString();
    u.expired = Dates::dateTimeFromSql(v("expired"));
    u.datemodified = Dates::dateTimeFromSql(v("datemodified"));
    u.timemodified = Dates::timeFromSql(v("timemodified"));
    u.modifiedby = v("modifiedby").toString();
    u.lastlogin = Dates::dateTimeFromSql(v("lastlogin"));
    u.lastfailed = Dates::dateTimeFromSql(v("lastfailed"));
    u.passwordHash = v("password").toString();
    for (int i = 0; i < r.count(); ++i)
        u.stored.insert(r.fieldName(i).toLower(), q.value(i));
    return u;
}

const char *const RuleColumns[4] = {"startdate", "enddate", "starttime", "endtime"};

// A value the driver hands over typed but cannot spell: PostgreSQL's 'infinity' comes as an invalid
// date, not NULL, with no text.
bool unspelled(const QVariant &v)
{
    if (v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

// Such a rule is kept as the database spells it: the window names it so, and a save checks the
// row against it.
void spellRules(Database &db, UserRecord &u)
{
    for (const char *column : RuleColumns) {
        const QString name = QLatin1String(column);
        if (!unspelled(u.stored.value(name)))
            continue;
        const QVariant text = db.scalar(
            QStringLiteral("SELECT CAST(%1 AS TEXT) FROM TABELUSER WHERE %2").arg(name, QLatin1String(IdMatch)),
            {u.userid});
        if (!text.isNull())
            u.stored.insert(name, text.toString());
    }
}

// The profile columns both windows write, in one order, with their values.
QVariantList profileValues(const UserRecord &u)
{
    const QString id = typedId(u.userid);
    QVariantList values{id,               flag(u.enabled),   u.username,           flag(u.initial),
                        u.description,    u.entitlement,     Sql::date(u.startdate), Sql::date(u.enddate),
                        timeValue(u.starttime), timeValue(u.endtime)};
    for (const auto &d : u.days)
        values << flag(d);
    values << Schema::userIdKey(id);
    return values;
}

// The column as read, which a save checks the row against; a record not read from the table
// (a caller's own) gives its value in the program's form.
QVariant asRead(const UserRecord &u, const char *column, const QVariant &ownForm)
{
    const auto it = u.stored.constFind(QLatin1String(column));
    return it == u.stored.cend() ? ownForm : *it;
}

// A flag, day or hour is a change when its meaning changes: -1 and 1 both enable, and a day
// stored with its time is that day. The row must still hold it as read.
void flagOf(Sql::RowEdit &edit, const char *column, const UserRecord &loaded, const std::optional<bool> &was,
            const std::optional<bool> &now)
{
    if (was != now)
        edit.value(QLatin1String(column), asRead(loaded, column, flag(was)), flag(now));
}

void dateOf(Sql::RowEdit &edit, const char *column, const UserRecord &loaded, const QDate &was, const QDate &now)
{
    if (was != now)
        edit.value(QLatin1String(column), asRead(loaded, column, Sql::date(was)), Sql::date(now));
}

void timeOf(Sql::RowEdit &edit, const char *column, const UserRecord &loaded, const QTime &was, const QTime &now)
{
    if (was != now)
        edit.value(QLatin1String(column), asRead(loaded, column, timeValue(was)), timeValue(now));
}

const char ProfileColumns[] = "userid, enabled, username, initial, description, entitlement, startdate, enddate, "
                              "starttime, endtime, monday, tuesday, wednesday, thursday, friday, saturday, sunday, "
                              "useridkey";

} // namespace

QList<UnreadRule> unreadableRules(const UserRecord &u)
{
    struct Rule
    {
        const char *column, *caption;
        bool read;
    };
    const Rule rules[] = {{"startdate", "Dari Tanggal", u.startdate.isValid()},
                          {"enddate", "Sampai Tanggal", u.enddate.isValid()},
                          {"starttime", "Dari Jam", u.starttime.isValid()},
                          {"endtime", "Sampai Jam", u.endtime.isValid()}};
    QList<UnreadRule> out;
    for (const Rule &r : rules) {
        const QVariant stored = u.stored.value(QLatin1String(r.column));
        // Only a text may be blank: a typed value with no text is one the driver could not spell.
        const bool blank = stored.metaType().id() == QMetaType::QString && stored.toString().trimmed().isEmpty();
        if (!r.read && !stored.isNull() && !blank)
            out.append({QString::fromLatin1(r.caption), stored.toString()});
    }
    return out;
}

bool sameId(const QString &a, const QString &b)
{
    return Schema::userIdKey(typedId(a)) == Schema::userIdKey(typedId(b));
}

QString typedId(const QString &typed)
{
    return typed.trimmed();
}

QString idRefusal(const QString &id)
{
    if (!PlainText::showsAsItself(id))
        return QStringLiteral("User ID tidak boleh memuat karakter kontrol, karakter yang tidak terlihat, atau "
                              "spasi selain spasi biasa");
    return {};
}

namespace {

// A dot above on a letter whose small form has its own dot (i, j, and so the
// capital I of "İ"), or on a dotless one (ı, ȷ), shows nothing the plain letter
// does not: case does not count for ids, and "İ" is "i̇" in small letters. The
// confusable data does not know it, so it goes before the comparison. Width and
// other compatibility forms (a full-width "Ｂ") are mapped first, as user-id
// rules map width.
QString lookAlikeForm(const QString &id)
{
    const auto dotted = [](char32_t base) {
        return base == 0x0131 || base == 0x0237 || u_hasBinaryProperty(u_tolower(UChar32(base)), UCHAR_SOFT_DOTTED);
    };
    QString out;
    char32_t base = 0;
    const QString mapped = TextCount::standard(id);
    for (char32_t c : mapped.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (c == 0x0307 && base && dotted(base))
            continue;
        if (u_getCombiningClass(UChar32(c)) == 0)
            base = c;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

USpoofChecker *spoofChecker()
{
    static USpoofChecker *checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker *c = uspoof_open(&status);
        return U_SUCCESS(status) ? c : nullptr;
    }();
    return checker;
}

bool areConfusable(const QString &a, const QString &b)
{
    USpoofChecker *checker = spoofChecker();
    if (!checker)
        return false;
    const QString x = lookAlikeForm(a), y = lookAlikeForm(b);
    // Ids are the same user in any case, so letters are compared in both their own and upper case.
    for (const auto &[p, q] : {std::pair{x, y}, std::pair{x.toUpper(), y.toUpper()}}) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t found = uspoof_areConfusable(checker, reinterpret_cast<const UChar *>(p.utf16()),
                                                   int32_t(p.size()), reinterpret_cast<const UChar *>(q.utf16()),
                                                   int32_t(q.size()), &status);
        if (U_SUCCESS(status) && found != 0)
            return true;
    }
    return false;
}

} // namespace

QString lookAlikeOf(Database &db, const QString &id, const QString &except)
{
    const QString typed = typedId(id);
    // An id that names stored ones is theirs: the refusal names them (two that are one included).
    if (!holdersOf(db, typed, except).isEmpty())
        return {};
    for (const QString &stored : ids(db)) {
        if (stored == except || sameId(stored, typed))
            continue;
        if (areConfusable(stored, typed))
            return stored;
    }
    return {};
}

QString lookAlikeMessage(const QString &id, const QString &existing)
{
    return QStringLiteral("User ID '%1' tidak dapat dipakai karena tampak sama dengan User ID '%2' yang sudah ada")
        .arg(typedId(id), existing);
}

QStringList holdersOf(Database &db, const QString &id, const QString &except)
{
    const QString key = Schema::userIdKey(typedId(id));
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT userid, useridkey FROM TABELUSER WHERE userid IS NOT NULL"));
    while (q.next()) {
        const QString stored = q.value(0).toString();
        if (!except.isNull() && stored == except)
            continue;
        if (q.value(1).toString() == key || Schema::userIdKey(stored) == key)
            out << stored;
    }
    // Code points, not a collation: the same order, and so the same message, on both databases.
    std::sort(out.begin(), out.end());
    return out;
}

QString namedIds(const QStringList &ids, const QString &andWord)
{
    QStringList quoted;
    for (const QString &id : ids)
        quoted << QStringLiteral("'%1'").arg(id);
    if (quoted.size() < 2)
        return quoted.join(QString());
    const QString last = quoted.takeLast();
    return QStringLiteral("%1 %2 %3").arg(quoted.join(QStringLiteral(", ")), andWord, last);
}

QString duplicateMessage(const QString &id, const QStringList &holders)
{
    if (holders.size() < 2)
        return QStringLiteral("User ID '%1' sudah ada di database").arg(typedId(id));
    return QStringLiteral("User ID '%1' tidak dapat dipakai: User ID %2 yang sudah ada di database terbaca sebagai "
                          "satu User ID. Ubah salah satunya lebih dulu.")
        .arg(typedId(id), namedIds(holders, QStringLiteral("dan")));
}

std::optional<UserRecord> find(Database &db, const QString &userId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT * FROM TABELUSER WHERE %1").arg(QLatin1String(IdMatch)),
                idValues(db, userId));
    if (!q.next())
        return std::nullopt;
    UserRecord u = fromQuery(q);
    spellRules(db, u);
    return u;
}

QStringList ids(Database &db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT userid FROM TABELUSER ORDER BY userid"));
    while (q.next())
        if (!q.value(0).isNull())
            out << q.value(0).toString();
    return out;
}

QDateTime expiryFrom(const QDateTime &now, int days)
{
    return days > 0 ? now.addDays(days) : QDateTime();
}

Saved insert(Database &db, const UserRecord &user, const QString &password, const QDateTime &now, int expiredDays,
             const QString &by)
{
    if (!idRefusal(typedId(user.userid)).isEmpty())
        return Saved::BadId;
    if (!lookAlikeOf(db, user.userid).isEmpty())
        return Saved::LookAlike;
    if (!holdersOf(db, user.userid).isEmpty())
        return Saved::Duplicate;
    QVariantList values = profileValues(user);
    values << PasswordHash::hash(password) << stamp(now) << timeValue(now.time()) << by
           << stamp(expiryFrom(now, expiredDays));
    try {
        db.exec(QStringLiteral("INSERT INTO TABELUSER (%1, password, datecreated, timecreated, createdby, expired) "
                               "VALUES (%2)")
                    .arg(QLatin1String(ProfileColumns), placeholders(values.size())),
                values);
    } catch (const DbError &e) {
        if (e.isDuplicateKey())
            return Saved::Duplicate;
        throw;
    }
    return Saved::Ok;
}

Saved update(Database &db, const QString &originalId, const UserRecord &user, const std::optional<QString> &password,
             const QDateTime &now, int expiredDays, const QString &by)
{
    const std::optional<UserRecord> stored = find(db, originalId);
    if (!stored)
        return Saved::NotFound;
    return update(db, *stored, user, password, now, expiredDays, by);
}

Saved update(Database &db, const UserRecord &loaded, const UserRecord &user, const std::optional<QString> &password,
             const QDateTime &now, int expiredDays, const QString &by)
{
    // An older id keeps being saved as it is; only a new spelling must pass.
    const QString id = typedId(user.userid);
    const bool renamed = id != typedId(loaded.userid);
    if (renamed && !idRefusal(id).isEmpty())
        return Saved::BadId;
    if (renamed && !lookAlikeOf(db, id, loaded.userid).isEmpty())
        return Saved::LookAlike;
    if (renamed && !holdersOf(db, id, loaded.userid).isEmpty())
        return Saved::Duplicate;
    // Found by the id as loaded: a user renamed on another desktop is not there any more.
    Sql::RowEdit edit(QStringLiteral("TABELUSER"), QLatin1String(IdMatch), {loaded.userid});
    if (renamed) {
        edit.text(QStringLiteral("userid"), loaded.userid, id);
        edit.stamp(QStringLiteral("useridkey"), Schema::userIdKey(id));
    }
    flagOf(edit, "enabled", loaded, loaded.enabled, user.enabled);
    edit.text(QStringLiteral("username"), loaded.username, user.username);
    flagOf(edit, "initial", loaded, loaded.initial, user.initial);
    edit.text(QStringLiteral("description"), loaded.description, user.description);
    edit.text(QStringLiteral("entitlement"), loaded.entitlement, user.entitlement);
    dateOf(edit, "startdate", loaded, loaded.startdate, user.startdate);
    dateOf(edit, "enddate", loaded, loaded.enddate, user.enddate);
    timeOf(edit, "starttime", loaded, loaded.starttime, user.starttime);
    timeOf(edit, "endtime", loaded, loaded.endtime, user.endtime);
    for (int i = 0; i < 7; ++i)
        flagOf(edit, DayColumns[i], loaded, loaded.days[i], user.days[i]);
    if (password) {
        // A typed password is a change by itself; its expiry goes with it and with nothing else.
        edit.text(QStringLiteral("password"), loaded.passwordHash, PasswordHash::hash(*password));
        edit.stamp(QStringLiteral("expired"), stamp(expiryFrom(now, expiredDays)));
    }
    edit.stamp(QStringLiteral("datemodified"), stamp(now));
    edit.stamp(QStringLiteral("timemodified"), timeValue(now.time()));
    edit.stamp(QStringLiteral("modifiedby"), by);
    try {
        switch (edit.save(db)) {
        case Sql::RowEdit::Result::Written:
        case Sql::RowEdit::Result::Unchanged:
            return Saved::Ok;
        case Sql::RowEdit::Result::Missing:
            return Saved::NotFound;
        case Sql::RowEdit::Result::Conflict:
            return Saved::Conflict;
        }
    } catch (const DbError &e) {
        if (e.isDuplicateKey())
            return Saved::Duplicate;
        throw;
    }
    return Saved::NotFound;
}

bool remove(Database &db, const QString &userId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("DELETE FROM TABELUSER WHERE %1").arg(QLatin1String(IdMatch)), idValues(db, userId));
    return q.numRowsAffected() > 0;
}

bool changePassword(Database &db, const QString &userId, const QString &password, bool forced, const QDateTime &now,
                    int expiredDays)
{
    const QString extra = forced ? QStringLiteral(", initial = 0") : QString();
    QSqlQuery q = db.exec(QStringLiteral("UPDATE TABELUSER SET password = ?, expired = ?%1 WHERE %2")
                              .arg(extra, QLatin1String(IdMatch)),
                          QVariantList{PasswordHash::hash(password), stamp(expiryFrom(now, expiredDays))} + idValues(db, userId));
    return q.numRowsAffected() > 0;
}

void ensureAdministrator(Database &db, const QString &password, const QDateTime &now)
{
    if (db.exists(QStringLiteral("SELECT 1 FROM TABELUSER")))
        return;
    UserRecord admin;
    admin.userid = QStringLiteral("Administrator");
    admin.enabled = true;
    admin.initial = true;
    admin.startdate = now.date();
    admin.starttime = QTime(0, 0);
    admin.endtime = QTime(23, 59);
    admin.days.fill(true);
    QVariantList values = profileValues(admin);
    values << PasswordHash::hash(password);
    try {
        db.exec(QStringLiteral("INSERT INTO TABELUSER (%1, password) "
                               "VALUES (%2)")
                    .arg(QLatin1String(ProfileColumns), placeholders(values.size())),
                values);
    } catch (const DbError &e) {
        // Another desktop made it first: the key decided, carry on.
        if (!e.isDuplicateKey())
            throw;
    }
}

void stampLastLogin(Database &db, const QString &userId, const QDateTime &now)
{
    db.exec(QStringLiteral("UPDATE TABELUSER SET lastlogin = ? WHERE %1").arg(QLatin1String(IdMatch)),
            QVariantList{stamp(now)} + idValues(db, userId));
}

void stampLastFailed(Database &db, const QString &userId, const QDateTime &now)
{
    db.exec(QStringLiteral("UPDATE TABELUSER SET lastfailed = ? WHERE %1").arg(QLatin1String(IdMatch)),
            QVariantList{stamp(now)} + idValues(db, userId));
}

void storeHash(Database &db, const QString &userId, const QString &hash)
{
    db.exec(QStringLiteral("UPDATE TABELUSER SET password = ? WHERE %1").arg(QLatin1String(IdMatch)),
            QVariantList{hash} + idValues(db, userId));
}

} // namespace UserStore

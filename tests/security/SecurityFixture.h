#pragma once

#include "db/Database.h"
#include "security/SecurityPolicy.h"
#include "security/UserStore.h"

#include <QDateTime>
#include <functional>
#include <sodium.h>

// A user as the new-user window would save it: enabled, not initial, every day,
// 00:00-23:59, no period; `shape` changes what a test needs.
inline UserRecord plainUser(const QString &id, const std::function<void(UserRecord &)> &shape = {})
{
    UserRecord u;
    u.userid = id;
    u.username = id + " (nama)";
    u.description = "Staf akuntansi";
    u.entitlement = "Initial User";
    u.enabled = true;
    u.initial = false;
    u.starttime = QTime(0, 0);
    u.endtime = QTime(23, 59);
    u.days.fill(true);
    if (shape)
        shape(u);
    return u;
}

inline void addUser(Database &db, const UserRecord &u, const QString &password,
                    const QDateTime &at = QDateTime(QDate(2004, 3, 1), QTime(8, 0)), int expiredDays = 0)
{
    if (UserStore::insert(db, u, password, at, expiredDays, "Administrator") != UserStore::Saved::Ok)
        qFatal("fixture user %s not saved", qPrintable(u.userid));
}

inline void setPolicy(Database &db, int expired, int tries, int minimum = 4, int maximum = 16)
{
    PolicyStore::save(db, {expired, tries, minimum, maximum, 0, 0});
}

// A hash as an earlier version stored it: of these bytes, without the mark today's hashes carry.
inline QString earlierHash(const QByteArray &bytes)
{
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_argon2id_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        qFatal("no earlier hash");
    return QString::fromLatin1(out);
}

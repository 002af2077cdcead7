#include "security/PasswordHash.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

namespace {

const char Prefix[] = "$argon2id$";

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot start");
}

bool isArgon2id(const QByteArray &stored)
{
    return stored.startsWith(Prefix) && stored.size() < crypto_pwhash_argon2id_STRBYTES;
}

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &password)
{
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    if (!isArgon2id(s)) {
        verifyNothing(password);
        return false;
    }
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_argon2id_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) ==
           0;
}

void verifyNothing(const QString &password)
{
    ensureSodium();
    static const QByteArray dummy = hash(QStringLiteral("no such user")).toLatin1();
    const QByteArray p = password.toUtf8();
    // The answer is always "no"; only the time spent matters.
    if (crypto_pwhash_argon2id_str_verify(dummy.constData(), p.constData(), static_cast<unsigned long long>(p.size())) ==
        0)
        return;
}

bool needsRehash(const QString &stored)
{
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    if (!isArgon2id(s))
        return true;
    return crypto_pwhash_argon2id_str_needs_rehash(s.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace PasswordHash

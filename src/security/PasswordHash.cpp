#include "security/PasswordHash.h"

#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"

#include <QByteArray>
#include <QList>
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

// The forms a typed password is tried in, the current one first. Older
// versions hashed the text as typed, and their boxes kept 16 UTF-16 units, so a
// character could be cut in half (which the UTF-8 conversion stored as "?").
QList<QByteArray> forms(const QString &typed)
{
    QList<QByteArray> out{PasswordText::composed(typed).toUtf8()};
    const QByteArray asTyped = typed.toUtf8();
    if (!out.contains(asTyped))
        out << asTyped;
    // Only a text today's boxes take could have been typed into those.
    if (typed.size() > SecurityPolicy::BoxLength && PasswordText::length(typed) <= SecurityPolicy::BoxLength) {
        const QByteArray boxCut = typed.left(SecurityPolicy::BoxLength).toUtf8();
        if (!out.contains(boxCut))
            out << boxCut;
    }
    return out;
}

bool verifyOne(const QByteArray &stored, const QByteArray &p)
{
    return crypto_pwhash_argon2id_str_verify(stored.constData(), p.constData(),
                                             static_cast<unsigned long long>(p.size())) == 0;
}

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray p = PasswordText::composed(password).toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

Match match(const QString &stored, const QString &password)
{
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    if (!isArgon2id(s) || !PasswordText::isWhole(password)) {
        verifyNothing(password);
        return Match::No;
    }
    const QList<QByteArray> tried = forms(password);
    for (qsizetype i = 0; i < tried.size(); ++i)
        if (verifyOne(s, tried[i]))
            return i == 0 ? Match::Current : Match::Earlier;
    return Match::No;
}

void verifyNothing(const QString &password)
{
    ensureSodium();
    static const QByteArray dummy = hash(QStringLiteral("no such user")).toLatin1();
    // The answer is always "no"; only the time spent matters.
    for (const QByteArray &p : forms(password))
        if (verifyOne(dummy, p))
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

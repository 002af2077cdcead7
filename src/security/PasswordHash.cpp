#include "security/PasswordHash.h"

#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

namespace {

// Put before libsodium's "$argon2id$...": "$nfc$argon2id$...".
const char Mark[] = "$nfc";
const char Argon2id[] = "$argon2id$";

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot start");
}

// A stored value split into its kind and libsodium's text.
struct Stored
{
    QByteArray argon;
    bool marked = false;
    bool valid = false;
};

Stored parse(const QString &stored)
{
    Stored s;
    s.argon = stored.toLatin1();
    s.marked = s.argon.startsWith(QByteArray(Mark) + Argon2id);
    if (s.marked)
        s.argon.remove(0, qsizetype(sizeof(Mark)) - 1);
    s.valid = s.argon.startsWith(Argon2id) && s.argon.size() < crypto_pwhash_argon2id_STRBYTES;
    return s;
}

// One form in which an earlier version may have stored a typed password.
struct Form
{
    QByteArray bytes;
    QString text;
    bool cut = false;
};

// What the earlier boxes kept of a text: 16 UTF-16 units of it as typed (UTF-8
// made a half character of that cut "?"), 16 code points of it as typed, then
// composed (an accent typed apart counted as one), or 16 code points of it composed.
QString unitCut(const QString &typed)
{
    return typed.left(SecurityPolicy::BoxLength);
}

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

QString codePointCut(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()),
                             std::min<qsizetype>(points.size(), SecurityPolicy::BoxLength));
}

// Every form a typed password is tried in, in one list: the composed text first
// (the only form of a marked hash), then, for an earlier hash, the text as typed
// and what each earlier box kept of it.
QList<Form> forms(const QString &typed)
{
    const QString composed = PasswordText::composed(typed);
    QList<Form> out{{composed.toUtf8(), composed, false}};
    const auto add = [&](const QString &text, bool cut) {
        const QByteArray bytes = text.toUtf8();
        for (const Form &f : out)
            if (f.bytes == bytes)
                return;
        out.append({bytes, text, cut});
    };
    add(typed, false);
    // Only a text today's boxes take could have been typed into those.
    if (PasswordText::length(typed) <= SecurityPolicy::BoxLength) {
        if (typed.size() > SecurityPolicy::BoxLength)
            add(unitCut(typed), true);
        if (codePoints(typed) > SecurityPolicy::BoxLength)
            add(PasswordText::composed(codePointCut(typed)), true);
        if (codePoints(composed) > SecurityPolicy::BoxLength)
            add(codePointCut(composed), true);
    }
    return out;
}

bool verifyOne(const QByteArray &argon, const QByteArray &p)
{
    return crypto_pwhash_argon2id_str_verify(argon.constData(), p.constData(),
                                             static_cast<unsigned long long>(p.size())) == 0;
}

const QByteArray &dummy()
{
    static const QByteArray d = parse(hash(QStringLiteral("no such user"))).argon;
    return d;
}

// The answer is always "no"; only the time spent matters.
void spend(const QList<Form> &tried, qsizetype from)
{
    for (qsizetype i = from; i < tried.size(); ++i)
        if (verifyOne(dummy(), tried[i].bytes))
            return;
}

// A text that filled an earlier box may be what such a box kept of a longer one
// (its "?" half of a character, the flag or skin tone it dropped), which its
// owner still types; so may a text that 16 code points typed with accents apart
// compose to.
bool mayStandForLonger(const QString &text)
{
    const QString composed = PasswordText::composed(text);
    return text.size() == SecurityPolicy::BoxLength || codePoints(text) == SecurityPolicy::BoxLength ||
           (codePoints(composed) <= SecurityPolicy::BoxLength &&
            codePoints(composed.normalized(QString::NormalizationForm_D)) >= SecurityPolicy::BoxLength);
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
    return QString::fromLatin1(Mark) + QString::fromLatin1(out);
}

Match match(const QString &stored, const QString &password)
{
    ensureSodium();
    const Stored s = parse(stored);
    if (!s.valid || !PasswordText::isWhole(password)) {
        verifyNothing(password);
        return Match::No;
    }
    const QList<Form> tried = forms(password);
    if (s.marked) {
        if (verifyOne(s.argon, tried.front().bytes))
            return Match::Current;
        // A wrong text costs what it costs against an earlier hash.
        spend(tried, 1);
        return Match::No;
    }
    for (const Form &f : tried) {
        if (!verifyOne(s.argon, f.bytes))
            continue;
        if (f.cut)
            return Match::EarlierCut;
        return mayStandForLonger(f.text) ? Match::EarlierKept : Match::Earlier;
    }
    return Match::No;
}

void verifyNothing(const QString &password)
{
    ensureSodium();
    spend(forms(password), 0);
}

bool needsRehash(const QString &stored)
{
    ensureSodium();
    const Stored s = parse(stored);
    if (!s.valid)
        return true;
    return crypto_pwhash_argon2id_str_needs_rehash(s.argon.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace PasswordHash

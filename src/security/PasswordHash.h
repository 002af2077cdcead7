#pragma once

#include <QString>

// Stored passwords are argon2id hashes (libsodium, interactive limits) of the
// composed password (PasswordText); the password itself never leaves this file.
//
// A hash made now carries a mark before libsodium's "$argon2id$..." text
// ("$nfc$argon2id$..."), and only its own text (composed) matches it. A hash without the mark
// was stored by an earlier version, which hashed either the composed text or the
// text as typed, in boxes that kept 16 UTF-16 units (cutting a character outside
// the basic plane in half, stored as "?"), 16 code points of the text as typed,
// then composed (an accent typed apart counts as one more), or 16 code points of
// the composed text (cutting a flag, a skin tone, a joined emoji or a letter from
// its accent); only such a hash is also tried in those forms.
namespace PasswordHash {

// A new marked hash with its own salt, of the composed password.
QString hash(const QString &password);

// How a typed password matched a stored hash:
// - Current: a marked hash of this text;
// - Earlier: an earlier hash of this very text (composed or as typed), which no
//   other text could have left: it may be made again, marked, of the same text;
// - EarlierKept: an earlier hash of this very text, which an earlier box may
//   have left of a longer text that its owner still types (a text of 16
//   UTF-16 units or 16 code points, or one that 16 code points typed with
//   accents apart compose to): it stays as stored;
// - EarlierCut: an earlier hash of what an earlier box kept of this text, not
//   of the text itself: it stays as stored, and stands for another text.
enum class Match { No, Current, Earlier, EarlierKept, EarlierCut };

// Anything stored that is neither kind of hash (a plain text, an empty value,
// another scheme) never matches, nor does a typed text holding half a character.
Match match(const QString &stored, const QString &password);
inline bool verify(const QString &stored, const QString &password)
{
    return match(stored, password) != Match::No;
}

// True when the stored hash is of this very text (what storing the text would
// store), not merely of what an earlier box cut from it.
inline bool holds(const QString &stored, const QString &password)
{
    const Match m = match(stored, password);
    return m == Match::Current || m == Match::Earlier || m == Match::EarlierKept;
}

// Spends the time the checks of this text take against a stored hash, so that
// an unknown user id costs what a known one does.
void verifyNothing(const QString &password);

// True when the stored hash was made with weaker limits than today's.
bool needsRehash(const QString &stored);

} // namespace PasswordHash

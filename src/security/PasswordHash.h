#pragma once

#include <QString>

// Stored passwords are argon2id hashes (libsodium, interactive limits) of the
// composed password (PasswordText); the password itself never leaves this file.
namespace PasswordHash {

// A new "$argon2id$..." text with its own salt, of the composed password.
QString hash(const QString &password);

// How a typed password matched a stored hash. Earlier: only as an older version
// stored it (not composed, or cut by the box to 16 UTF-16 units); such a hash is
// made again from the typed text at the sign-in.
enum class Match { No, Current, Earlier };

// Anything stored that is not an argon2id hash (a plain text, an empty value,
// another scheme) never matches, nor does a typed text holding half a character.
Match match(const QString &stored, const QString &password);
inline bool verify(const QString &stored, const QString &password)
{
    return match(stored, password) != Match::No;
}

// Spends the time of the checks against a hash of nothing, so that an unknown
// user id costs what a known one does.
void verifyNothing(const QString &password);

// True when the stored hash was made with weaker limits than today's.
bool needsRehash(const QString &stored);

} // namespace PasswordHash

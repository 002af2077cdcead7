#pragma once

#include <QString>

// Stored passwords are argon2id hashes (libsodium, interactive limits); the
// password itself never leaves this file.
namespace PasswordHash {

// A new "$argon2id$..." text with its own salt.
QString hash(const QString &password);

// True when the stored text is an argon2id hash of the password. Anything
// else stored (a plain text, an empty value, another scheme) never matches.
bool verify(const QString &stored, const QString &password);

// Spends the time of one check against a hash of nothing, so that an unknown
// user id costs what a known one does.
void verifyNothing(const QString &password);

// True when the stored hash was made with weaker limits than today's.
bool needsRehash(const QString &stored);

} // namespace PasswordHash

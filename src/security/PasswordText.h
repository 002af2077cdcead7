#pragma once

#include <QString>

// What a typed password is: its text composed (NFC), so that a composed and a
// decomposed "é" are one password, and counted in characters as a user sees
// them (TextCount's graphemes: a flag, an emoji with its skin tone, a letter
// with its accents is one), never cut inside one. A text holding half a
// character (a lone surrogate) is no password: it could not be stored as typed.
namespace PasswordText {

QString composed(const QString &typed);

// Characters of the composed text, as the password boxes count them.
qsizetype length(const QString &text);

// False when the text holds half a character.
bool isWhole(const QString &text);

// The composed text's first `characters` characters; never ends inside one.
QString cut(const QString &text, qsizetype characters);

} // namespace PasswordText

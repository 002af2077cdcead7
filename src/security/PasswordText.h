#pragma once

#include <QString>

// What a typed password is: its characters composed (NFC), so that a composed
// and a decomposed "é" are one password, and counted as characters, never as
// halves of one. A text holding half a character (a lone surrogate) is no
// password: it could not be stored as typed.
namespace PasswordText {

QString composed(const QString &typed);

// Characters (code points), as the password boxes count them.
qsizetype length(const QString &text);

// False when the text holds half a character.
bool isWhole(const QString &text);

// The first `characters` characters; never ends inside one.
QString cut(const QString &text, qsizetype characters);

} // namespace PasswordText

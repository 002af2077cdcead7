#pragma once

#include <QString>

// How long a text is, counted one way everywhere a text is checked against a field: the
// import's checks, the windows' boxes and the password boxes. A text is never cut inside a
// character a user sees (a flag, an emoji with a skin tone, a letter with its accents), and a
// text holding half of one (a lone surrogate) is not whole: it cannot be stored as it reads.
namespace TextCount {

// Composed (Unicode NFC): a composed and a decomposed "é" are one text.
QString composed(const QString &text);

// Composed with compatibility forms mapped (Unicode NFKC): a ligature "ﬁ" is "fi", a full-width
// "Ａ" is "A", the Ohm sign is the Greek Omega. Numbers and ids that are one text in this form
// read as one, so they are compared in it.
QString standard(const QString &text);

// Whether the character is a compatibility form or a canonical singleton (the Ohm and Angstrom
// signs): one that NFKC changes on its own, not by joining it to a neighbour.
bool isVariant(char32_t c);

// Code points: what a database column of n characters holds, on SQLite and PostgreSQL alike.
qsizetype characters(const QString &text);

// Characters as a user sees them (grapheme clusters).
qsizetype graphemes(const QString &text);

// False when the text holds half a character.
bool isWhole(const QString &text);

// The longest start of the text of at most `limit` characters (code points) that ends
// between two graphemes.
QString cut(const QString &text, qsizetype limit);

// The first `limit` graphemes.
QString cutGraphemes(const QString &text, qsizetype limit);

} // namespace TextCount

#pragma once

#include <QString>

// Texts that must read as what they are: ids and numbers that two entries could otherwise
// share in looks but not in value.
namespace PlainText {

// Whether the text holds only characters that show as themselves: no control or format
// character, invisible filler, unassigned or private code point, lone surrogate, or blank
// other than the plain space.
bool showsAsItself(const QString &text);

} // namespace PlainText

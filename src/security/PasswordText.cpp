/*
 * Thin wrappers over TextCount: length and cut work on the composed (NFC) text, while isWhole
 * checks the text exactly as given.
 */
#include "security/PasswordText.h"

#include "db/TextCount.h"

namespace PasswordText {

QString composed(const QString &typed)
{
    return TextCount::composed(typed);
}

qsizetype length(const QString &text)
{
    return TextCount::graphemes(composed(text));
}

bool isWhole(const QString &text)
{
    return TextCount::isWhole(text);
}

QString cut(const QString &text, qsizetype characters)
{
    return TextCount::cutGraphemes(composed(text), characters);
}

} // namespace PasswordText

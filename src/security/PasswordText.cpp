#include "security/PasswordText.h"

namespace PasswordText {

QString composed(const QString &typed)
{
    return typed.normalized(QString::NormalizationForm_C);
}

qsizetype length(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

bool isWhole(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

QString cut(const QString &text, qsizetype characters)
{
    qsizetype i = 0;
    for (qsizetype n = 0; i < text.size() && n < characters; ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return text.left(i);
}

} // namespace PasswordText

/*
 * Counts and cuts text by code points and by grapheme clusters, and normalizes it to NFC or NFKC
 * with QString::normalized. QString holds UTF-16, so characters() and isWhole() walk the code
 * units and pair a high surrogate with the low one after it. cut() and cutGraphemes() let
 * QTextBoundaryFinder find where clusters end, and they keep only whole clusters.
 */
#include "db/TextCount.h"

#include <QTextBoundaryFinder>

namespace TextCount {

QString composed(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString standard(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

bool isVariant(char32_t c)
{
    const QString one = QString::fromUcs4(&c, 1);
    // NFKC is applied to the character on its own, so only changes that need no neighbour count.
    return standard(one) != one;
}

qsizetype characters(const QString &text)
{
    qsizetype n = 0;
    // A valid surrogate pair counts once: "a😀" has three UTF-16 units but two characters. A lone
    // surrogate counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // Each boundary after position 0 closes one cluster, and toNextBoundary() returns -1 at the
    // end. An empty text gives 0.
    while (f.toNextBoundary() > 0)
        ++n;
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

QString cut(const QString &text, qsizetype limit)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype counted = 0;
    for (qsizetype next = f.toNextBoundary(); next > 0; next = f.toNextBoundary()) {
        counted += characters(text.mid(end, next - end));
        // The whole cluster is counted before it is kept. With limit 1, a decomposed "é" is one
        // cluster of two code points, so the result is empty.
        if (counted > limit)
            break;
        end = next;
    }
    return text.left(end);
}

QString cutGraphemes(const QString &text, qsizetype limit)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype n = 0; n < limit; ++n) {
        const qsizetype next = f.toNextBoundary();
        if (next <= 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace TextCount

#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

// Reads a printed amount back as an exact count, so that a test compares a printed total
// with a sum it made itself in 128 bits rather than with the formatter's own output.
namespace wide {

struct Pattern
{
    QString text;   // as a layout writes it
    int locale;     // 1033, 2057 or 1057
    QString prefix; // literal text before the digits
    int decimals;
    bool grouped;
    bool parentheses; // negatives in parentheses; otherwise a minus before everything
};

inline QList<Pattern> layoutPatterns()
{
    return {{"#,##0.00;(#,##0.00)", 1033, "", 2, true, true},
            {"#,##0;(#,##0)", 1033, "", 0, true, true},
            {"#,##0;(#,##0)", 2057, "", 0, true, true},
            {"#.##0;(#.##0)", 1057, "", 0, true, true},
            {"0,00;(0,00)", 1057, "", 2, false, true},
            {"0,00", 1057, "", 2, false, false},
            {"\"Rp\"#.##0,00;(\"Rp\"#.##0,00)", 1057, "Rp", 2, true, true},
            {"\"USD\"#.##0,00;(\"USD\"#.##0,00)", 1057, "USD", 2, true, true}};
}

// The count of 1/10000 rounded half away from zero to the pattern's decimals, in those decimals.
inline __int128 rounded(__int128 count, const Pattern &p)
{
    __int128 unit = 1;
    for (int i = p.decimals; i < 4; ++i)
        unit *= 10;
    const bool negative = count < 0;
    const __int128 magnitude = negative ? -count : count;
    const __int128 q = (magnitude + unit / 2) / unit;
    return negative ? -q : q;
}

// The printed text as a count in the pattern's decimals; nothing when it is not in the pattern's form.
inline std::optional<__int128> read(const QString &text, const Pattern &p)
{
    const QString group = p.locale == 1057 ? "\\." : ",";
    const QString mark = p.locale == 1057 ? "," : "\\.";
    const QString whole = p.grouped ? QStringLiteral("(0|[1-9]\\d{0,2}(%1\\d{3})*)").arg(group) : "(0|[1-9]\\d*)";
    const QString digits = QRegularExpression::escape(p.prefix) + whole +
                           (p.decimals ? QStringLiteral("%1\\d{%2}").arg(mark).arg(p.decimals) : QString());
    const QString negative = p.parentheses ? "\\(" + digits + "\\)" : "-" + digits;
    const QRegularExpression form("^(" + digits + "|" + negative + ")$");
    if (!form.match(text).hasMatch())
        return std::nullopt;
    __int128 v = 0;
    for (QChar c : text)
        if (c.isDigit())
            v = v * 10 + c.digitValue();
    const bool minus = text.startsWith('(') || text.startsWith('-');
    if (minus && v == 0)
        return std::nullopt; // a zero carries no sign
    return minus ? -v : v;
}

// Decimal text of a count, for messages.
inline QString toText(__int128 v)
{
    const bool minus = v < 0;
    QString s;
    do {
        const int d = int(v % 10);
        s.prepend(QChar('0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    return minus ? '-' + s : s;
}

} // namespace wide

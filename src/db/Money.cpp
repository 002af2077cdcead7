/*
 * Exact decimal work on Money counts of 1/10000: parsing typed text, multiplying and rounding half
 * away from zero, and formatting through a number pattern. parse and exceedsRange share one parser
 * that also reports whether a refusal was for size. format and toPlainString go through the
 * 128-bit forms, so a total too large for one amount prints with the same code.
 */
#include "db/Money.h"

#include <QStringList>

#include <limits>

namespace {

// Only called with n from 0 to 4 here, giving 1 to 10000.
constexpr qint64 pow10(int n)
{
    qint64 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
template <class Int> Int divRound(Int value, Int divisor)
{
    Int q = value / divisor;
    Int r = value % divisor;
    // For example, value -25 and divisor 10 give q -2 and r -5; twice the magnitude of r reaches
    // 10, so q becomes -3.
    if (r != 0 && Money::magnitude(r) * 2 >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

// Decimal digits of a count that is not negative; QString::number stops at 64 bits.
QString digits(__int128 value)
{
    // Digits are written backwards from the buffer's end; the do-while yields "0" for zero, and 48
    // bytes cover the 39 digits of the largest 128-bit count.
    char buf[48];
    char *p = buf + sizeof buf;
    do {
        *--p = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

struct Section
{
    QString prefix;
    QString suffix;
    int decimals = 0;
    int minInt = 1;
    bool grouping = false;
};

// Text before the first and after the last '0' or '#' outside quotes becomes prefix and suffix,
// with quotes removed. For example, "(#,##0.00)" in English notation gives prefix "(", suffix ")",
// grouping, one minimum integer digit and two decimals.
Section parseSection(const QString &s, QChar groupMark, QChar decimalMark)
{
    Section sec;
    int first = -1, last = -1;
    bool inQuote = false;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == '0' || c == '#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto literal = [](const QString &t) {
        QString out;
        for (QChar c : t)
            if (c != '"')
                out += c;
        return out;
    };
    if (first < 0) {
        sec.prefix = literal(s);
        // With no placeholder, a zero integer part prints no digits at all.
        sec.minInt = 0;
        return sec;
    }
    sec.prefix = literal(s.left(first));
    sec.suffix = literal(s.mid(last + 1));
    const QString body = s.mid(first, last - first + 1);
    const int dot = body.indexOf(decimalMark);
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    sec.grouping = intPart.contains(groupMark);
    sec.minInt = int(intPart.count('0'));
    sec.decimals = int(decPart.count('0') + decPart.count('#'));
    return sec;
}

} // namespace

namespace {

std::optional<Money> parseAmount(const QString &input, QString *error, bool *tooLarge)
{
    auto fail = [error](const QString &why) -> std::optional<Money> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    *tooLarge = false;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return fail(QStringLiteral("Jumlah tidak boleh kosong"));
    int i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++i;
    }
    QString whole, frac;
    bool seenSep = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits count; digits of other scripts are refused.
        if (c.isDigit() && c.unicode() < 128) {
            (seenSep ? frac : whole) += c;
        } else if (c == '.' || c == ',') {
            if (seenSep)
                return fail(QStringLiteral("Jumlah \"%1\" bukan angka yang sah").arg(text));
            seenSep = true;
        } else {
            return fail(QStringLiteral("Jumlah \"%1\" bukan angka yang sah").arg(text));
        }
    }
    if (whole.isEmpty() && frac.isEmpty())
        return fail(QStringLiteral("Jumlah \"%1\" bukan angka yang sah").arg(text));
    // Leading zeros are stripped first so that they do not count toward the fifteen-digit limit.
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove(0, 1);
    if (whole.size() > 15) {
        *tooLarge = true;
        return fail(QStringLiteral("Jumlah \"%1\" terlalu besar").arg(text));
    }
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong();
    QString f = frac;
    bool roundUp = false;
    // Only the fifth decimal decides the rounding: "0.12345" keeps "1234" and adds one, giving raw
    // 1235.
    if (f.size() > 4) {
        roundUp = f[4] >= '5';
        f = f.left(4);
    }
    while (f.size() < 4)
        f += '0';
    const __int128 raw = static_cast<__int128>(units) * Money::Scale + f.toLongLong() + (roundUp ? 1 : 0);
    // Only the magnitude is checked against the positive limit, so a negative amount can never
    // reach the smallest 64-bit count.
    if (raw > std::numeric_limits<qint64>::max()) {
        *tooLarge = true;
        return fail(QStringLiteral("Jumlah \"%1\" terlalu besar").arg(text));
    }
    const qint64 value = static_cast<qint64>(raw);
    return Money::fromRaw(negative ? -value : value);
}

} // namespace

std::optional<Money> Money::parse(const QString &text, QString *error)
{
    bool tooLarge = false;
    return parseAmount(text, error, &tooLarge);
}

bool Money::exceedsRange(const QString &text)
{
    bool tooLarge = false;
    return !parseAmount(text, nullptr, &tooLarge) && tooLarge;
}

std::optional<Money> Money::multiply(Money a, Money b, int decimals, bool truncate)
{
    // Widen to 128 bits: amount × rate easily leaves 64 bits before scaling back.
    const __int128 product = static_cast<__int128>(a.m_raw) * b.m_raw; // scale 10^8
    // The product has scale 10^8. For example, 2.5 (25000) times 1.5 (15000) to two decimals gives
    // 375000000 divided by unit 1000000, which is 375, then stored as 37500, which is 3.75.
    const qint64 unit = pow10(4 - decimals) * Scale;                    // to scale 10^decimals
    __int128 q = product / unit;
    const __int128 r = product % unit;
    if (!truncate && r != 0 && magnitude(r) * 2 >= unit)
        q += product < 0 ? -1 : 1;
    const __int128 raw = q * pow10(4 - decimals);
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return fromRaw(static_cast<qint64>(raw));
}

Money Money::rounded(int decimals) const
{
    const qint64 unit = pow10(4 - decimals);
    // For example, 1.2350 to two decimals: 12350 over 100 rounds from 123.5 to 124, giving raw
    // 12400.
    return fromRaw(divRound(m_raw, unit) * unit);
}

QString Money::format(const QString &pattern, Notation notation) const
{
    return formatWide(m_raw, pattern, notation);
}

QString Money::formatWide(__int128 raw, const QString &pattern, Notation notation)
{
    const QChar groupMark = notation == Notation::English ? ',' : '.';
    const QChar decimalMark = notation == Notation::English ? '.' : ',';
    const QStringList parts = pattern.split(';');
    // A second section after ';' is used only for negative values, and it supplies its own sign,
    // so no minus is added.
    const bool useNegative = raw < 0 && parts.size() > 1;
    const Section sec = parseSection(useNegative ? parts[1] : parts[0], groupMark, decimalMark);

    const __int128 scaled = divRound<__int128>(raw, pow10(4 - sec.decimals));
    const bool minus = scaled < 0 && !useNegative;
    const __int128 shown = magnitude(scaled);
    const qint64 divisor = pow10(sec.decimals);
    QString intDigits = digits(shown / divisor);
    // A "#.00" pattern prints 0.5 as ".50".
    if (intDigits == "0" && sec.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < sec.minInt)
        intDigits.prepend('0');
    if (sec.grouping) {
        // Marks are inserted from the right every three digits, so 1234567 becomes 1,234,567.
        for (int pos = int(intDigits.size()) - 3; pos > 0; pos -= 3)
            intDigits.insert(pos, groupMark);
    }
    QString out = sec.prefix + (minus ? QStringLiteral("-") : QString()) + intDigits;
    if (sec.decimals > 0)
        out += decimalMark + digits(shown % divisor).rightJustified(sec.decimals, '0');
    return out + sec.suffix;
}

QString Money::toPlainString() const
{
    return plainWide(m_raw);
}

QString Money::plainWide(__int128 raw)
{
    // The decimals that are printed have their trailing zeros dropped, so raw 12500 gives "1.25"
    // and raw 10000 gives "1".
    const __int128 a = magnitude(raw);
    QString s = digits(a / Scale);
    if (const __int128 frac = a % Scale; frac != 0) {
        QString f = digits(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s += '.' + f;
    }
    return raw < 0 ? '-' + s : s;
}

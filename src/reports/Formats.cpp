/*
 * Turns report values into text by a format's kind, pattern and locale. Numbers become counts of
 * 1/10000 (whole numbers are multiplied by Money::Scale) and go through Money's wide formatting.
 * Dates go through a small pattern interpreter with its own month names, and column totals take
 * the same paths. value is the entry point for a column value and falls back to the value's own
 * text when it cannot be read as the kind asks. printStamp gives the fixed stamps of print time.
 */
#include "reports/Formats.h"

#include "db/Database.h"
#include "db/Dates.h"

#include <algorithm>
#include <limits>

namespace reports::Formats {

Money::Notation notation(int locale)
{
    // Only the Indonesian locale gets Indonesian notation; every other locale number gets English.
    return locale == Indonesian ? Money::Notation::Indonesian : Money::Notation::English;
}

QChar groupMark(int locale)
{
    return notation(locale) == Money::Notation::Indonesian ? QLatin1Char('.') : QLatin1Char(',');
}

const QStringList &monthNames(int locale)
{
    static const QStringList indonesian{"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                        "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    // Only Indonesian has its own names here; every other locale uses Dates::monthNames.
    return locale == Indonesian ? indonesian : Dates::monthNames();
}

QString number(Money value, const QString &pattern, int locale)
{
    // Widening to __int128 lets both overloads share one path.
    return number(__int128(value.raw()), pattern, locale);
}

QString number(__int128 raw, const QString &pattern, int locale)
{
    // With an empty pattern, the value prints as plain text.
    if (pattern.isEmpty())
        return Money::plainWide(raw);
    const Money::Notation n = notation(locale);
    // The positive form is the text before the first ';', or the whole pattern when there is none.
    const QString positive = pattern.section(';', 0, 0);
    const QString absText = Money::formatWide(Money::magnitude(raw), positive, n);
    // A value that rounds to zero prints as zero, without sign or parentheses.
    const bool nonZero = std::any_of(absText.begin(), absText.end(), [](QChar c) { return c >= '1' && c <= '9'; });
    if (raw >= 0 || !nonZero)
        return absText;
    // With a ';' the signed value goes through the whole pattern, so its negative form decides how
    // the sign shows.
    if (pattern.contains(';'))
        return Money::formatWide(raw, pattern, n);
    // A pattern without a negative form puts the minus sign before its literal text ("-Rp1.000,00").
    return QLatin1Char('-') + absText;
}

QString dateTime(const QDateTime &value, const QString &pattern, int locale)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // The flag is never cleared, so every m after the first hour letter means minutes.
    bool afterHour = false; // "mm" after an hour is minutes, as in the patterns' syntax
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '"') {
            const int end = pattern.indexOf('"', i + 1);
            // A quoted literal is copied without its quotes; an unclosed quote runs to the end of
            // the pattern.
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? int(pattern.size()) : end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // n is the length of a run of the same letter: MMMM prints the full month name, MMM its
        // first three letters, MM two digits and M the bare number.
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
        if (c == 'd') {
            out += n >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == 'M' || (c == 'm' && !afterHour)) {
            if (n >= 4)
                out += monthNames(locale).at(d.month() - 1);
            else if (n == 3)
                out += monthNames(locale).at(d.month() - 1).left(3);
            else
                out += n == 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == 'y') {
            // Three or more y print the full year; fewer print the last two digits, zero-padded.
            out += n >= 3 ? QString::number(d.year()) : two(d.year() % 100);
        } else if (c == 'H' || c == 'h') {
            out += n >= 2 ? two(t.hour()) : QString::number(t.hour());
            afterHour = true;
        } else if (c == 'm' || c == 'n') {
            // n is always minutes, and m is minutes once an hour has appeared.
            out += n >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == 's') {
            out += n >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            // Any other run, such as "/" or ":", is copied as it stands.
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

namespace {

// A column value as a count of 1/10000: money columns hold one, other numbers are whole units.
std::optional<__int128> toCount(const QVariant &v, bool money)
{
    if (money) {
        // For money columns only Sql::toMoney is tried; a value it cannot read gives no count.
        if (const auto m = Sql::toMoney(v))
            return m->raw();
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong whole = v.toLongLong(&ok);
    // A whole number becomes a count: 12 gives 12 * Money::Scale.
    if (ok)
        return __int128(whole) * Money::Scale;
    // Other text is parsed as a money amount, decimals included.
    if (const auto m = Money::parse(v.toString()))
        return m->raw();
    return std::nullopt;
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return Dates::dateTimeFromSql(v);
}

QString general(const QVariant &v, bool money)
{
    // A money column that reads as money prints in Money's plain form; anything else falls through
    // to the ISO date texts or the value's own text.
    if (money) {
        if (const auto m = Sql::toMoney(v))
            return m->toPlainString();
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace

QString value(const QVariant &v, const DataFormat &f, bool money)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (f.kind) {
    case FormatKind::General:
        return general(v, money);
    case FormatKind::Number:
    case FormatKind::Currency:
        if (const auto count = toCount(v, money))
            return number(*count, f.pattern, f.locale);
        // This fallback covers Number and Currency; Date and Time fall back the same way when no
        // valid date can be read.
        return v.toString(); // not a number: printed as it comes
    case FormatKind::Date:
    case FormatKind::Time: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? dateTime(dt, f.pattern, f.locale) : v.toString();
    }
    }
    return v.toString();
}

QString total(__int128 sum, const DataFormat &f, bool money)
{
    switch (f.kind) {
    case FormatKind::Number:
    case FormatKind::Currency:
        // Sums of non-money columns are whole units, so they are scaled to counts before
        // formatting.
        return number(money ? sum : sum * Money::Scale, f.pattern, f.locale);
    case FormatKind::General:
        return money ? Money::plainWide(sum) : Money::plainWide(sum * Money::Scale);
    case FormatKind::Date:
    case FormatKind::Time:
        break;
    }
    // A sum under a date format reads as any value of its column would, where one can hold it.
    if (sum < std::numeric_limits<qint64>::min() || sum > std::numeric_limits<qint64>::max())
        return Money::plainWide(money ? sum : sum * Money::Scale);
    return value(QVariant(qlonglong(sum)), f, money);
}

QString printStamp(QChar code, const QDateTime &at)
{
    // Only the codes d, D, t and T give a stamp, always with English month names; any other code
    // gives an empty text.
    switch (code.unicode()) {
    case 'd':
        return dateTime(at, QStringLiteral("dd/MM/yyyy"), EnglishUK);
    case 'D':
        return dateTime(at, QStringLiteral("d MMMM yyyy"), EnglishUK);
    case 't':
        return dateTime(at, QStringLiteral("HH:mm"), EnglishUK);
    case 'T':
        return dateTime(at, QStringLiteral("HH:mm:ss"), EnglishUK);
    default:
        return QString();
    }
}

} // namespace reports::Formats

#include "db/MoneyRange.h"

#include <limits>

namespace MoneyRange {

namespace {

// Large enough that a total's low parts stay far inside 64 bits for any real run;
// sums are cast back to integers, as PostgreSQL widens a sum of BIGINT to NUMERIC.
const QString B = QString::number(PartScale);

} // namespace

bool holds(__int128 value)
{
    return value <= std::numeric_limits<qint64>::max() && value >= std::numeric_limits<qint64>::min();
}

QString high(const QString &amount)
{
    return QStringLiteral("(COALESCE(%1, 0) / %2)").arg(amount, B);
}

QString low(const QString &amount)
{
    return QStringLiteral("(COALESCE(%1, 0) % %2)").arg(amount, B);
}

QString sumHigh(const QString &amount)
{
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(high(amount));
}

QString sumLow(const QString &amount)
{
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(low(amount));
}

QString totalHigh(const QString &amount)
{
    return QStringLiteral("(CAST(SUM(%1) AS BIGINT) + CAST(SUM(%2) AS BIGINT) / %3)")
        .arg(high(amount), low(amount), B);
}

QString totalLow(const QString &amount)
{
    return QStringLiteral("(CAST(SUM(%1) AS BIGINT) % %2)").arg(low(amount), B);
}

// The value is first brought to a high part and a low part below 10^9; only near the
// bounds (where the high part is within 2 of theirs) is the exact difference computed,
// and then it is small.
QString beyond(const QString &high, const QString &low)
{
    const QString h = QStringLiteral("(%1 + (%2) / %3)").arg(high, low, B);
    const QString l = QStringLiteral("((%1) % %2)").arg(low, B);
    const QString over = QStringLiteral("(%1 - 9223372036)").arg(h);
    const QString under = QStringLiteral("(%1 + 9223372036)").arg(h);
    return QStringLiteral("(CASE WHEN %1 > 2 THEN 1 WHEN %1 >= -2 AND %1 * %3 + %4 - 854775807 > 0 THEN 1 "
                          "WHEN %2 < -2 THEN 1 WHEN %2 <= 2 AND %2 * %3 + %4 + 854775808 < 0 THEN 1 ELSE 0 END)")
        .arg(over, under, B, l);
}

// With the low part below 10^9 and of the value's sign, high * 10^9 lies between 0 and the
// value, so inside the range; a low part of the other sign lends one 10^9 to the high part.
QString value(const QString &high, const QString &low)
{
    const QString h = QStringLiteral("(%1 + (%2) / %3)").arg(high, low, B);
    const QString l = QStringLiteral("((%1) % %2)").arg(low, B);
    return QStringLiteral("(CASE WHEN %1 > 0 AND %2 < 0 THEN (%1 - 1) * %3 + (%2 + %3) "
                          "WHEN %1 < 0 AND %2 > 0 THEN (%1 + 1) * %3 + (%2 - %3) ELSE %1 * %3 + %2 END)")
        .arg(h, l, B);
}

} // namespace MoneyRange

#pragma once

#include <QString>
#include <QtGlobal>

// Money columns hold 64-bit counts of 1/10000. A sum of such counts can leave that
// range, where SQLite's SUM() fails half-way and PostgreSQL's widens to NUMERIC. Every
// check of the range is made here, exactly: in SQL each amount is split at 10^9 into a
// high and a low part whose sums cannot overflow for any real run.
namespace MoneyRange {

// Whether an exact integer fits a money column.
bool holds(__int128 value);

// Where high() and low() split an amount, and the exact total their sums stand for.
constexpr qint64 PartScale = 1000000000;
constexpr __int128 join(qint64 high, qint64 low) { return __int128(high) * PartScale + low; }

// SQL: the high and the low part of one amount (NULL counts as 0). Their sums over
// any set of amounts are the high and low parts of the set's total.
QString high(const QString &amount);
QString low(const QString &amount);

// SQL: the sums over a group of high() and low() of an amount, as whole numbers: the parts
// of the group's total, of either sign, for beyond() and value().
QString sumHigh(const QString &amount);
QString sumLow(const QString &amount);

// SQL: a group's total of an amount that is never negative, as a whole number of 10^9
// and a remainder below 10^9; two totals are equal when both parts are.
QString totalHigh(const QString &amount);
QString totalLow(const QString &amount);

// SQL, 1 or 0: whether high * 10^9 + low lies beyond the 64-bit range, for parts of
// either sign such as sums of the parts above.
QString beyond(const QString &high, const QString &low);

// SQL: high * 10^9 + low, exactly, for parts of either sign whose value beyond() found
// inside the range: no step on the way leaves it, as `a - b + c` may.
QString value(const QString &high, const QString &low);

} // namespace MoneyRange

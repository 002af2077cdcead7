#pragma once

#include "db/Money.h"
#include "reports/Layout.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Printed values in the notation of each pattern's own locale, so that output
// does not depend on the machine's regional settings.
namespace reports::Formats {

enum Locale { EnglishUS = 1033, EnglishUK = 2057, Indonesian = 1057 };

Money::Notation notation(int locale);
// The mark between a number's groups of three digits in the locale's notation.
QChar groupMark(int locale);
const QStringList &monthNames(int locale);

// A number pattern such as "#,##0;(#,##0)" or "\"Rp\"#.##0,00".
QString number(Money value, const QString &pattern, int locale);
// The same for an exact count of 1/10000 that may lie beyond the range of one amount.
QString number(__int128 raw, const QString &pattern, int locale);
// A date or time pattern such as "d MMMM yyyy", "dd-MM-yy" or "H.mm.ss".
QString dateTime(const QDateTime &value, const QString &pattern, int locale);
// A column value under a field's format; NULL prints nothing. A money column
// holds its raw count; other numbers are whole units.
QString value(const QVariant &v, const DataFormat &format, bool money);
// A sum of a column under its field's format, exact wherever it lies: a count of
// 1/10000 for money, whole units for other numbers.
QString total(__int128 sum, const DataFormat &format, bool money);

// The codes of a label: %d %D %t %T (date and time of printing).
QString printStamp(QChar code, const QDateTime &at);

} // namespace reports::Formats

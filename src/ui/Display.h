#pragma once

#include "db/Money.h"

#include <QLocale>
#include <QString>

// Screens show numbers and dates in one locale, English (United States).
namespace ui {

const QLocale &displayLocale();

// Two decimals, grouping, negatives in parentheses: 1,234.50 and (1,234.50).
QString money(Money m);
constexpr const char *MoneyPattern = "#,##0.00;(#,##0.00)";

} // namespace ui

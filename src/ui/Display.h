#pragma once

#include "db/Money.h"

#include <QList>
#include <QLocale>
#include <QString>

class QFont;
class QLabel;
class QLineEdit;
class QTableView;

// Screens show numbers and dates in one locale, English (United States).
namespace ui {

const QLocale &displayLocale();

// Two decimals, grouping, negatives in parentheses: 1,234.50 and (1,234.50).
QString money(Money m);
constexpr const char *MoneyPattern = "#,##0.00;(#,##0.00)";

// What stands for a stored amount that is not an exact count: no number it could be read as.
QString inexactAmount();

// An amount is always shown whole: a cut amount reads as another number. These keep
// the controls that show money wide enough for the widest amount there can be.

// The widest text money() can give: the smallest amount, in parentheses.
QString widestMoney();
// Width of a totals label that shows any amount whole in its own font.
int moneyLabelWidth(const QLabel *label);
// Fixes the label to that width.
void fitMoney(QLabel *label);
// Width of a grid column whose cells show any amount whole in the grid's font.
int moneyColumnWidth(const QTableView *grid);
// Amount columns hold any amount whole; the stretch column (the names) takes what is
// left and elides when the window is narrow.
void fitMoneyColumns(QTableView *grid, const QList<int> &amountColumns, int stretchColumn);
// Keeps a line edit wide enough to show its widest text whole in its own font.
void fitText(QLineEdit *box, const QString &widest);

} // namespace ui

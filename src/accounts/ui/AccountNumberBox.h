#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// A box that holds an account number, typed or put in by the program (the picker, a stored row).
// Every such box takes a number as long as the chart's may be, counted in characters and never
// cut, so a long number is never taken for the shorter one that starts it.
namespace AccountNumberBox {

// The length of the chart's account-number column; the import refuses a longer number.
constexpr int MaxLength = 50;

// Lets the box take an account number up to MaxLength characters, and show one that long whole.
void limit(QLineEdit *box);

// The number the box names: the one the program put in while the box shows it unchanged,
// otherwise what was typed, trimmed.
QString number(const QLineEdit *box);

// Ties the label beside the box, where the picker puts the chosen account's name, to the box: a
// number typed over the picked one puts back what the label said when tied, so no name stands
// beside a number it is not the name of.
void showsPickedName(QLineEdit *box, QLabel *name);

// Whether the chart holds the box's number. When it does not, a critical box says so naming
// the number, and the focus goes back to the box. Throws DbError when the chart cannot be read.
bool inChart(QWidget *window, QLineEdit *box);

} // namespace AccountNumberBox

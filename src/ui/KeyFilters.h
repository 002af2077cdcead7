#pragma once

#include <QChar>
#include <functional>

class QWidget;

namespace ui {

// Lets through only the typed characters the rule accepts; keys that type no
// character (arrows, Delete), Enter, Escape and Tab always pass. Backspace
// counts as the character '\b'. Text pasted or dropped into a line edit (or an
// editable combo box) keeps only the characters the rule accepts.
void filterTypedChars(QWidget *field, std::function<bool(QChar)> accept);

// Digits 0-9 and Backspace only.
void digitsOnly(QWidget *field);

// Nothing typed gets through: the value comes from the drop-down list.
void listOnly(QWidget *field);

} // namespace ui

#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// Enter moves to the next field, as a Tab would. In a window with a default
// button, Enter in any field presses that button instead (or the button that
// has the focus), and the field never sees the key. Call once the window's
// controls exist.
void installEnterKeys(QWidget *window, QAbstractButton *defaultButton = nullptr);

// Escape presses this button (a window's cancel button).
void setCancelButton(QWidget *window, QAbstractButton *cancelButton);

// True while keys go to an open popup: a drop-down list, a date picker's calendar,
// a completer's list. Enter and Escape there belong to the popup (Enter takes the
// entry and closes the list, nothing more); a window's own key rules must let them
// through.
bool inPopup(const QWidget *w);

} // namespace ui

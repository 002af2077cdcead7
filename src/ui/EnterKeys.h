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

} // namespace ui

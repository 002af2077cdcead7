/*
 * Installs one key filter per window that routes Enter and Escape. Escape clicks the registered
 * cancel button. Enter clicks the focused push-like button, otherwise the window's default button,
 * otherwise it is resent to the field as a Tab. The filter is a direct child of the window and is
 * found again by its object name, so repeated installEnterKeys calls reuse it and setCancelButton
 * can reach it. Keys held with Control or Alt, and every key while a popup is active, pass through
 * untouched.
 */
#include "ui/EnterKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

class EnterFilter : public QObject
{
public:
    EnterFilter(QWidget *window, QAbstractButton *def) : QObject(window), m_default(def)
    {
        setObjectName(QStringLiteral("tirasolEnterKeys"));
    }
    // Held as a QPointer, so a deleted button reads as null and Escape then passes through like
    // any other key.
    QPointer<QAbstractButton> cancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Shortcut combinations and keys meant for an open popup are left to normal handling.
        if (!w || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || inPopup(w))
            return false;
        if (key->key() == Qt::Key_Escape && cancel) {
            if (cancel->isEnabled())
                cancel->click();
            // Escape is swallowed even when the cancel button is disabled, so the watched widget
            // never receives it.
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Option buttons and check boxes are fields here: Enter moves on or presses the default.
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (button && !qobject_cast<QRadioButton *>(w) && !qobject_cast<QCheckBox *>(w)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (m_default) {
            // A hidden or disabled default button still swallows Enter, without clicking anything.
            if (m_default->isEnabled() && !m_default->isHidden())
                m_default->click();
            return true;
        }
        // As a Tab keystroke would.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent synchronously to the same widget, passing this filter again, which lets Tab
        // through; what Tab then does is up to that widget.
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }

private:
    QPointer<QAbstractButton> m_default;
};

EnterFilter *filterOf(QWidget *window)
{
    // If some other direct child carries the same name, the cast gives null and installEnterKeys
    // creates a fresh filter.
    return dynamic_cast<EnterFilter *>(
        window->findChild<QObject *>(QStringLiteral("tirasolEnterKeys"), Qt::FindDirectChildrenOnly));
}

} // namespace

bool inPopup(const QWidget *w)
{
    // Any open popup in the application counts, whatever w is.
    if (QApplication::activePopupWidget())
        return true;
    // A list whose container was made with its combo box carries the window's filters too.
    return w && w->window()->windowType() == Qt::Popup;
}

void installEnterKeys(QWidget *window, QAbstractButton *defaultButton)
{
    EnterFilter *filter = filterOf(window);
    if (!filter)
        filter = new EnterFilter(window, defaultButton);
    window->installEventFilter(filter);
    // Only widgets that exist now get the filter; widgets added later see no Enter handling.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (auto *push = qobject_cast<QPushButton *>(child)) {
            // With autoDefault off, focusing a push button no longer makes it the dialog's
            // default, so the filter alone decides what Enter presses.
            push->setAutoDefault(false);
            push->setDefault(push == defaultButton);
        }
        child->installEventFilter(filter);
    }
}

void setCancelButton(QWidget *window, QAbstractButton *cancelButton)
{
    EnterFilter *filter = filterOf(window);
    if (!filter) {
        // Installs with no default button, so Escape works even in a window that never called
        // installEnterKeys.
        installEnterKeys(window);
        filter = filterOf(window);
    }
    filter->cancel = cancelButton;
}

} // namespace ui

#include "security/ui/LockedWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <algorithm>

namespace {

int depth(const QWidget *w)
{
    int n = 0;
    for (; w->parentWidget(); w = w->parentWidget())
        ++n;
    return n;
}

// A plain sheet over the whole inside of a window, kept above its contents and
// to its size.
class Cover : public QWidget
{
public:
    explicit Cover(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("lockCover"));
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        raise();
        show();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            // A child made meanwhile stays under the sheet.
            if (event->type() == QEvent::ChildAdded)
                raise();
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

LockedWindows::LockedWindows(const QWidgetList &windows, const QWidget *lock)
{
    // Every state is read before any is changed: disabling one window disables
    // its child windows too, which must not be taken for their own state.
    for (QWidget *w : windows) {
        if (w == lock || !w->isVisible())
            continue;
        // An open drop-down or menu just closes.
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) {
            w->hide();
            continue;
        }
        const bool keepShown = qobject_cast<QDialog *>(w) && w->isModal();
        m_windows << Kept{w, w->geometry(), !keepShown, w->testAttribute(Qt::WA_ForceDisabled), w->focusWidget(), {}};
        m_area |= w->frameGeometry();
    }
    for (Kept &k : m_windows) {
        QWidget *w = k.window;
        for (QAction *a : w->findChildren<QAction *>()) {
            if (a->isEnabled()) {
                a->setEnabled(false);
                m_actions << a;
            }
        }
        w->setEnabled(false);
        k.cover = new Cover(w);
        if (k.hidden)
            w->hide();
    }
}

void LockedWindows::restore()
{
    // Until now a program that ends from the lock leaves everything covered.
    for (Kept &k : m_windows)
        delete k.cover.data();
    for (const Kept &k : m_windows) {
        if (!k.window)
            continue;
        k.window->setGeometry(k.geometry);
        if (k.hidden)
            k.window->show();
    }
    // First every window enabled, then those disabled by themselves disabled
    // again: Qt passes that on to their children, windows included, so each ends
    // as it was, whichever order the list had.
    for (const Kept &k : m_windows)
        if (k.window)
            k.window->setEnabled(true);
    for (const Kept &k : m_windows)
        if (k.window && k.ownDisabled)
            k.window->setEnabled(false);
    for (const Kept &k : m_windows)
        if (k.window && k.focus)
            k.focus->setFocus();
    for (const QPointer<QAction> &a : m_actions)
        if (a)
            a->setEnabled(true);
    // The dialogs that stayed come back above the windows shown again, the innermost last.
    QList<QWidget *> covered;
    for (const Kept &k : m_windows)
        if (k.window && !k.hidden)
            covered << k.window;
    std::stable_sort(covered.begin(), covered.end(),
                     [](const QWidget *a, const QWidget *b) { return depth(a) < depth(b); });
    for (QWidget *w : covered)
        w->raise();
}

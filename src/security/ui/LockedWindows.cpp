#include "security/ui/LockedWindows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>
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

// The windows under the lock, for the accessibility factory (a plain function).
// A program that ends from the lock leaves them there.
QList<QPointer<QWidget>> &sealedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool sealed(const QWidget *w)
{
    const auto &windows = sealedWindows();
    for (; w; w = w->parentWidget())
        if (std::any_of(windows.begin(), windows.end(), [w](const QPointer<QWidget> &s) { return s == w; }))
            return true;
    return false;
}

// What an accessibility client (a screen reader, a tool driving the desktop)
// finds of a covered widget: nothing to read, nothing below it, nothing it can
// type into or press.
class Sealed : public QAccessibleInterface
{
public:
    explicit Sealed(QWidget *widget) : m_widget(widget) {}

    bool isValid() const override { return m_widget; }
    QObject *object() const override { return m_widget; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        QObject *up = m_widget && m_widget->parentWidget() ? static_cast<QObject *>(m_widget->parentWidget()) : qApp;
        return QAccessible::queryAccessibleInterface(up);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.disabled = true;
        s.invisible = true;
        return s;
    }

private:
    QPointer<QWidget> m_widget;
};

QAccessibleInterface *sealedInterface(const QString &, QObject *object)
{
    QWidget *w = object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
    return w && sealed(w) ? new Sealed(w) : nullptr;
}

// Drops what accessibility made of a window and everything in it (a client may
// hold on to it), so that the next look makes it anew, sealed or not.
void dropInterfaces(QWidget *window)
{
    QObjectList objects{window};
    for (QObject *o : window->findChildren<QObject *>())
        objects << o;
    for (QObject *o : std::as_const(objects))
        if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

void seal(const QWidgetList &windows)
{
    static const bool installed = (QAccessible::installFactory(sealedInterface), true);
    Q_UNUSED(installed);
    sealedWindows().clear();
    for (QWidget *w : windows)
        sealedWindows() << w;
    for (QWidget *w : windows)
        dropInterfaces(w);
}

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
    QWidgetList covered;
    for (const Kept &k : std::as_const(m_windows))
        covered << k.window;
    // What is typed in a covered window is neither read nor changed through accessibility either.
    seal(covered);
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
    sealedWindows().clear();
    for (const Kept &k : m_windows)
        if (k.window)
            dropInterfaces(k.window);
    for (const Kept &k : m_windows) {
        if (!k.window)
            continue;
        k.window->setGeometry(k.geometry);
        // A window the window manager had placed has no position of the program's,
        // and one shown again would be placed anew: where it stood is made the
        // program's own, as the inside of the frame, as it was read.
        if (QWindow *handle = k.window->windowHandle())
            handle->setGeometry(k.geometry);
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

#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAction;

// The program's windows while the idle lock is on. Each is disabled (so no
// accessible press or shortcut reaches it) and painted over inside itself, so
// that neither a window manager that raises it nor one that moves the lock shows
// anything of the books; an accessibility client finds nothing in it to read or
// change either. A window is hidden too, unless it is a modal dialog:
// hiding one would end the loop its opener waits in, so it stays under the lock.
// Unlocking gives every window back exactly the state it had, where it stood,
// whatever the order of the list and however the windows are parented.
class LockedWindows
{
public:
    LockedWindows(const QWidgetList &windows, const QWidget *lock);
    LockedWindows(const LockedWindows &) = delete;
    LockedWindows &operator=(const LockedWindows &) = delete;

    // Where the program's windows were: what the lock covers.
    QRect area() const { return m_area; }

    void restore();

private:
    struct Kept
    {
        QPointer<QWidget> window;
        QRect geometry;
        bool hidden;
        bool ownDisabled; // disabled by itself, not only through a disabled parent
        QPointer<QWidget> focus;
        QPointer<QWidget> cover;
    };
    QList<Kept> m_windows;
    QList<QPointer<QAction>> m_actions;
    QRect m_area;
};

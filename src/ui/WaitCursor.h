#pragma once

#include <QGuiApplication>

namespace ui {

// The hourglass for as long as a run lasts, whichever way it ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Whether a run is under way (every long run shows the hourglass): what must
    // not interrupt one, such as the idle lock, waits until it is over.
    static bool active() { return QGuiApplication::overrideCursor() != nullptr; }
};

} // namespace ui

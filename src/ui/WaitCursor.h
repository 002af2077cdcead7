#pragma once

#include <QGuiApplication>

namespace ui {

// The hourglass for as long as a run lasts, whichever way it ends.
class WaitCursor
{
public:
    WaitCursor()
    {
        ++s_live;
        if (s_paused == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        --s_live;
        if (s_paused == 0)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Whether a run is under way (every long run shows the hourglass): what must
    // not interrupt one, such as the idle lock, waits until it is over.
    static bool active() { return s_live > 0 && s_paused == 0; }

    // While a window waits for the user (a message box), no run is under way:
    // the hourglass goes for that time and comes back after it.
    class Pause
    {
    public:
        Pause()
        {
            if (s_paused++ == 0)
                for (int i = 0; i < s_live; ++i)
                    QGuiApplication::restoreOverrideCursor();
        }
        ~Pause()
        {
            if (--s_paused == 0)
                for (int i = 0; i < s_live; ++i)
                    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;
    };

private:
    static inline int s_live = 0;
    static inline int s_paused = 0;
};

} // namespace ui

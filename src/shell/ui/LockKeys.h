#pragma once

#include <QObject>

#include <memory>

class QLabel;

// The Caps Lock and Num Lock states, where the window system can tell them.
class LockKeys : public QObject
{
    Q_OBJECT
public:
    struct State
    {
        bool caps = false;
        bool num = false;
        bool operator==(const State &) const = default;
    };

    // A reader for the display the program runs on, or null where none can be
    // read (no X11 display: offscreen, Wayland, or built without the keyboard extension).
    static std::unique_ptr<LockKeys> forDisplay();

    // Keeps two status panels showing their key: the caption stays, greyed while
    // the key is off. Without a reader the captions stay as they are.
    static void follow(QLabel *caps, QLabel *num);

    virtual State state() const = 0;

Q_SIGNALS:
    void changed(LockKeys::State state);
};

#pragma once

#include "shell/ui/LockKeys.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <cstdint>

struct xcb_connection_t;

// Reads the "Caps Lock" and "Num Lock" indicators through the X keyboard
// extension on the connection of the xcb platform.
class LockKeysX11 : public LockKeys, private QAbstractNativeEventFilter
{
public:
    // Null unless the program runs on the xcb platform and the server has the extension.
    static std::unique_ptr<LockKeys> create();
    ~LockKeysX11() override;

    State state() const override { return m_state; }

private:
    LockKeysX11(xcb_connection_t *c, uint8_t firstEvent, uint32_t capsAtom, uint32_t numAtom);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void refresh();

    xcb_connection_t *m_connection;
    uint8_t m_firstEvent;
    uint32_t m_caps;
    uint32_t m_num;
    State m_state;
    QTimer m_poll;
    bool m_refreshQueued = false;
};

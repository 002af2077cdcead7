/*
 * Tracks the Caps Lock and Num Lock indicators over the X keyboard extension. create checks the
 * platform connection, the extension and both indicator atoms, and subscribes to indicator-state
 * events before it builds the object. Keyboard-extension events and a one-second poll both end in
 * refresh, which queries both indicators and emits changed only when the pair differs from the
 * stored one.
 */
#include "shell/x11/LockKeysX11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
// The C header names a field after a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace {

// How often the states are read again besides the keyboard events: a light
// guard for a change whose event was missed.
constexpr int PollMs = 1000;

// Owns one xcb reply and frees it when the scope ends, on every return path; a null reply is
// allowed and tests false.
template <typename Reply> struct Freed
{
    Reply *reply;
    ~Freed() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Interns the atom with only_if_exists 0, so the server creates the atom when it is absent;
// XCB_ATOM_NONE comes back only when no reply arrives.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Freed<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_connection_t *platformConnection()
{
    // Off the xcb platform there is no QX11Application interface, so this returns null and create
    // gives up.
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

} // namespace

std::unique_ptr<LockKeys> LockKeysX11::create()
{
    xcb_connection_t *c = platformConnection();
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!ext || !ext->present)
        return nullptr;
    Freed<xcb_xkb_use_extension_reply_t> use{xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr)};
    if (!use || !use->supported)
        return nullptr;
    const xcb_atom_t caps = atom(c, "Caps Lock");
    const xcb_atom_t num = atom(c, "Num Lock");
    if (caps == XCB_ATOM_NONE || num == XCB_ATOM_NONE)
        return nullptr;
    // Only the indicator events are touched: the platform's own choice of keyboard events stays.
    xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0, 0, nullptr);
    // The subscription expects no reply, so it is flushed to go out now rather than with the next
    // request.
    xcb_flush(c);
    return std::unique_ptr<LockKeys>(new LockKeysX11(c, ext->first_event, caps, num));
}

LockKeysX11::LockKeysX11(xcb_connection_t *c, uint8_t firstEvent, uint32_t capsAtom, uint32_t numAtom)
    : m_connection(c), m_firstEvent(firstEvent), m_caps(capsAtom), m_num(numAtom)
{
    refresh();
    // refresh has already run, before anything could connect to changed, so callers read state()
    // for the starting value.
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(&m_poll, &QTimer::timeout, this, &LockKeysX11::refresh);
    m_poll.start(PollMs);
}

LockKeysX11::~LockKeysX11()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool LockKeysX11::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // While a refresh is queued, further events add nothing: a burst of keyboard events yields a
    // single pass of queries.
    if (eventType != "xcb_generic_event_t" || m_refreshQueued)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Every keyboard-extension event may follow a lock key; the states are read
    // once the event is handled, not inside the platform's dispatch.
    if ((event->response_type & 0x7f) == m_firstEvent) {
        m_refreshQueued = true;
        QMetaObject::invokeMethod(this, &LockKeysX11::refresh, Qt::QueuedConnection);
    }
    return false;
}

void LockKeysX11::refresh()
{
    m_refreshQueued = false;
    if (xcb_connection_has_error(m_connection))
        return;
    const auto ask = [this](xcb_atom_t indicator) {
        return xcb_xkb_get_named_indicator(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                           XCB_XKB_ID_DFLT_XI_ID, indicator);
    };
    // Both requests are sent before either reply is awaited, so the two queries cost one round
    // trip.
    const auto capsCookie = ask(m_caps);
    const auto numCookie = ask(m_num);
    const auto on = [this](xcb_xkb_get_named_indicator_cookie_t cookie) {
        Freed<xcb_xkb_get_named_indicator_reply_t> r{xcb_xkb_get_named_indicator_reply(m_connection, cookie, nullptr)};
        // A missing reply, or an indicator the keyboard does not have, reads as off.
        return r && r->found && r->on;
    };
    State now;
    now.caps = on(capsCookie);
    now.num = on(numCookie);
    if (now == m_state)
        return;
    m_state = now;
    Q_EMIT changed(m_state);
}

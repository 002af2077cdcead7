/*
 * Chooses a lock-key reader for the display, if any, and keeps two status labels enabled only
 * while their key is on.
 */
#include "shell/ui/LockKeys.h"

#ifdef TIRASOL_LOCKKEYS_X11
#include "shell/x11/LockKeysX11.h"
#endif

#include <QLabel>

std::unique_ptr<LockKeys> LockKeys::forDisplay()
{
#ifdef TIRASOL_LOCKKEYS_X11
    return LockKeysX11::create();
#else
    return nullptr;
#endif
}

void LockKeys::follow(QLabel *caps, QLabel *num)
{
    std::unique_ptr<LockKeys> keys = forDisplay();
    if (!keys)
        return;
    const auto show = [caps, num](LockKeys::State s) {
        caps->setEnabled(s.caps);
        num->setEnabled(s.num);
    };
    show(keys->state());
    connect(keys.get(), &LockKeys::changed, caps, show);
    // Parented to the caps label, so the reader lives as long as that label.
    keys.release()->setParent(caps);
}

#include "gui/main/KeyLocks.h"

#include <QGuiApplication>

// Xlib defines macros that clash with Qt names: include it last.
#include <X11/XKBlib.h>

KeyLockState readKeyLocks()
{
    KeyLockState state;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return state;
    static const Atom capsAtom = XInternAtom(display, "Caps Lock", False);
    static const Atom numAtom = XInternAtom(display, "Num Lock", False);
    int on = 0;
    if (XkbGetNamedIndicator(display, capsAtom, nullptr, &on, nullptr, nullptr))
        state.caps = on != 0;
    on = 0;
    if (XkbGetNamedIndicator(display, numAtom, nullptr, &on, nullptr, nullptr))
        state.num = on != 0;
    return state;
}

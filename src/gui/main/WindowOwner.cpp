#include "gui/main/WindowOwner.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib defines macros that clash with Qt names: include it last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool SetNativeOwner(QWidget *owned, QWidget *owner)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    XSetTransientForHint(display, Window(owned->winId()), Window(owner->winId()));
    XFlush(display);
    return true;
}

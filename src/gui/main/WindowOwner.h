#pragma once

class QWidget;

// Names `owner` as the owner (WM_TRANSIENT_FOR) of the mapped window `owned`,
// which the window manager then keeps above it. Qt names the owner only when
// it maps a window. False when not on X11: the caller maps the window anew.
bool SetNativeOwner(QWidget *owned, QWidget *owner);

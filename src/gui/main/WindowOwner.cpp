#include "gui/main/WindowOwner.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

OwnerKeeper::OwnerKeeper(QWidget *owner, QWidget *owned) : QObject(owner), m_owner(owner), m_owned(owned)
{
    owner->installEventFilter(this);
}

void OwnerKeeper::keepAbove()
{
    // The window manager keeps an owned window above an owner it manages: wait
    // until the owner is on screen (managed) before naming it.
    m_pending = true;
    if (QWindow *handle = m_owner->windowHandle(); handle && handle->isExposed())
        nameOwner();
}

bool OwnerKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::WinIdChange && m_owner->internalWinId()) {
        if (QWindow *handle = m_owner->windowHandle())
            handle->installEventFilter(this);
        if (m_nativeWindow && m_nativeWindow != m_owner->internalWinId())
            keepAbove();
        m_nativeWindow = m_owner->internalWinId();
    } else if (watched == m_owner->windowHandle() && event->type() == QEvent::Expose && m_pending
               && m_owner->windowHandle()->isExposed()) {
        nameOwner();
    }
    return false;
}

void OwnerKeeper::nameOwner()
{
    m_pending = false;
    if (!m_owned || !m_owned->isVisible())
        return;
    // The owned window may have been mapped before the owner had its native
    // window, or the owner may have a new one since.
    if (QWindow *owned = m_owned->windowHandle())
        owned->setTransientParent(m_owner->windowHandle());
    // Unmapping and mapping it again would race with the window manager
    // still managing its first map, which can lose the window.
    if (!SetNativeOwner(m_owned, m_owner)) {
        m_owned->hide();
        // A window manager minimises an owned window with its owner; shown
        // again still minimised, it would take its owner along.
        m_owned->setWindowState(m_owned->windowState() & ~Qt::WindowMinimized);
        m_owned->show();
    }
    m_owned->raise();
}

// Xlib defines macros that clash with Qt names (Expose among them): include it last.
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

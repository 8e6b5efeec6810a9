#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Names `owner` as the owner (WM_TRANSIENT_FOR) of the mapped window `owned`,
// which the window manager then keeps above it. Qt names the owner only when
// it maps a window. False when not on X11: the caller maps the window anew.
bool SetNativeOwner(QWidget *owned, QWidget *owner);

// Keeps an owned tool window above its owner: names the owner once the owner
// is on screen (a window manager stacks an owned window mapped before its
// owner below it), and again whenever Qt gives the owner a new native window
// (the first result window does), which the tool window would not know.
class OwnerKeeper : public QObject
{
    Q_OBJECT

public:
    OwnerKeeper(QWidget *owner, QWidget *owned);

    // Names the owner now if it is on screen, else once it is.
    void keepAbove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nameOwner();

    QWidget *m_owner;
    QPointer<QWidget> m_owned;
    WId m_nativeWindow = 0; // the last native window the owner had
    bool m_pending = false; // the owned window waits to be told its owner
};

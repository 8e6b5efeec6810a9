#pragma once

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Input as a person gives it: through the window system to the window, which
// hands it to whatever has the focus (a completion popup included), rather
// than to a widget picked by the test.
namespace UserInput {

inline QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

inline void type(QWidget *inWindow, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(windowOf(inWindow), c.toLatin1());
}

// Text an input method commits (Japanese, emoji …) into what has the focus.
inline void commit(const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    if (QObject *focus = QGuiApplication::focusObject())
        QCoreApplication::sendEvent(focus, &event);
}

inline void key(QWidget *inWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(windowOf(inWindow), key, modifiers);
}

// A point of `widget` in its window's coordinates.
inline QPoint at(QWidget *widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

inline void click(QWidget *widget, QPoint point = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (point.isNull())
        point = widget->rect().center();
    QTest::mouseClick(windowOf(widget), Qt::LeftButton, modifiers, at(widget, point));
}

// The pointer comes to rest at `point`, through the window as a person's does.
inline void move(QWidget *widget, QPoint point)
{
    QTest::mouseMove(windowOf(widget), at(widget, point));
}

// Press, release, press, release: the second press arrives as a double click.
inline void doubleClick(QWidget *widget, QPoint point = {})
{
    if (point.isNull())
        point = widget->rect().center();
    QTest::mouseDClick(windowOf(widget), Qt::LeftButton, Qt::NoModifier, at(widget, point));
}

// Press at `from`, move through the points, release at the last one.
inline void drag(QWidget *widget, QPoint from, const QList<QPoint> &through)
{
    QWindow *window = windowOf(widget);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(widget, from));
    for (const QPoint &point : through)
        QTest::mouseMove(window, at(widget, point));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(widget, through.isEmpty() ? from : through.last()));
}

} // namespace UserInput

#pragma once

// Tests name controls of every kind.
#include <QtWidgets>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdlib>
#include <cstdio>

// A control of a window by its object name, as the form names it; a test
// that names a control the window does not have stops at once.
template<typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no %s named %s under %s\n", T::staticMetaObject.className(), name,
                     qPrintable(parent->objectName()));
        std::abort();
    }
    return found;
}

// The items of a control array named name_0, name_1 … (menu items, check boxes).
template<typename T>
QList<T *> controls(const QObject *parent, const char *name, int count)
{
    QList<T *> found;
    for (int i = 0; i < count; ++i)
        found.append(child<T>(parent, qPrintable(QString::fromLatin1(name) + u'_' + QString::number(i))));
    return found;
}

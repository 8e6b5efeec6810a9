#pragma once

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

// Where a window whose frame is `frame` (pixels) may go: where it is, or the
// primary screen's top left when it lies wholly off every screen.
QPoint OnScreen(const QRect &frame);

// The application icon: main window, tray, about box.
QIcon ApplicationIcon();

// Opens a document that ships with the program: the current directory first,
// then the installed data folder.
void OpenDocument(const QString &fileName);

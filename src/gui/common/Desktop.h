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

// A data file installed with the program (next to the executable's
// ../share/quorbis in a build tree, else the installed data folder); empty
// when there is none.
QString InstalledDataFile(const QString &fileName);

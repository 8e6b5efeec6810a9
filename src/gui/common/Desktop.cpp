#include "gui/common/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

QPoint OnScreen(const QRect &frame)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(frame))
            return frame.topLeft();
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().topLeft() : frame.topLeft();
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(u":/quorbis/quorbis-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

void OpenDocument(const QString &fileName)
{
    const QStringList folders{QDir::currentPath(),
                              QCoreApplication::applicationDirPath() + u"/../share/quorbis"_s,
                              QStringLiteral(QUORBIS_DATA_DIR)};
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder), fileName);
        if (file.exists()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
            return;
        }
    }
}

QString InstalledDataFile(const QString &fileName)
{
    const QStringList folders{QCoreApplication::applicationDirPath() + u"/../share/quorbis"_s,
                              QStringLiteral(QUORBIS_DATA_DIR)};
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder), fileName);
        if (file.exists())
            return file.absoluteFilePath();
    }
    return {};
}

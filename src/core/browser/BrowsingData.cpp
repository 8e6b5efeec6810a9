#include "core/browser/BrowsingData.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace BrowsingData {

namespace {
QString quorbisFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + u"/Quorbis"_s;
}

QString markerFile()
{
    return quorbisFolder(QStandardPaths::GenericDataLocation) + u"/remove-browsing-data"_s;
}
} // namespace

QString storageFolder()
{
    return quorbisFolder(QStandardPaths::GenericDataLocation) + u"/WebEngine"_s;
}

QString cacheFolder()
{
    return quorbisFolder(QStandardPaths::GenericCacheLocation) + u"/WebEngine"_s;
}

bool removeStored()
{
    QDir(storageFolder()).removeRecursively();
    QDir(cacheFolder()).removeRecursively();
    return !QFileInfo::exists(storageFolder()) && !QFileInfo::exists(cacheFolder());
}

void removeAtNextStart()
{
    QDir().mkpath(QFileInfo(markerFile()).absolutePath());
    QFile marker(markerFile());
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
}

void removeIfAsked()
{
    if (QFileInfo::exists(markerFile()) && removeStored())
        QFile::remove(markerFile());
}

} // namespace BrowsingData

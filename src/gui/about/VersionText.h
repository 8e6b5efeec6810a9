#pragma once

#include <QString>

// "Version " and major.minor.revision in plain decimal.
inline QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

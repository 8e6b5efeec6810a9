#pragma once

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

// Layout figures are twips (1/1440 inch); only widgets speak pixels.
namespace Twips {

inline double perPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

inline int toPixels(double twips)
{
    return int(std::lround(twips / perPixel()));
}

inline double fromPixels(int pixels)
{
    return pixels * perPixel();
}

// A pixel figure as a whole number of twips.
inline qint32 wholeFromPixels(int pixels)
{
    return qint32(std::lround(fromPixels(pixels)));
}

} // namespace Twips

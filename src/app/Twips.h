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

} // namespace Twips

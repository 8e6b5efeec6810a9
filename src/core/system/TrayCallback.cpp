#include "core/system/TrayCallback.h"

#include <cmath>

double TrayCallbackX(int code, double twipsPerPixel)
{
    return double(code) * std::nearbyint(twipsPerPixel);
}

int TrayMessageCode(double x, double twipsPerPixel)
{
    const long long numerator = std::llrint(x);
    const long long denominator = std::llrint(twipsPerPixel);
    if (denominator == 0)
        return 0;
    return int(numerator / denominator);
}

TrayAction DecodeTrayCallback(double x, double twipsPerPixel, bool trayDialogOpen)
{
    if (trayDialogOpen)
        return TrayAction::None;
    switch (TrayMessageCode(x, twipsPerPixel)) {
    case 513: return TrayAction::Restore;
    case 516: return TrayAction::PopupMenu;
    default: return TrayAction::None;
    }
}

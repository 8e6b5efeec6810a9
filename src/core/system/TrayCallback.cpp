#include "core/system/TrayCallback.h"

TrayAction DecodeTrayCallback(int code, bool trayDialogOpen)
{
    if (trayDialogOpen)
        return TrayAction::None;
    switch (code) {
    case TrayLeftButtonDown: return TrayAction::Restore;
    case TrayRightButtonDown: return TrayAction::PopupMenu;
    default: return TrayAction::None;
    }
}

#pragma once

enum class TrayAction { None, Restore, PopupMenu };

// Mouse message codes of the tray icon's events: a left button press and a right button press.
constexpr int TrayLeftButtonDown = 513;
constexpr int TrayRightButtonDown = 516;

// What a tray icon event with mouse message `code` does: 513 restores, 516
// opens the menu, and nothing happens while a dialog opened from the tray is open.
TrayAction DecodeTrayCallback(int code, bool trayDialogOpen);

#pragma once

enum class TrayAction { None, Restore, PopupMenu };

// The X coordinate (twips) that carries mouse message `code`: the code times
// the twips per pixel rounded half to even, so that decoding gives the code back.
double TrayCallbackX(int code, double twipsPerPixel);
// The mouse message code carried by the callback: X (twips) divided by the
// screen's twips per pixel, each rounded half to even, the quotient truncated.
int TrayMessageCode(double x, double twipsPerPixel);
// What the tray icon callback does: 513 restores, 516 opens the menu, and
// nothing happens while a dialog opened from the tray is open.
TrayAction DecodeTrayCallback(double x, double twipsPerPixel, bool trayDialogOpen);

#pragma once

#include <QIcon>

enum class BrowserIconKind { Back, Forward, Stop, Refresh, Home, Search, Browser };

// The seven tool bar icons of a browser window, 24 × 24.
QIcon BrowserIcon(BrowserIconKind kind);

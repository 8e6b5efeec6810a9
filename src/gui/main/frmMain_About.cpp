#include "gui/about/frmAbout.h"
#include "gui/common/MenuOrTrayDialog.h"
#include "gui/main/frmMain.h"

void frmMain::showAboutBox(bool fromTray)
{
    ShowMenuOrTrayDialog<frmAbout>(this, fromTray);
}

#include "about/frmAbout.h"
#include "app/MenuOrTrayDialog.h"
#include "app/frmMain.h"

void frmMain::showAboutBox(bool fromTray)
{
    ShowMenuOrTrayDialog<frmAbout>(this, fromTray);
}

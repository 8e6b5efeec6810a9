#include "app/MenuOrTrayDialog.h"
#include "app/frmMain.h"
#include "settings/frmOptions.h"

void frmMain::showOptionsDialog(bool fromTray)
{
    ShowMenuOrTrayDialog<frmOptions>(this, fromTray);
}

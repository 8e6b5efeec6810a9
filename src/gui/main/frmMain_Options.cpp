#include "gui/common/MenuOrTrayDialog.h"
#include "gui/main/frmMain.h"
#include "gui/options/frmOptions.h"

void frmMain::showOptionsDialog(bool fromTray)
{
    ShowMenuOrTrayDialog<frmOptions>(this, fromTray);
}

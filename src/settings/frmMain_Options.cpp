#include "app/frmMain.h"

void frmMain::showOptionsDialog(bool)
{
}

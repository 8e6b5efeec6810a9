#include "app/frmMain.h"

void frmMain::showAboutBox(bool)
{
}

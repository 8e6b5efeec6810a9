#include "Main.h"

#include "about/frmSplash.h"
#include "app/frmMain.h"
#include "settings/SettingsRecord.h"

frmMain *Main()
{
    auto *splash = new frmSplash;
    splash->showAndPaint();

    auto *window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    mdlMain::Settings.MainWindow = window;
    window->Load();

    splash->close();
    delete splash;

    window->show();
    return window;
}

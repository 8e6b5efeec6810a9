#include "app/Startup.h"

#include "gui/about/frmSplash.h"
#include "app/Application.h"
#include "app/Modules.h"
#include "gui/main/frmMain.h"
#include "core/settings/SettingsRecord.h"

#include <QApplication>

frmMain *Main()
{
    InstallModuleLoaders();
    auto *splash = new frmSplash;
    splash->showAndPaint();

    auto *window = new frmMain(mdlMain::Settings);
    window->Load();

    splash->close();
    delete splash;

    window->show();
    window->keepOwnedWindowsAbove();

    // Whatever ends the program runs the main window's unload first.
    QObject::connect(window, &frmMain::unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    OnSessionEnd(window, [window] { window->close(); });
    return window;
}

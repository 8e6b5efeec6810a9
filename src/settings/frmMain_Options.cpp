#include "app/frmMain.h"
#include "settings/frmOptions.h"

#include <QPointer>

void frmMain::showOptionsDialog(bool fromTray)
{
    if (!fromTray) {
        frmOptions dialog(this);
        dialog.Form_Load();
        dialog.exec();
        return;
    }
    // From the tray: modeless, without owner, one at a time.
    static QPointer<frmOptions> trayDialog;
    if (trayDialog) {
        trayDialog->raise();
        trayDialog->activateWindow();
        return;
    }
    auto *dialog = new frmOptions(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    trayDialog = dialog;
    dialog->Form_Load();
    dialog->show();
    dialog->activateWindow();
}

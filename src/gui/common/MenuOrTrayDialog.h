#pragma once

#include <QPointer>
#include <QWidget>

// Shows a dialog of the menus: modal and owned by `owner`; opened from the
// tray instead, modeless without owner, one at a time (a second request
// raises the open one).
template<typename Dialog>
void ShowMenuOrTrayDialog(QWidget *owner, bool fromTray)
{
    if (!fromTray) {
        Dialog dialog(owner);
        dialog.Form_Load();
        dialog.exec();
        return;
    }
    static QPointer<Dialog> trayDialog;
    if (trayDialog) {
        trayDialog->raise();
        trayDialog->activateWindow();
        return;
    }
    auto *dialog = new Dialog(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    trayDialog = dialog;
    dialog->Form_Load();
    dialog->show();
    dialog->activateWindow();
}

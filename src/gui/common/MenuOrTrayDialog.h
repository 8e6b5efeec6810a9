#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

// Shows a dialog of the menus: modal and owned by `owner`; opened from the
// tray instead, modeless without owner, one at a time (a second request
// raises the open one, which `trayDialog` keeps). `make(owner)` creates it.
// Returns the dialog newly opened from the tray, if one was.
template<typename Dialog, typename Make>
Dialog *ShowMenuOrTrayDialog(QWidget *owner, QPointer<Dialog> &trayDialog, bool fromTray, Make make)
{
    if (!fromTray) {
        const std::unique_ptr<Dialog> dialog(make(owner));
        dialog->Form_Load();
        dialog->exec();
        return nullptr;
    }
    if (trayDialog) {
        trayDialog->raise();
        trayDialog->activateWindow();
        return nullptr;
    }
    Dialog *dialog = make(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    trayDialog = dialog;
    dialog->Form_Load();
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

#include "about/frmAbout.h"
#include "app/frmMain.h"

#include <QPointer>

void frmMain::showAboutBox(bool fromTray)
{
    if (!fromTray) {
        frmAbout box(this);
        box.Form_Load();
        box.exec();
        return;
    }
    // From the tray: modeless, without owner, one at a time.
    static QPointer<frmAbout> trayBox;
    if (trayBox) {
        trayBox->raise();
        trayBox->activateWindow();
        return;
    }
    auto *box = new frmAbout(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    trayBox = box;
    box->Form_Load();
    box->show();
    box->activateWindow();
}

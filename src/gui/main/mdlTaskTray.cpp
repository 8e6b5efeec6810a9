// The main window's tray icon, its callback and the tray menu.
#include "core/system/TrayCallback.h"
#include "gui/common/Twips.h"
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "gui/enginelist/frmSearch.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmMain.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
// Mouse message codes the icon's events arrive as.
int codeFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return 513;
    case QSystemTrayIcon::Context: return 516;
    case QSystemTrayIcon::DoubleClick: return 515;
    case QSystemTrayIcon::MiddleClick: return 519;
    default: return 512;
    }
}
} // namespace

void frmMain::TrayIcon_Add()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(nidTray.hIcon, this);
        m_trayIcon->setObjectName(u"nidTray"_s);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            MDIForm_MouseMove(0, 0, TrayCallbackX(codeFor(reason), Twips::perPixel()), 0);
        });
    }
    m_trayIcon->setToolTip(nidTray.szTip);
    m_trayIcon->show();
}

void frmMain::TrayIcon_Delete()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

bool frmMain::trayIconShown() const
{
    return m_trayIcon && m_trayIcon->isVisible();
}

void frmMain::MDIForm_MouseMove(int, int, double X, double)
{
    mdlMain::Guarded(u"frmMain"_s, u"MDIForm_MouseMove"_s, [this, X] {
        switch (DecodeTrayCallback(X, Twips::perPixel(), mdlMain::Settings.blnTrayDialogOpen)) {
        case TrayAction::Restore: restoreFromTray(); break;
        case TrayAction::PopupMenu: showTrayMenu(); break;
        case TrayAction::None: break;
        }
    });
}

void frmMain::restoreFromTray()
{
    setWindowState(lngWindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    show();
    SearchWin_Show(); // the engine list comes back with its owner

    ArrangeByWindowStyle();
    TrayIcon_Delete();
    const bool fore = ui->mnuViewFore->isChecked();
    if (!fore)
        setTopmost(true);
    raise();
    activateWindow();
    if (ui->picKey->isVisible())
        ui->cboKeyWord->setFocus();
    if (!fore)
        setTopmost(false);
    if (m_searchWindow && m_searchWindow->isVisible())
        m_searchWindow->raise();
}

void frmMain::showTrayMenu()
{
    raise();
    activateWindow();
    QCoreApplication::processEvents();
    ui->mnuTray->popup(QCursor::pos());
}

void frmMain::mnuTrayBrowser_Click()
{
    if (WindowState() != 1)
        return;
    OpenDocument(u"Blank.htm"_s);
}

void frmMain::mnuTrayOptions_Click()
{
    if (WindowState() != 1)
        return;
    mdlMain::Settings.blnTrayDialogOpen = true;
    showOptionsDialog(true);
}

void frmMain::mnuTrayContents_Click()
{
    if (WindowState() != 1)
        return;
    mnuHelpContents_Click();
}

void frmMain::mnuTrayAbout_Click()
{
    if (WindowState() != 1)
        return;
    mdlMain::Settings.blnTrayDialogOpen = true;
    showAboutBox(true);
}

void frmMain::mnuTrayExit_Click()
{
    if (WindowState() != 1)
        return;
    ArrangeByWindowStyle();
    mnuFileExit_Click();
}

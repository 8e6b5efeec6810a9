#include "gui/main/TrayIcon.h"

#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "core/system/TrayCallback.h"

#include <QSystemTrayIcon>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
// The mouse message codes the icon's events arrive as.
int codeFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayLeftButtonDown;
    case QSystemTrayIcon::Context: return TrayRightButtonDown;
    case QSystemTrayIcon::DoubleClick: return 515;
    case QSystemTrayIcon::MiddleClick: return 519;
    default: return 512;
    }
}
} // namespace

TrayIcon::TrayIcon(SettingsRecord &settings, QWidget *window) : QObject(window), m_settings(settings)
{
    setObjectName(u"trayIcon"_s);
    nidTray.cbSize = 88;
    nidTray.hWnd = window;
    nidTray.uID = 1;
    nidTray.uFlags = 7;
    nidTray.uCallbackMessage = 512;
    nidTray.hIcon = window->windowIcon();
    nidTray.szTip = mdlMain::AppTitle;
}

void TrayIcon::TrayIcon_Add()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(nidTray.hIcon, this);
        m_icon->setObjectName(u"nidTray"_s);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { activated(codeFor(reason)); });
    }
    m_icon->setToolTip(nidTray.szTip);
    m_icon->show();
}

void TrayIcon::TrayIcon_Delete()
{
    if (m_icon)
        m_icon->hide();
}

bool TrayIcon::isShown() const
{
    return m_icon && m_icon->isVisible();
}

void TrayIcon::activated(int code)
{
    switch (DecodeTrayCallback(code, m_settings.blnTrayDialogOpen)) {
    case TrayAction::Restore: emit restoreRequested(); break;
    case TrayAction::PopupMenu: emit menuRequested(); break;
    case TrayAction::None: break;
    }
}

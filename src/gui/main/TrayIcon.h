#pragma once

#include <QIcon>
#include <QObject>

class QSystemTrayIcon;
class QWidget;
class SettingsRecord;

// The tray icon record: what the icon shows and where its events go.
struct NotifyIconData
{
    quint32 cbSize = 0;
    QWidget *hWnd = nullptr;
    quint32 uID = 0;
    quint32 uFlags = 0;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
};

// The main window's icon in the tray while it is hidden there. A left click
// asks to restore the window, a right click for the tray menu; both are
// ignored while a dialog opened from the tray is open.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    TrayIcon(SettingsRecord &settings, QWidget *window);

    // The record, filled as the main window loads.
    const NotifyIconData &record() const { return nidTray; }
    void TrayIcon_Add();
    void TrayIcon_Delete();
    bool isShown() const;

signals:
    void restoreRequested();
    void menuRequested();

private:
    void activated(int code);

    SettingsRecord &m_settings;
    NotifyIconData nidTray;
    QSystemTrayIcon *m_icon = nullptr;
};

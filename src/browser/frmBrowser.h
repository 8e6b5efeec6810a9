#pragma once

#include "BrowserWindow.h"

#include <QMap>

class QAction;
class QLabel;
class QProgressBar;
class QTimer;
class QWebEngineView;
namespace Ui {
class frmBrowser;
}

// A browser child window: tool bar, address strip, the page and a status bar
// with a progress bar. Layout figures are twips.
class frmBrowser : public BrowserWindow
{
    Q_OBJECT

public:
    frmBrowser();
    ~frmBrowser() override;

    Ui::frmBrowser *ui;
    QWebEngineView *brwWebBrowser = nullptr;   // exists while the window is loaded
    QProgressBar *pbProgressBar;
    QTimer *timTimer;
    std::array<QLabel *, 2> panels{};
    // Tool bar entries by key: "Sep0", "Back", "Forward", "Stop", "Refresh", "Home", "Search", "Sep1", "Browser".
    QMap<QString, QAction *> buttons;
    QStringList buttonKeys;

    bool loaded() const { return m_loaded; }
    bool Busy() const { return m_busy; }
    QString LocationName() const;
    QString LocationURL() const;

    void ShowWindow() override;
    void Unload() override;
    void EnableTimer() override;
    void Navigate(const QString &url) override;
    void ShowNotice(const QString &text) override;

public slots:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void tbToolBar_ButtonClick(const QString &key);
    void cboAddress_Click();
    void cboAddress_KeyPress(int KeyAscii);
    void timTimer_Timer();

    void brwWebBrowser_StatusTextChange(const QString &Text);
    void brwWebBrowser_ProgressChange(qint64 Progress, qint64 ProgressMax);
    void brwWebBrowser_CommandStateChange(int Command, bool Enable);
    void brwWebBrowser_DownloadBegin();
    void brwWebBrowser_DownloadComplete();
    void brwWebBrowser_NavigateComplete2(const QString &URL);
    // A page asked for a new window; `url` is what it asked for (empty when unknown).
    void brwWebBrowser_NewWindow2(const QString &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createToolBar();
    void createView();
    void layoutBars(int toolBarHeight, int addressHeight, int statusHeight);

    bool m_loaded = false;
    bool m_busy = false;
    bool m_blnListUpdating = false;
};

// The progress bar value for a progress event; nothing when the bar stays as
// it is (progress -1, maximum 0, or progress at or past the maximum).
std::optional<int> ProgressPercent(qint64 progress, qint64 progressMax);

extern "C" Q_DECL_EXPORT BrowserWindow *quorbis_createBrowserWindow();

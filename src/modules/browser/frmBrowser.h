#pragma once

#include "gui/common/BrowserWindow.h"
#include "modules/browser/PageDialogs.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class FindBar;
class SettingsRecord;
class FullScreenWindow;
class QAction;
class QAuthenticator;
class QLabel;
class QProgressBar;
class QTimer;
class QWebEngineCertificateError;
class QWebEngineDownloadRequest;
class QWebEngineFindTextResult;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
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
    explicit frmBrowser(SettingsRecord &settings);
    ~frmBrowser() override;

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
    void Search(const QString &url) override;
    void HighlightAll(const QString &text) override;
    void ShowNotice(const QString &text) override;
    void FocusInside() override;
    void CollectLinks(const QString &selector, bool now) override;
    void StopCollectingLinks() override;
    void ShowMarks(int serial, const QList<LinkMark> &marks) override;
    void RevealLink(int serial, int anchor) override;

    FindBar *findBar() const { return m_findBar; }
    // What the page asks the person, inside this window.
    PageDialogs *pageDialogs() const { return m_pageDialogs; }
    double zoomFactor() const { return m_zoom; }
    // The one run by an open full-screen request, else null.
    FullScreenWindow *fullScreenWindow() const;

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

    void openFindBar();
    void findInPage(bool backward);
    // One zoom step larger (+1) or smaller (-1); 0 back to 100 %.
    void zoom(int direction);
    void focusAddress();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createToolBar();
    void createShortcuts();
    void createView();
    void layoutBars(int toolBarHeight, int addressHeight, int statusHeight);
    void downloadRequested(QWebEngineDownloadRequest *download);
    void saveDownload(QWebEngineDownloadRequest *download, const PageDialogs::Answer &answer);
    void certificateError(const QWebEngineCertificateError &error);
    void newWindowRequested(QWebEngineNewWindowRequest &request);
    void renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);
    void fullScreenRequested(QWebEngineFullScreenRequest request);
    // A navigation of the page started or ended: the search's page is classed when it ends.
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void answerTimedOut();
    void showOutcome(const SearchOutcome &outcome);
    void showMatchCount(const QWebEngineFindTextResult &result);
    void setStatusNotice(const QString &text, bool alarm = false);
    void showStatus(const QString &text, bool alarm);
    // The address box shows `URL` without taking it into the list.
    void showAddress(const QString &URL);
    void authenticationRequired(const QUrl &url, QAuthenticator *authenticator);
    // The view goes, once no question of its page waits on the stack.
    void deleteView();
    void collectLinks();

    Ui::frmBrowser *ui;
    SettingsRecord &m_settings;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_blnListUpdating = false;
    FindBar *m_findBar = nullptr;
    PageDialogs *m_pageDialogs = nullptr;
    // The person's last click or key in the page: a download it starts is theirs.
    QElapsedTimer m_lastGesture;
    // A burst of downloads the page started by itself: its first, and how many were refused.
    QElapsedTimer m_autoDownloads;
    int m_refusedDownloads = 0;
    double m_zoom = 1.0;
    // The text find-across-windows highlights; empty while the find bar searches.
    QString m_highlighted;
    QPointer<FullScreenWindow> m_fullScreen;
    // Status panel 2 holds something the window said, not a link's address.
    QString m_notice;
    bool m_noticeAlarm = false;
    QString m_noticeLink;
    QString m_lastLink;
    QString m_lastHovered;
    // The search whose page has not ended yet.
    struct SearchWatch
    {
        bool armed = false;
        QUrl requested;
        QElapsedTimer since;
    };
    SearchWatch m_watch;
    QTimer *m_answerTimer;
    QLabel *m_outcome;
    // The links of each page that loads are collected (CollectLinks).
    bool m_collectingLinks = false;
    QString m_linkSelector;
    int m_linkSerial = 0;
};

// The progress bar value for a progress event; nothing when the bar stays as
// it is (progress -1, maximum 0, or progress at or past the maximum).
std::optional<int> ProgressPercent(qint64 progress, qint64 progressMax);

extern "C" Q_DECL_EXPORT BrowserWindow *quorbis_createBrowserWindow(SettingsRecord &settings);

#pragma once

#include "core/search/EngineCheck.h"
#include "core/search/SearchQuery.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTime>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMdiSubWindow;
class QSystemTrayIcon;
class QTimer;
class BrowserWindow;
class frmCheck;
class frmSearch;
namespace Ui {
class frmMain;
}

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

// The multiple-document main window.
class frmMain : public QMainWindow, public KeyBarSource
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    Ui::frmMain *ui;
    QList<QAction *> mnuSearchEngineJ;
    QList<QAction *> mnuSearchEngineW;
    QLabel *picTime;
    QTimer *timTimer;
    // Status bar panels 1–5.
    std::array<QLabel *, 5> panels{};

    // The engines as engines.ini leaves them; read at load.
    EngineDefinitions engines;
    SearchQuery query;
    std::array<QPointer<BrowserWindow>, JapanEngineCount> frmBrowserJ{};
    std::array<QPointer<BrowserWindow>, WorldEngineCount> frmBrowserW{};
    qint32 lngWindowState = 0;
    NotifyIconData nidTray;
    // How long the health check waits for each answer.
    int healthCheckTimeoutMs = EngineCheck::DefaultTimeoutMs;

    // The engine list window, created and loaded on first use.
    frmSearch *searchWindow();

    QString keyWordText() const override;
    int conditionIndex() const override;

    // Runs the load handler; Main calls it before showing the window.
    void Load();

    // Window state as the handlers read it: 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;

public slots:
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_Unload();
    void mnuFileExit_Click();

    void mnuSearchEngineJ_Click(int Index);
    void mnuSearchEngineW_Click(int Index);
    void mnuSearchEdit_Click();
    void mnuSearchCheck_Click();
    void mnuViewKeybar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewSearchJWin_Click();
    void mnuViewSearchWWin_Click();
    void mnuViewFore_Click();
    void mnuViewOptions_Click();
    // Highlights the keyword box text in every open result window.
    void mnuViewFindAll_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();
    void timTimer_Timer();

    void cmdSearch_Click();
    void cmdClear_Click();
    void cmdIe_Click();

    void MDIForm_MouseMove(int Button, int Shift, double X, double Y);
    void mnuTrayBrowser_Click();
    void mnuTrayOptions_Click();
    void mnuTrayContents_Click();
    void mnuTrayAbout_Click();
    void mnuTrayExit_Click();

public:
    void TrayIcon_Add();
    void TrayIcon_Delete();
    bool trayIconShown() const;
    // Arranges the child windows by WindowStyle (0 cascade, 1 stacked, 2 side by side).
    void ArrangeByWindowStyle();
    // Hooks for the dialogs, so tests can see them opened.
    virtual void showOptionsDialog(bool fromTray);
    virtual void showAboutBox(bool fromTray);
    // Names this window the engine list's owner once it is on screen: a window
    // manager stacks an owned window mapped before its owner below it.
    void keepOwnedWindowsAbove();

    // Brings menus, engine list and result windows in line with `engines`.
    void applyEngineDefinitions();
    // The engine editor, modal, opened on one slot.
    void ShowEngineEditor(EngineGroup group, int index);
    // Starts a health check of `targets` in the background and shows its report.
    void CheckEngines(const QList<EngineCheck::Target> &targets);
    // The running or last health check and its report (none before the first).
    EngineCheck *engineCheck() const { return m_engineCheck; }
    frmCheck *checkReport() const { return m_checkReport; }

signals:
    // The unload has run: the program may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createEngineMenus();
    void connectHandlers();
    void placeClock();
    void updateLockPanels();
    void setTopmost(bool topmost);
    // Runs `body` with the window out of the topmost state, restoring it after.
    void withoutTopmost(const std::function<void()> &body);
    void rebuildWindowMenu();
    void restoreFromTray();
    void showTrayMenu();
    QList<QMdiSubWindow *> arrangeableWindows() const;
    // Side by side (Qt::Horizontal) or stacked (Qt::Vertical), covering the area exactly.
    void tile(Qt::Orientation side);
    template<typename Arrange>
    void arrangeInWholeArea(void (frmMain::*handler)(), Arrange &&arrange);
    QList<QPair<QPointer<QMdiSubWindow>, QRect>> childWindowPlaces() const;
    // Redoes the last arrangement when the area changed by a rounding pixel since.
    void followAreaRounding();
    void openBrowserSlot(QPointer<BrowserWindow> &slot, bool selected, const QString &url);
    void closeBrowserSlot(QPointer<BrowserWindow> &slot);
    // The result window's title: the slot's window caption before the page title.
    void captionResultWindow(EngineGroup group, int index);
    // Tells the status bars which characters of the keyword the engines' charsets lost.
    void noticeReplacedCharacters(const QString &keyword);
    // The keyword changed: the notice gives way to the keyword box's hint.
    void endReplacedNotice();
    void checkFinished();

    frmSearch *m_searchWindow = nullptr;
    EngineCheck *m_engineCheck = nullptr;
    frmCheck *m_checkReport = nullptr;
    // Result windows whose status bars tell of replaced characters.
    QList<QPointer<BrowserWindow>> m_toldReplaced;
    QString m_replacedNotice;
    QSystemTrayIcon *m_trayIcon = nullptr;
    bool m_unloaded = false;
    // The last arrangement, the area it filled and where it left the child windows.
    struct Arrangement
    {
        void (frmMain::*handler)() = nullptr;
        QSize area;
        QList<QPair<QPointer<QMdiSubWindow>, QRect>> places;
    };
    Arrangement m_arrangement;
    WId m_nativeWindow = 0; // the last native window this window had
    // Flushes of this window, at most one per frame while result windows are open.
    QElapsedTimer m_lastFlush;
    bool m_flushPending = false;
    bool paceFlush();
    bool m_ownerPending = false; // the engine list waits to be told its owner
    void nameEngineListOwner();
};

// Where a window whose frame is `frame` (pixels) may go: where it is, or the
// primary screen's top left when it lies wholly off every screen.
QPoint OnScreen(const QRect &frame);

// The application icon: main window, tray, about box.
QIcon ApplicationIcon();

// The clock's text: 24-hour "hh:mm:ss".
QString ClockText(const QTime &time);

// The main window, through the settings record's reference.
frmMain *MainWindow();

// Opens a document that ships with the program: the current directory first,
// then the installed data folder.
void OpenDocument(const QString &fileName);

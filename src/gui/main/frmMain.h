#pragma once

#include "core/engines/EngineDefinitions.h"
#include "core/search/EngineCheck.h"
#include "core/search/EngineSelection.h"
#include "core/search/SearchAgreement.h"
#include "core/search/SearchQuery.h"
#include "core/search/SavedSelections.h"
#include "core/search/SearchTally.h"
#include "core/settings/KeyWordHistory.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class AgreementMarker;
class EngineSetMenu;
class KeyBar;
class OwnerKeeper;
class QAction;
class ResultArea;
class SettingsRecord;
class StatusPanels;
class TrayIcon;
class frmAbout;
class frmAgreement;
class frmCheck;
class frmOptions;
class frmSearch;
namespace Ui {
class frmMain;
}

// The multiple-document main window: the frame of the key bar, the result
// area, the status bar and the tray icon, with the menus. It owns the engine
// definitions, the engine selection, the keyword history and the URL table,
// and hands them to the windows it opens.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(SettingsRecord &settings, QWidget *parent = nullptr);
    ~frmMain() override;

    // Runs the load handler; start-up calls it before showing the window.
    void Load();
    // Window state as the handlers read it: 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    // Names this window the engine list's owner once it is on screen: a window
    // manager stacks an owned window mapped before its owner below it.
    void keepOwnedWindowsAbove();
    // How long the health check waits for each answer.
    void setCheckTimeout(int ms) { m_checkTimeoutMs = ms; }
    // Where the present-day engine set is read from (by default the one installed with the program).
    void setPresentDaySetFile(const QString &fileName);

signals:
    // The unload has run: the program may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_Unload();
    void mnuFileExit_Click();

    void mnuSearchEngine_Click(EngineGroup group, int Index);
    void mnuSearchEdit_Click();
    void mnuSearchSave_Click();
    void mnuSearchManage_Click();
    void mnuSearchSaved_Click(int Index);
    void mnuSearchCheck_Click();
    void mnuViewKeybar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewSearchWin_Click(EngineGroup group);
    void mnuViewFore_Click();
    void mnuViewOptions_Click();
    // Highlights the keyword box text in every open result window.
    void mnuViewFindAll_Click();
    // Badges on the links that several windows return, on or off.
    void mnuViewMarks_Click();
    void mnuViewAgreement_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();

    void cmdSearch_Click();
    // A result window's search ended (or its class changed since).
    void mdiArea_SearchEnded(EngineGroup group, int index, const SearchOutcome &outcome);
    // The summary notice of the last search was clicked: the failed engines.
    void sbStatusBar_NoticeClick();

    // F6 / Shift+F6: the focus to the next (1) or previous (-1) pane of key
    // bar, result area and engine list.
    void keyPane_Press(int step);
    // Ctrl+Tab, Ctrl+F6 (1) and Ctrl+Shift+Tab, Ctrl+Shift+F6 (-1): the next or previous result window.
    void keyNextWindow_Press(int step);
    // Ctrl+F4: closes the active result window.
    void keyCloseWindow_Press();
    // Alt+-: the active result window's window menu.
    void keyWindowMenu_Press();

    void mnuTrayBrowser_Click();
    void mnuTrayOptions_Click();
    void mnuTrayContents_Click();
    void mnuTrayAbout_Click();
    void mnuTrayExit_Click();

private:
    void createEngineMenus();
    void connectHandlers();
    // The keys of the panes and result windows: window shortcuts, not menu items.
    void createKeys();
    QList<QAction *> &engineItems(EngineGroup group);
    QAction *viewListItem(EngineGroup group) const;
    // The menu marks follow the selection.
    void showSelection(EngineGroup group);
    // The windows show the options as the options dialog announced them.
    void showOptions();
    // The View menu's mark follows ShowAgreement.
    void showAgreementOption();
    // The lists of the engine list as the View items say.
    void showEngineLists();
    void setTopmost(bool topmost);
    // Runs `body` with the window out of the topmost state, restoring it after.
    void withoutTopmost(const std::function<void()> &body);
    void showOptionsDialog(bool fromTray);
    void showAboutBox(bool fromTray);
    void watchTrayDialog(QDialog *opened);
    void restoreFromTray();
    void showTrayMenu();
    void trayIconActivated(bool restore);
    // Menus, engine list, report and result windows in line with the engine definitions.
    void applyEngineDefinitions();
    // The saved selections' items of the ｻｰﾁｴﾝｼﾞﾝ menu, as the saved selections are.
    void showSavedSelections();
    // The ｴﾝｼﾞﾝ一式 items as engines.ini now is.
    // Asks, then gives engines.ini `text` (the person's own file copied aside first).
    // The engine editor, modal, opened on one slot.
    void ShowEngineEditor(EngineGroup group, int index);
    // Starts a health check of `targets` in the background and shows its report.
    void CheckEngines(const QList<EngineCheck::Target> &targets);
    void checkFinished();
    void endOtherWindows();
    // Keeps the outcomes of the tally's search in engines.ini, beside the check results.
    void keepSearchOutcomes();

    Ui::frmMain *ui;
    SettingsRecord &m_settings;
    // The engines as engines.ini leaves them; read at load.
    EngineDefinitions m_engines;
    EngineSelection m_selection;
    KeyWordHistory m_history;
    SavedSelections m_savedSelections;
    QList<QAction *> mnuSearchSaved;
    SearchQuery m_urls{&m_engines};
    // The current search's result links and where they agree.
    SearchAgreement m_agreement;
    KeyBar *m_keyBar;
    ResultArea *m_results;
    StatusPanels *m_statusBar;
    TrayIcon *m_tray;
    std::array<QList<QAction *>, 2> mnuSearchEngine; // by group: mnuSearchEngineJ, mnuSearchEngineW
    frmSearch *m_searchWindow = nullptr;
    AgreementMarker *m_marker;
    frmAgreement *m_agreementList = nullptr;
    // The agreement list goes with the main window into the tray and comes back with it.
    bool m_agreementListInTray = false;
    OwnerKeeper *m_ownerKeeper = nullptr;
    EngineCheck *m_engineCheck = nullptr;
    frmCheck *m_checkReport = nullptr;
    int m_checkTimeoutMs = EngineCheck::DefaultTimeoutMs;
    EngineSetMenu *m_engineSets = nullptr;
    SearchTally m_tally;
    bool m_tallyKept = true; // the tally's outcomes are in engines.ini
    int m_answerTimeoutMs = -1; // read at the first search
    QPointer<frmOptions> m_trayOptions;
    QPointer<frmAbout> m_trayAbout;
    qint32 lngWindowState = 0;
    bool m_unloaded = false;
};

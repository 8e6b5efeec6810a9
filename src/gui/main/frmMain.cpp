#include "gui/main/frmMain.h"

#include "core/mdlMain.h"
#include "core/search/SearchPlan.h"
#include "core/settings/SettingsRecord.h"
#include "gui/about/frmAbout.h"
#include "gui/agreement/frmAgreement.h"
#include "gui/common/Desktop.h"
#include "gui/common/MenuOrTrayDialog.h"
#include "gui/common/Twips.h"
#include "gui/enginelist/frmCheck.h"
#include "gui/enginelist/frmEngineEdit.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/enginelist/frmSelections.h"
#include "gui/main/AgreementMarker.h"
#include "gui/main/BrowserWarmUp.h"
#include "gui/main/EngineSetMenu.h"
#include "gui/main/FlushPacer.h"
#include "gui/main/KeyBar.h"
#include "gui/main/ResultArea.h"
#include "gui/main/StatusPanels.h"
#include "gui/main/TrayIcon.h"
#include "gui/main/WindowOwner.h"
#include "gui/options/frmOptions.h"
#include "core/engines/EngineSets.h"
#include "core/engines/NetProbeLoader.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {

const QString moduleName = u"frmMain"_s;

// Qt has already flipped a checkable action when `triggered` arrives; the
// handlers flip their own mark, so give it back first.
template<typename Handler>
void connectToggle(QAction *action, frmMain *window, Handler handler)
{
    QObject::connect(action, &QAction::triggered, window, [action, handler] {
        action->setChecked(!action->isChecked());
        handler();
    });
}

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

frmMain::frmMain(SettingsRecord &settings, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::frmMain), m_settings(settings)
{
    ui->setupUi(this);
    m_engineSets = new EngineSetMenu(
        m_engines, {ui->mnuSearchSet, ui->mnuSearchSetCurrent, ui->mnuSearchSetStandard, ui->mnuSearchSetRestore},
        [this](const std::function<void()> &body) { withoutTopmost(body); }, this);
    m_engineSets->setPresentDaySetFile(InstalledDataFile(u"engines-current.ini"_s));
    // What the window's dialogs are handed; named, so that they can be found.
    m_selection.setParent(this);
    m_selection.setObjectName(u"engineSelection"_s);
    m_history.setParent(this);
    m_history.setObjectName(u"keyWordHistory"_s);
    m_savedSelections.setParent(this);
    m_savedSelections.setObjectName(u"savedSelections"_s);
    m_agreement.setParent(this);
    m_agreement.setObjectName(u"searchAgreement"_s);
    setWindowIcon(ApplicationIcon());
    m_keyBar = new KeyBar(m_history, ui->centralwidget);
    ui->centralLayout->addWidget(m_keyBar);
    m_results = new ResultArea(m_settings, m_engines, ui->centralwidget);
    ui->centralLayout->addWidget(m_results);
    m_statusBar = new StatusPanels(this);
    setStatusBar(m_statusBar);
    m_tray = new TrayIcon(m_settings, this);
    m_marker = new AgreementMarker(m_settings, m_engines, *m_results, m_agreement, this);
    new FlushPacer(this, [this] { return !m_results->subWindowList().isEmpty(); });
    connect(m_keyBar, &KeyBar::typing, new BrowserWarmUp(m_settings, this), &BrowserWarmUp::personTyped);
    createEngineMenus();
    connectHandlers();
    createKeys();
}

frmMain::~frmMain()
{
    // While the agreement it shows and the marker it tells are still there.
    delete m_agreementList;
    delete ui;
}

QList<QAction *> &frmMain::engineItems(EngineGroup group)
{
    return mnuSearchEngine[int(group)];
}

QAction *frmMain::viewListItem(EngineGroup group) const
{
    return group == EngineGroup::Japan ? ui->mnuViewSearchJWin : ui->mnuViewSearchWWin;
}

void frmMain::createEngineMenus()
{
    for (const EngineGroup group : EngineGroups) {
        QMenu *menu = group == EngineGroup::Japan ? ui->mnuSearchJ : ui->mnuSearchW;
        const QString name = group == EngineGroup::Japan ? u"mnuSearchEngineJ_%1"_s : u"mnuSearchEngineW_%1"_s;
        for (int i = 0; i < engineCount(group); ++i) {
            QAction *action = menu->addAction(engineCaptions(group, i).menu.toString());
            action->setObjectName(name.arg(i));
            action->setCheckable(true);
            connectToggle(action, this, [this, group, i] { mnuSearchEngine_Click(group, i); });
            engineItems(group).append(action);
        }
    }
}

void frmMain::connectHandlers()
{
    connect(ui->mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connectToggle(ui->mnuViewKeybar, this, [this] { mnuViewKeybar_Click(); });
    connectToggle(ui->mnuViewStatusBar, this, [this] { mnuViewStatusBar_Click(); });
    connectToggle(ui->mnuViewSearchJWin, this, [this] { mnuViewSearchWin_Click(EngineGroup::Japan); });
    connectToggle(ui->mnuViewSearchWWin, this, [this] { mnuViewSearchWin_Click(EngineGroup::World); });
    connectToggle(ui->mnuViewFore, this, [this] { mnuViewFore_Click(); });
    connect(ui->mnuSearchEdit, &QAction::triggered, this, &frmMain::mnuSearchEdit_Click);
    connect(ui->mnuSearchCheck, &QAction::triggered, this, &frmMain::mnuSearchCheck_Click);
    connect(m_engineSets, &EngineSetMenu::switched, this, &frmMain::applyEngineDefinitions);
    connect(ui->mnuSearchSave, &QAction::triggered, this, &frmMain::mnuSearchSave_Click);
    connect(ui->mnuSearchManage, &QAction::triggered, this, &frmMain::mnuSearchManage_Click);
    connect(&m_savedSelections, &SavedSelections::changed, this, &frmMain::showSavedSelections);
    connect(ui->mnuViewOptions, &QAction::triggered, this, &frmMain::mnuViewOptions_Click);
    connect(ui->mnuViewFindAll, &QAction::triggered, this, &frmMain::mnuViewFindAll_Click);
    // Menu items carry access keys only; the key is the window's, named in the item's hint.
    connect(new QShortcut(QKeySequence(u"Ctrl+Shift+F"_s), this), &QShortcut::activated, this,
            &frmMain::mnuViewFindAll_Click);
    connectToggle(ui->mnuViewMarks, this, [this] { mnuViewMarks_Click(); });
    connect(ui->mnuViewAgreement, &QAction::triggered, this, &frmMain::mnuViewAgreement_Click);
    connect(ui->mnuWindowCascade, &QAction::triggered, this, &frmMain::mnuWindowCascade_Click);
    connect(ui->mnuWindowTileHorizontal, &QAction::triggered, this, &frmMain::mnuWindowTileHorizontal_Click);
    connect(ui->mnuWindowTileVertical, &QAction::triggered, this, &frmMain::mnuWindowTileVertical_Click);
    connect(ui->mnuWindowArrangeIcons, &QAction::triggered, this, &frmMain::mnuWindowArrangeIcons_Click);
    connect(ui->mnuWindow, &QMenu::aboutToShow, this, [this] { m_results->listWindows(ui->mnuWindow); });
    connect(ui->mnuHelpContents, &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    connect(ui->mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(ui->mnuTrayBrowser, &QAction::triggered, this, &frmMain::mnuTrayBrowser_Click);
    connect(ui->mnuTrayOptions, &QAction::triggered, this, &frmMain::mnuTrayOptions_Click);
    connect(ui->mnuTrayContents, &QAction::triggered, this, &frmMain::mnuTrayContents_Click);
    connect(ui->mnuTrayAbout, &QAction::triggered, this, &frmMain::mnuTrayAbout_Click);
    connect(ui->mnuTrayExit, &QAction::triggered, this, &frmMain::mnuTrayExit_Click);

    connect(m_keyBar, &KeyBar::searchRequested, this, &frmMain::cmdSearch_Click);
    connect(m_results, &ResultArea::searchEnded, this, &frmMain::mdiArea_SearchEnded);
    connect(m_statusBar, &StatusPanels::noticeClicked, this, &frmMain::sbStatusBar_NoticeClick);
    connect(m_keyBar, &KeyBar::focusHint, m_statusBar, &StatusPanels::showHint);
    // The keyword changed: a notice of lost characters gives way to the keyword box's hint.
    connect(m_keyBar, &KeyBar::keyWordEdited, this, [this] { m_statusBar->endNotice(m_keyBar->keyWordHint()); });
    connect(m_tray, &TrayIcon::restoreRequested, this, [this] { trayIconActivated(true); });
    connect(m_tray, &TrayIcon::menuRequested, this, [this] { trayIconActivated(false); });
    connect(&m_selection, &EngineSelection::changed, this, &frmMain::showSelection);
    connect(&m_settings, &SettingsRecord::optionsChanged, this, &frmMain::showOptions);
    // Options the person applied give the arrangement back to WindowStyle.
    connect(&m_settings, &SettingsRecord::optionsChanged, this, [this] { m_results->setWindowStyleInUse({}); });
    connect(&m_settings, &SettingsRecord::showAgreementChanged, this, &frmMain::showAgreementOption);
}

void frmMain::createKeys()
{
    const auto add = [this](const QKeySequence &key, Qt::ShortcutContext context, auto handler) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    // F6 also from the engine list, a window of its own.
    add(QKeySequence(Qt::Key_F6), Qt::ApplicationShortcut, [this] { keyPane_Press(1); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_F6), Qt::ApplicationShortcut, [this] { keyPane_Press(-1); });
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_F6})
        add(QKeySequence(key), Qt::WindowShortcut, [this] { keyNextWindow_Press(1); });
    // X reports Shift+Tab as Backtab.
    for (const QKeyCombination key : {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab,
                                      Qt::CTRL | Qt::SHIFT | Qt::Key_F6})
        add(QKeySequence(key), Qt::WindowShortcut, [this] { keyNextWindow_Press(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_F4), Qt::WindowShortcut, &frmMain::keyCloseWindow_Press);
    // Never text: an address box would take the "-".
    add(QKeySequence(Qt::ALT | Qt::Key_Minus), Qt::WindowShortcut, &frmMain::keyWindowMenu_Press);
}

void frmMain::keyPane_Press(int step)
{
    enum Pane { Keys, Results, Engines, PaneCount };
    QWidget *focus = QApplication::focusWidget();
    int pane = Keys;
    if (focus && m_results->isAncestorOf(focus))
        pane = Results;
    else if (focus && m_searchWindow && m_searchWindow->isAncestorOf(focus))
        pane = Engines;
    for (int k = 1; k <= PaneCount; ++k) {
        switch ((pane + step * k + PaneCount * k) % PaneCount) {
        case Keys:
            if (!m_keyBar->isVisible())
                continue;
            activateWindow();
            m_keyBar->focusKeyWord();
            return;
        case Results:
            activateWindow();
            if (!m_results->focusActiveWindow())
                continue;
            return;
        case Engines:
            if (!m_searchWindow || !m_searchWindow->isVisible())
                continue;
            m_searchWindow->raise();
            m_searchWindow->activateWindow();
            return;
        }
    }
}

void frmMain::keyNextWindow_Press(int step)
{
    activateWindow();
    m_results->focusNextWindow(step);
}

void frmMain::keyCloseWindow_Press()
{
    m_results->closeActiveSubWindow();
}

void frmMain::keyWindowMenu_Press()
{
    m_results->showWindowMenu();
}

int frmMain::WindowState() const
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

void frmMain::Load()
{
    MDIForm_Load();
}

void frmMain::MDIForm_Load()
{
    const WindowGeometry geometry = LoadMainGeometry();
    const QRect frame(Twips::toPixels(geometry.left), Twips::toPixels(geometry.top),
                      Twips::toPixels(geometry.width), Twips::toPixels(geometry.height));
    resize(frame.size());
    move(OnScreen(frame));

    LoadOptions(m_settings);
    m_settings.strKeyWordHistory = LoadKeyWordHistory();
    m_engines.setPresentDaySet(m_engineSets->presentDaySet());
    m_engines.read(EngineDefinitions::defaultFileName());
    const QString unreadable = m_savedSelections.read(SavedSelections::defaultFileName());
    if (!unreadable.isEmpty()) {
        // Said once the window is up; the file stays until a selection is saved.
        QTimer::singleShot(0, this, [this, unreadable] {
            withoutTopmost([this, &unreadable] {
                mdlMain::MsgBox(u"保存した選択のﾌｧｲﾙ (%1) に読めないところがあります。\n\n%2\n\n"
                                "読めた選択 (%3 件) だけを使います。ﾌｧｲﾙはそのまま残し、"
                                "次に選択を保存するときは「%4.damaged-日付」として別に残します。"_s
                                    .arg(m_savedSelections.fileName(), unreadable)
                                    .arg(m_savedSelections.sets().size())
                                    .arg(QFileInfo(m_savedSelections.fileName()).fileName()),
                                mdlMain::vbExclamation, u"選択の保存"_s);
            });
        });
    }

    m_searchWindow = new frmSearch(m_settings, m_selection, m_engines, this);
    connect(m_searchWindow, &frmSearch::editRequested, this, &frmMain::ShowEngineEditor);
    connect(m_searchWindow, &frmSearch::checkRequested, this, &frmMain::CheckEngines);
    connect(m_searchWindow, &frmSearch::checkAllRequested, this, &frmMain::mnuSearchCheck_Click);
    m_searchWindow->Form_Load();
    m_ownerKeeper = new OwnerKeeper(this, m_searchWindow);
    applyEngineDefinitions();

    m_statusBar->startClock();

    if (m_settings.Keybar == 0)
        mnuViewKeybar_Click();
    if (m_settings.SearchJBar == 1)
        mnuViewSearchWin_Click(EngineGroup::Japan);
    if (m_settings.SearchWBar == 1)
        mnuViewSearchWin_Click(EngineGroup::World);
    if (m_settings.StatusBar == 0)
        mnuViewStatusBar_Click();

    m_keyBar->setCondition(m_settings.Condition);
    m_keyBar->setTarget(EngineGroup::Japan, m_settings.TargetJ);
    m_keyBar->setTarget(EngineGroup::World, m_settings.TargetW);

    for (const EngineGroup group : EngineGroups) {
        const QString &digits = group == EngineGroup::Japan ? m_settings.SEngineJ : m_settings.SEngineW;
        for (int k = 0; k < engineCount(group); ++k) {
            if (EngineDigit(digits, k) == 1)
                mnuSearchEngine_Click(group, k);
        }
        m_searchWindow->setCurrentRow(group, 0);
    }

    if (m_settings.SKeyWord == 1)
        m_history.setEntries(KeyWordHistoryEntries(m_settings.SKeyWord, m_settings.strKeyWordHistory));

    m_settings.blnTrayDialogOpen = false;
    showAgreementOption();
}

void frmMain::MDIForm_Resize()
{
    Guarded(moduleName, u"MDIForm_Resize"_s, [this] {
        const int state = WindowState();
        if (state != 1) {
            lngWindowState = state;
            return;
        }
        // Without a tray a hidden window could never come back: minimise as usual.
        if (m_settings.TTray == 1 && QSystemTrayIcon::isSystemTrayAvailable()) {
            // Hiding inside the state change confuses some window managers.
            QTimer::singleShot(0, this, [this] {
                if (WindowState() != 1)
                    return;
                hide();
                // The owned engine list goes with its owner, as owned windows do.
                if (m_searchWindow)
                    m_searchWindow->hide();
                m_agreementListInTray = m_agreementList && m_agreementList->isVisible();
                if (m_agreementListInTray)
                    m_agreementList->hide();
            });
            m_tray->TrayIcon_Add();
        }
    });
}

void frmMain::MDIForm_Unload()
{
    keepSearchOutcomes();
    m_unloaded = true;
    if (m_engineCheck)
        m_engineCheck->cancel();
    Guarded(moduleName, u"MDIForm_Unload"_s, [this] {
        // Closed, not deleted: its menu may be the one that opened a dialog still on the stack.
        m_searchWindow->Form_Unload();
        m_searchWindow->close();
        if (WindowState() == 0) {
            SaveMainGeometry({Twips::wholeFromPixels(x()), Twips::wholeFromPixels(y()),
                              Twips::wholeFromPixels(width()), Twips::wholeFromPixels(height())});
        }
        m_settings.strKeyWordHistory = KeyWordHistoryText(m_settings.SKeyWord, m_history.entries());
        SaveKeyWordHistory(m_settings.strKeyWordHistory);
        m_tray->TrayIcon_Delete();
    });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_unloaded)
        return;
    endOtherWindows();
    // The child windows unload with the main window.
    m_results->closeAllSubWindows();
    m_statusBar->stopClock();
    MDIForm_Unload();
    emit unloaded();
}

void frmMain::endOtherWindows()
{
    // The program may end from inside a dialog's, a message box's or a menu's
    // own event loop (a signal, the session's end, the tray): end them all, so
    // that the stack unwinds before anything goes. What they hold is deleted
    // with this window, after the program's event loop.
    for (int i = 0; i < 32 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == this || window == m_searchWindow || !window->isVisible())
            continue;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }
}

void frmMain::mnuFileExit_Click()
{
    close();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

void frmMain::mnuSearchEngine_Click(EngineGroup group, int Index)
{
    QAction *item = engineItems(group).at(Index);
    item->setChecked(!item->isChecked());
    m_selection.setSelected(group, Index, item->isChecked());
}

void frmMain::showSelection(EngineGroup group)
{
    // Every item's mark follows the selection, whoever changed it.
    const QList<QAction *> &items = engineItems(group);
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setChecked(m_selection.isSelected(group, i));
}

void frmMain::mnuViewKeybar_Click()
{
    ui->mnuViewKeybar->setChecked(!ui->mnuViewKeybar->isChecked());
    m_keyBar->setVisible(ui->mnuViewKeybar->isChecked());
}

void frmMain::mnuViewStatusBar_Click()
{
    ui->mnuViewStatusBar->setChecked(!ui->mnuViewStatusBar->isChecked());
    m_statusBar->setShown(ui->mnuViewStatusBar->isChecked());
}

void frmMain::mnuViewSearchWin_Click(EngineGroup group)
{
    QAction *item = viewListItem(group);
    item->setChecked(!item->isChecked());
    showEngineLists();
}

void frmMain::showEngineLists()
{
    m_searchWindow->SearchWin_Show(ui->mnuViewSearchJWin->isChecked(), ui->mnuViewSearchWWin->isChecked());
}

void frmMain::mnuViewFore_Click()
{
    ui->mnuViewFore->setChecked(!ui->mnuViewFore->isChecked());
    setTopmost(ui->mnuViewFore->isChecked());
}

void frmMain::setTopmost(bool topmost)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (flags == windowFlags())
        return;
    // QWidget::setWindowFlags would unmap and map the window again, which drops
    // it below its owned engine list: tell the window system directly.
    overrideWindowFlags(flags);
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
}

void frmMain::withoutTopmost(const std::function<void()> &body)
{
    const bool fore = ui->mnuViewFore->isChecked();
    if (fore)
        mnuViewFore_Click();
    body();
    if (fore)
        mnuViewFore_Click();
}

void frmMain::keepOwnedWindowsAbove()
{
    if (m_ownerKeeper)
        m_ownerKeeper->keepAbove();
}

void frmMain::showOptionsDialog(bool fromTray)
{
    watchTrayDialog(ShowMenuOrTrayDialog(this, m_trayOptions, fromTray, [this](QWidget *owner) {
        return new frmOptions(m_settings, m_history, m_selection, owner, &m_engines);
    }));
}

void frmMain::showAboutBox(bool fromTray)
{
    watchTrayDialog(ShowMenuOrTrayDialog(this, m_trayAbout, fromTray,
                                         [](QWidget *owner) { return new frmAbout(owner); }));
}

void frmMain::watchTrayDialog(QDialog *opened)
{
    // The tray icon and applied options act otherwise while a dialog opened
    // from the tray is up, whichever of them it is.
    if (!opened)
        return;
    m_settings.blnTrayDialogOpen = true;
    connect(opened, &QObject::destroyed, this, [this, opened] {
        // A widget says it is destroyed while pointers to it still hold it.
        const auto stillOpen = [opened](QDialog *dialog) { return dialog && dialog != opened; };
        m_settings.blnTrayDialogOpen = stillOpen(m_trayOptions) || stillOpen(m_trayAbout);
    });
}

void frmMain::mnuViewOptions_Click()
{
    withoutTopmost([this] { showOptionsDialog(false); });

    if (m_settings.blnEngineWinChanged && !m_unloaded) {
        ui->mnuViewSearchJWin->setChecked(m_settings.SearchJBar != 0);
        ui->mnuViewSearchWWin->setChecked(m_settings.SearchWBar != 0);
        showEngineLists();
    }
}

void frmMain::showOptions()
{
    // The person agreed that the running windows take the options.
    const bool keyBar = m_settings.Keybar != 0;
    m_keyBar->setVisible(keyBar);
    ui->mnuViewKeybar->setChecked(keyBar);
    const bool statusBar = m_settings.StatusBar != 0;
    m_statusBar->setShown(statusBar);
    ui->mnuViewStatusBar->setChecked(statusBar);
    m_keyBar->setCondition(m_settings.Condition);
    m_keyBar->setTarget(EngineGroup::Japan, m_settings.TargetJ);
    m_keyBar->setTarget(EngineGroup::World, m_settings.TargetW);
}

void frmMain::mnuHelpAbout_Click()
{
    withoutTopmost([this] { showAboutBox(false); });
}

void frmMain::mnuHelpContents_Click()
{
    OpenDocument(u"Help.html"_s);
}

void frmMain::mnuViewFindAll_Click()
{
    m_results->highlightAll(m_keyBar->keyWord().trimmed());
}

void frmMain::mnuViewMarks_Click()
{
    Guarded(moduleName, u"mnuViewMarks_Click"_s, [this] {
        SaveShowAgreement(m_settings, ui->mnuViewMarks->isChecked() ? 0 : 1);
        m_settings.announceShowAgreement();
    });
}

void frmMain::showAgreementOption()
{
    ui->mnuViewMarks->setChecked(ShowAgreement(m_settings) == 1);
}

void frmMain::mnuViewAgreement_Click()
{
    if (!m_agreementList) {
        m_agreementList = new frmAgreement(m_agreement, this);
        connect(m_agreementList, &frmAgreement::shownChanged, m_marker, &AgreementMarker::setListShown);
        connect(m_agreementList, &frmAgreement::revealRequested, m_marker, &AgreementMarker::reveal);
    }
    m_agreementList->showUnminimised();
    m_agreementList->raise();
    m_agreementList->activateWindow();
}

void frmMain::mnuWindowCascade_Click()
{
    m_results->arrange(ResultArea::Cascade);
}

void frmMain::mnuWindowTileHorizontal_Click()
{
    m_results->arrange(ResultArea::TileHorizontal);
}

void frmMain::mnuWindowTileVertical_Click()
{
    m_results->arrange(ResultArea::TileVertical);
}

void frmMain::mnuWindowArrangeIcons_Click()
{
    m_results->arrange(ResultArea::ArrangeIcons);
}

void frmMain::cmdSearch_Click()
{
    Guarded(moduleName, u"cmdSearch_Click"_s, [this] {
        m_keyBar->setKeyWord(trimSpaces(m_keyBar->keyWord()));
        const SearchPlan plan = PlanSearch(m_keyBar->request(), m_selection, m_urls);
        if (m_answerTimeoutMs < 0) {
            // Seconds; read with the first search, as the result windows read their size.
            m_answerTimeoutMs = std::clamp(ReadLong(u"AnswerTimeout"_s, 30), 0, 3600) * 1000;
            m_results->setAnswerTimeout(m_answerTimeoutMs);
        }
        // What the last search's windows reported so far is kept before a new count starts.
        keepSearchOutcomes();
        QList<std::pair<EngineGroup, int>> windows;
        for (const PlannedWindow &planned : plan.windows)
            windows.append({planned.group, planned.index});
        m_tally.start(windows, QDateTime::currentDateTime());
        m_tallyKept = false;
        m_results->showPlan(plan);
        m_marker->startSearch(plan);
        m_results->arrangeByWindowStyle();
        if (!m_keyBar->keyWord().isEmpty())
            m_history.use(m_keyBar->keyWord());
        m_keyBar->showSearched();

        // After the focus hint, which would overwrite it.
        m_results->tellLostCharacters(plan);
        if (plan.lostCharacters.isEmpty()) {
            m_statusBar->endNotice(m_keyBar->keyWordHint());
            return;
        }
        const auto lost = std::count_if(plan.windows.begin(), plan.windows.end(),
                                        [](const PlannedWindow &window) { return window.losesCharacters; });
        m_statusBar->showPassingNotice(u"送信できない文字 「"_s + plan.lostCharacters.join(u"」「"_s)
                                + u"」 を「?」などに置き換えました (ｻｰﾁｴﾝｼﾞﾝ "_s + QString::number(lost) + u" 件)"_s);
    });
}

void frmMain::mdiArea_SearchEnded(EngineGroup group, int index, const SearchOutcome &outcome)
{
    const bool wasComplete = m_tally.complete();
    if (!m_tally.record(group, index, outcome) || !m_tally.complete())
        return;
    m_statusBar->showNotice(m_tally.summary(), true);
    // A page that loaded after its time-out changes what was kept.
    if (wasComplete)
        m_tallyKept = false;
    keepSearchOutcomes();
}

void frmMain::keepSearchOutcomes()
{
    if (m_tallyKept || m_unloaded)
        return;
    m_tallyKept = true;
    Guarded(moduleName, u"cmdSearch_Click"_s, [this] {
        QList<EngineDefinitions::Searched> results;
        for (const SearchTally::Entry &entry : m_tally.entries()) {
            if (entry.outcome)
                results.append({entry.group, entry.index, {m_tally.started(), *entry.outcome}});
        }
        if (results.isEmpty())
            return;
        m_engines.writeSearchOutcomes(results);
        m_searchWindow->applyEngineDefinitions();
    });
}

void frmMain::sbStatusBar_NoticeClick()
{
    QStringList failed;
    QStringList moved;
    for (const SearchTally::Entry &entry : m_tally.entries()) {
        if (!entry.outcome || entry.outcome->outcome.kind == HealthClass::Ok)
            continue;
        const QString line = (entry.group == EngineGroup::Japan ? u"  日本 "_s : u"  海外 "_s)
            + QString::number(entry.index) + u' ' + m_engines.slot(entry.group, entry.index).listCaption + u": "_s
            + SearchOutcomeText(*entry.outcome);
        (entry.outcome->failed() ? failed : moved).append(line);
    }
    QStringList lines{m_tally.summary(), QString()};
    if (failed.isEmpty())
        lines.append(u"失敗したｻｰﾁｴﾝｼﾞﾝはありません。"_s);
    else
        lines += QStringList{u"失敗したｻｰﾁｴﾝｼﾞﾝ:"_s} + failed;
    if (!moved.isEmpty())
        lines += QStringList{QString(), u"移転したｻｰﾁｴﾝｼﾞﾝ (表示には含みます):"_s} + moved;
    withoutTopmost([&lines] { mdlMain::MsgBox(lines.join(u'\n'), mdlMain::vbInformation, u"検索の結果"_s); });
}

// The engine definitions' way into menus, lists and result windows.
void frmMain::applyEngineDefinitions()
{
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i)
            engineItems(group).at(i)->setText(m_engines.slot(group, i).menuCaption);
    }
    m_searchWindow->applyEngineDefinitions();
    m_results->captionAll();
    if (m_trayOptions)
        m_trayOptions->showEngineNames();
    m_engineSets->showEngineSet();
}

void frmMain::showSavedSelections()
{
    qDeleteAll(mnuSearchSaved);
    mnuSearchSaved.clear();
    const QList<SavedSelection> &sets = m_savedSelections.sets();
    for (int i = 0; i < sets.size(); ++i) {
        // A name's "&" is text, not an access key.
        const QString name = QString(sets.at(i).name).replace(u'&', u"&&"_s);
        auto *action = new QAction(i < 9 ? u"&%1 %2"_s.arg(i + 1).arg(name) : name, this);
        action->setObjectName(u"mnuSearchSaved_%1"_s.arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuSearchSaved_Click(i); });
        ui->mnuSearch->insertAction(ui->mnuSearchSave, action);
        mnuSearchSaved.append(action);
    }
    ui->mnuSearchManage->setEnabled(!sets.isEmpty());
}

void frmMain::mnuSearchSaved_Click(int Index)
{
    Guarded(moduleName, u"mnuSearchSaved_Click"_s, [this, Index] {
        const SavedSelection set = m_savedSelections.sets().at(Index);
        for (const EngineGroup group : EngineGroups)
            m_selection.setGroup(group, set.engines[int(group)]);
        m_keyBar->setCondition(set.condition);
        m_keyBar->setTarget(EngineGroup::Japan, set.targets[0] ? 1 : 0);
        m_keyBar->setTarget(EngineGroup::World, set.targets[1] ? 1 : 0);
        m_results->setWindowStyleInUse(set.arrangement);
        m_statusBar->showNotice(u"選択「"_s + set.name + u"」"_s);
    });
}

void frmMain::mnuSearchSave_Click()
{
    Guarded(moduleName, u"mnuSearchSave_Click"_s, [this] {
        const QString title = u"選択を保存"_s;
        SavedSelection set;
        for (const EngineGroup group : EngineGroups)
            set.engines[int(group)] = m_selection.group(group);
        if (set.engines[0].none() && set.engines[1].none()) {
            mdlMain::MsgBox(u"ｻｰﾁｴﾝｼﾞﾝが 1 つも選択されていません。"_s, mdlMain::vbExclamation, title);
            return;
        }
        const SearchRequest request = m_keyBar->request();
        set.condition = request.condition;
        set.targets = request.targets;
        set.arrangement = m_results->arrangementShown();
        std::optional<QString> name;
        withoutTopmost([this, &name, &title] { name = AskSelectionName(this, title, QString()); });
        if (!name)
            return;
        set.name = *name;
        if (m_savedSelections.indexOf(set.name) >= 0
            && mdlMain::MsgBox(u"「"_s + set.name + u"」はもうあります。置き換えますか?"_s,
                               mdlMain::vbYesNo | mdlMain::vbQuestion, title)
                != mdlMain::vbYes)
            return;
        const QString damagedBefore = m_savedSelections.damagedCopy();
        m_savedSelections.save(set);
        if (m_savedSelections.damagedCopy() != damagedBefore)
            m_statusBar->showNotice(u"読めなかったﾌｧｲﾙを "_s + m_savedSelections.damagedCopy() + u" として残しました"_s);
    });
}

void frmMain::mnuSearchManage_Click()
{
    withoutTopmost([this] {
        frmSelections dialog(m_savedSelections, this);
        dialog.exec();
    });
}

void frmMain::mnuSearchEdit_Click()
{
    // Opens on the Japanese list's current row; the list's own menu opens on any row.
    ShowEngineEditor(EngineGroup::Japan, std::max(0, m_searchWindow->currentRow(EngineGroup::Japan)));
}

void frmMain::ShowEngineEditor(EngineGroup group, int index)
{
    Guarded(moduleName, u"mnuSearchEdit_Click"_s, [this, group, index] {
        // Over the report when it is the active window, so that it stays in front of it.
        QWidget *owner = m_checkReport && m_checkReport->isActiveWindow() ? static_cast<QWidget *>(m_checkReport)
                                                                          : this;
        withoutTopmost([this, owner, group, index] {
            frmEngineEdit dialog(m_engines, owner);
            connect(&dialog, &frmEngineEdit::definitionsChanged, this, &frmMain::applyEngineDefinitions);
            dialog.Form_Load(group, index);
            dialog.exec();
        });
    });
}

void frmMain::mnuSearchCheck_Click()
{
    QList<EngineCheck::Target> targets;
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i)
            targets.append({group, i});
    }
    CheckEngines(targets);
}

void frmMain::CheckEngines(const QList<EngineCheck::Target> &targets)
{
    Guarded(moduleName, u"mnuSearchCheck_Click"_s, [this, &targets] {
        if (!m_engineCheck) {
            m_engineCheck = new EngineCheck(createNetProbe(nullptr), this);
            connect(m_engineCheck, &EngineCheck::finished, this, &frmMain::checkFinished);
        }
        if (!m_checkReport) {
            m_checkReport = new frmCheck(m_engineCheck, m_engines, this);
            connect(m_checkReport, &frmCheck::editRequested, this, &frmMain::ShowEngineEditor);
        }
        if (!m_engineCheck->running()) {
            m_checkReport->Form_Load(targets);
            m_engineCheck->start(m_engines, targets, m_checkTimeoutMs);
        }
        m_checkReport->show();
        m_checkReport->raise();
        m_checkReport->activateWindow();
        ui->mnuSearchCheck->setEnabled(!m_engineCheck->running());
        m_searchWindow->setChecking(m_engineCheck->running());
    });
}

void frmMain::checkFinished()
{
    ui->mnuSearchCheck->setEnabled(true);
    if (m_searchWindow)
        m_searchWindow->setChecking(false);
    Guarded(moduleName, u"mnuSearchCheck_Click"_s, [this] {
        // What was checked is kept, also when the check was cancelled.
        if (!m_engineCheck->results().isEmpty())
            m_engines.writeHealth(m_engineCheck->results());
        if (!m_unloaded)
            applyEngineDefinitions();
    });
}

void frmMain::trayIconActivated(bool restore)
{
    Guarded(moduleName, u"MDIForm_MouseMove"_s, [this, restore] {
        if (restore)
            restoreFromTray();
        else
            showTrayMenu();
    });
}

void frmMain::restoreFromTray()
{
    setWindowState(lngWindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    show();
    showEngineLists(); // the engine list comes back with its owner
    if (std::exchange(m_agreementListInTray, false))
        m_agreementList->showUnminimised();

    m_results->arrangeByWindowStyle();
    m_tray->TrayIcon_Delete();
    const bool fore = ui->mnuViewFore->isChecked();
    if (!fore)
        setTopmost(true);
    raise();
    activateWindow();
    if (m_keyBar->isVisible())
        m_keyBar->focusKeyWord();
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
    showAboutBox(true);
}

void frmMain::mnuTrayExit_Click()
{
    if (WindowState() != 1)
        return;
    m_results->arrangeByWindowStyle();
    mnuFileExit_Click();
}

void frmMain::setPresentDaySetFile(const QString &fileName)
{
    m_engineSets->setPresentDaySetFile(fileName);
}

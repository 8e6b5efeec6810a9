#include "gui/main/frmMain.h"
#include "gui/main/WindowOwner.h"

#include "gui/common/ComboHistory.h"
#include "gui/main/KeyLocks.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "gui/common/BrowserWindow.h"
#include "gui/enginelist/frmSearch.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmMain.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSystemTrayIcon>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>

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

Qt::CheckState checkState(qint32 value)
{
    switch (value) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

} // namespace

QPoint OnScreen(const QRect &frame)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(frame))
            return frame.topLeft();
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().topLeft() : frame.topLeft();
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(u":/quorbis/quorbis-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

QString ClockText(const QTime &time)
{
    return time.toString(u"HH:mm:ss"_s);
}

frmMain *MainWindow()
{
    return qobject_cast<frmMain *>(mdlMain::Settings.MainWindow.data());
}

void OpenDocument(const QString &fileName)
{
    const QStringList folders{QDir::currentPath(),
                              QCoreApplication::applicationDirPath() + u"/../share/quorbis"_s,
                              QStringLiteral(QUORBIS_DATA_DIR)};
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder), fileName);
        if (file.exists()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
            return;
        }
    }
}

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent),
      ui(new Ui::frmMain),
      picTime(nullptr),
      timTimer(new QTimer(this)),
      query(*this, &engines)
{
    ui->setupUi(this);
    // A narrow window clips the key bar instead of refusing to shrink.
    ui->picKey->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setWindowIcon(ApplicationIcon());
    createEngineMenus();

    // Status bar panels: hint, CAPS, NUM, date, clock.
    const auto panel = [this](const QString &name, double widthTwips) {
        auto *label = new QLabel(ui->sbStatusBar);
        label->setObjectName(name);
        label->setMinimumWidth(Twips::toPixels(widthTwips));
        label->setAlignment(Qt::AlignCenter);
        // A line of Japanese (a fallback font) is taller than one of Latin
        // letters: hold every panel at that height, or the status bar grows by
        // a pixel whenever a hint shows, and the child windows' area shrinks.
        label->setText(u"あ"_s);
        label->setMinimumHeight(label->sizeHint().height());
        label->clear();
        return label;
    };
    panels[0] = panel(u"sbPanel1"_s, 2540);
    panels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panels[1] = panel(u"sbPanel2"_s, 1005);
    panels[1]->setText(u"CAPS"_s);
    panels[2] = panel(u"sbPanel3"_s, 882);
    panels[2]->setText(u"NUM"_s);
    panels[3] = panel(u"sbPanel4"_s, 1799);
    panels[4] = panel(u"sbPanel5"_s, 1296);
    ui->sbStatusBar->addWidget(panels[0], 1);
    for (int i = 1; i < 5; ++i)
        ui->sbStatusBar->addPermanentWidget(panels[i]);

    picTime = new QLabel(ui->sbStatusBar);
    picTime->setObjectName(u"picTime"_s);
    picTime->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picTime->resize(Twips::toPixels(795), Twips::toPixels(195));
    picTime->hide();

    timTimer->setObjectName(u"timTimer"_s);
    timTimer->setInterval(250);

    // Enter runs the search and Esc clears, wherever the focus is in the key bar.
    const QList<QWidget *> keyBarControls{ui->cboKeyWord, ui->cboCondition, ui->chkJapan, ui->chkWorld,
                                          ui->cmdSearch,  ui->cmdClear,     ui->cmdIe};
    for (QWidget *control : keyBarControls)
        control->installEventFilter(this);
    ui->cboKeyWord->lineEdit()->installEventFilter(this);
    ui->sbStatusBar->installEventFilter(this);
    ui->mdiArea->installEventFilter(this);
    // What is searched is what was typed: history entries are offered, never filled in.
    OfferHistoryInPopup(ui->cboKeyWord);
    ui->cboKeyWord->completer()->popup()->installEventFilter(this);

    connectHandlers();
}

frmMain::~frmMain()
{
    delete ui;
}

void frmMain::createEngineMenus()
{
    for (int i = 0; i < JapanEngineCount; ++i) {
        QAction *action = ui->mnuSearchJ->addAction(engineCaptions(EngineGroup::Japan, i).menu.toString());
        action->setObjectName(u"mnuSearchEngineJ_%1"_s.arg(i));
        action->setCheckable(true);
        connectToggle(action, this, [this, i] { mnuSearchEngineJ_Click(i); });
        mnuSearchEngineJ.append(action);
    }
    for (int i = 0; i < WorldEngineCount; ++i) {
        QAction *action = ui->mnuSearchW->addAction(engineCaptions(EngineGroup::World, i).menu.toString());
        action->setObjectName(u"mnuSearchEngineW_%1"_s.arg(i));
        action->setCheckable(true);
        connectToggle(action, this, [this, i] { mnuSearchEngineW_Click(i); });
        mnuSearchEngineW.append(action);
    }
}

void frmMain::connectHandlers()
{
    connect(ui->mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connectToggle(ui->mnuViewKeybar, this, [this] { mnuViewKeybar_Click(); });
    connectToggle(ui->mnuViewStatusBar, this, [this] { mnuViewStatusBar_Click(); });
    connectToggle(ui->mnuViewSearchJWin, this, [this] { mnuViewSearchJWin_Click(); });
    connectToggle(ui->mnuViewSearchWWin, this, [this] { mnuViewSearchWWin_Click(); });
    connectToggle(ui->mnuViewFore, this, [this] { mnuViewFore_Click(); });
    connect(ui->mnuSearchEdit, &QAction::triggered, this, &frmMain::mnuSearchEdit_Click);
    connect(ui->mnuSearchCheck, &QAction::triggered, this, &frmMain::mnuSearchCheck_Click);
    connect(ui->mnuViewOptions, &QAction::triggered, this, &frmMain::mnuViewOptions_Click);
    connect(ui->mnuViewFindAll, &QAction::triggered, this, &frmMain::mnuViewFindAll_Click);
    connect(ui->mnuWindowCascade, &QAction::triggered, this, &frmMain::mnuWindowCascade_Click);
    connect(ui->mnuWindowTileHorizontal, &QAction::triggered, this, &frmMain::mnuWindowTileHorizontal_Click);
    connect(ui->mnuWindowTileVertical, &QAction::triggered, this, &frmMain::mnuWindowTileVertical_Click);
    connect(ui->mnuWindowArrangeIcons, &QAction::triggered, this, &frmMain::mnuWindowArrangeIcons_Click);
    connect(ui->mnuWindow, &QMenu::aboutToShow, this, &frmMain::rebuildWindowMenu);
    connect(ui->mnuHelpContents, &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    connect(ui->mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(ui->mnuTrayBrowser, &QAction::triggered, this, &frmMain::mnuTrayBrowser_Click);
    connect(ui->mnuTrayOptions, &QAction::triggered, this, &frmMain::mnuTrayOptions_Click);
    connect(ui->mnuTrayContents, &QAction::triggered, this, &frmMain::mnuTrayContents_Click);
    connect(ui->mnuTrayAbout, &QAction::triggered, this, &frmMain::mnuTrayAbout_Click);
    connect(ui->mnuTrayExit, &QAction::triggered, this, &frmMain::mnuTrayExit_Click);
    connect(ui->cboKeyWord->lineEdit(), &QLineEdit::textEdited, this, &frmMain::endReplacedNotice);
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmMain::cmdSearch_Click);
    connect(ui->cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(ui->cmdIe, &QPushButton::clicked, this, &frmMain::cmdIe_Click);
    connect(timTimer, &QTimer::timeout, this, &frmMain::timTimer_Timer);
}

QString frmMain::keyWordText() const
{
    return ui->cboKeyWord->currentText();
}

int frmMain::conditionIndex() const
{
    return ui->cboCondition->currentIndex();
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

frmSearch *frmMain::searchWindow()
{
    if (!m_searchWindow) {
        m_searchWindow = new frmSearch(this);
        m_searchWindow->Form_Load();
    }
    return m_searchWindow;
}

void frmMain::Load()
{
    MDIForm_Load();
}

void frmMain::MDIForm_Load()
{
    SettingsRecord &settings = mdlMain::Settings;

    const WindowGeometry geometry = LoadMainGeometry();
    const QRect frame(Twips::toPixels(geometry.left), Twips::toPixels(geometry.top),
                      Twips::toPixels(geometry.width), Twips::toPixels(geometry.height));
    resize(frame.size());
    move(OnScreen(frame));

    LoadOptions(settings);
    settings.strKeyWordHistory = LoadKeyWordHistory();
    engines.read(EngineDefinitions::defaultFileName());

    searchWindow();
    applyEngineDefinitions();

    placeClock();
    picTime->show();
    timTimer->start();
    timTimer_Timer();

    if (settings.Keybar == 0)
        mnuViewKeybar_Click();
    if (settings.SearchJBar == 1)
        mnuViewSearchJWin_Click();
    if (settings.SearchWBar == 1)
        mnuViewSearchWWin_Click();
    if (settings.StatusBar == 0)
        mnuViewStatusBar_Click();

    ui->cboCondition->setCurrentIndex(settings.Condition);
    ui->chkJapan->setTristate(settings.TargetJ == 2);
    ui->chkJapan->setCheckState(checkState(settings.TargetJ));
    ui->chkWorld->setTristate(settings.TargetW == 2);
    ui->chkWorld->setCheckState(checkState(settings.TargetW));

    frmSearch *search = searchWindow();
    for (int k = 0; k < JapanEngineCount; ++k) {
        if (EngineDigit(settings.SEngineJ, k) == 1)
            mnuSearchEngineJ_Click(k);
    }
    search->setCurrentRow(EngineGroup::Japan, 0);
    for (int k = 0; k < WorldEngineCount; ++k) {
        if (EngineDigit(settings.SEngineW, k) == 1)
            mnuSearchEngineW_Click(k);
    }
    search->setCurrentRow(EngineGroup::World, 0);

    if (settings.SKeyWord == 1) {
        ui->cboKeyWord->addItems(KeyWordHistoryEntries(settings.SKeyWord, settings.strKeyWordHistory));
        if (ui->cboKeyWord->count() > 0)
            ui->cboKeyWord->setCurrentIndex(0);
    }

    nidTray.cbSize = 88;
    nidTray.hWnd = this;
    nidTray.uID = 1;
    nidTray.uFlags = 7;
    nidTray.uCallbackMessage = 512;
    nidTray.hIcon = windowIcon();
    nidTray.szTip = mdlMain::AppTitle;

    settings.blnTrayDialogOpen = false;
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
        if (mdlMain::Settings.TTray == 1 && QSystemTrayIcon::isSystemTrayAvailable()) {
            // Hiding inside the state change confuses some window managers.
            QTimer::singleShot(0, this, [this] {
                if (WindowState() != 1)
                    return;
                hide();
                // The owned engine list goes with its owner, as owned windows do.
                if (m_searchWindow)
                    m_searchWindow->hide();
            });
            TrayIcon_Add();
        }
    });
}

void frmMain::MDIForm_Unload()
{
    m_unloaded = true;
    if (m_engineCheck)
        m_engineCheck->cancel();
    Guarded(moduleName, u"MDIForm_Unload"_s, [this] {
        if (m_searchWindow) {
            m_searchWindow->Form_Unload();
            delete m_searchWindow;
            m_searchWindow = nullptr;
        }
        if (WindowState() == 0) {
            SaveMainGeometry({Twips::wholeFromPixels(x()), Twips::wholeFromPixels(y()),
                              Twips::wholeFromPixels(width()), Twips::wholeFromPixels(height())});
        }
        QStringList entries;
        for (int i = 0; i < ui->cboKeyWord->count(); ++i)
            entries.append(ui->cboKeyWord->itemText(i));
        mdlMain::Settings.strKeyWordHistory = KeyWordHistoryText(mdlMain::Settings.SKeyWord, entries);
        SaveKeyWordHistory(mdlMain::Settings.strKeyWordHistory);
        TrayIcon_Delete();
        mdlMain::Settings.MainWindow = nullptr;
    });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_unloaded)
        return;
    // The child windows unload with the main window.
    ui->mdiArea->closeAllSubWindows();
    timTimer->stop();
    MDIForm_Unload();
    emit unloaded();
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

bool frmMain::event(QEvent *event)
{
    // The first result window makes Qt give this window a new native window;
    // the engine list still names the old one as its owner until shown anew.
    if (event->type() == QEvent::WinIdChange && internalWinId()) {
        if (QWindow *handle = windowHandle())
            handle->installEventFilter(this);
        if (m_nativeWindow && m_nativeWindow != internalWinId())
            keepOwnedWindowsAbove();
        m_nativeWindow = internalWinId();
    }
    if (event->type() == QEvent::UpdateRequest && paceFlush())
        return true;
    return QMainWindow::event(event);
}

bool frmMain::paceFlush()
{
    // Every flush of this window composes all the result windows' pages again,
    // in software where there is no GPU; loading pages would otherwise ask for
    // one at every progress step, caption and status text of every window.
    constexpr int interval = 40; // ms: 25 frames a second
    if (ui->mdiArea->subWindowList().isEmpty() || !m_lastFlush.isValid() || m_lastFlush.elapsed() >= interval) {
        m_lastFlush.start();
        return false;
    }
    if (!m_flushPending) {
        m_flushPending = true;
        QTimer::singleShot(interval - int(m_lastFlush.elapsed()), Qt::PreciseTimer, this, [this] {
            m_flushPending = false;
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        });
    }
    return true;
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeClock();
    MDIForm_Resize();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && m_ownerPending && windowHandle()->isExposed())
            nameEngineListOwner();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == ui->cboKeyWord->completer()->popup()) {
            // Enter while history entries are offered searches what the box shows.
            if (!enter)
                break;
            ui->cboKeyWord->completer()->popup()->hide();
            cmdSearch_Click();
            return true;
        }
        if (enter) {
            // A focused button takes Enter for itself, as Space does.
            if (auto *button = qobject_cast<QPushButton *>(watched); button && button != ui->cmdSearch)
                button->click();
            else
                cmdSearch_Click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cmdClear_Click();
            return true;
        }
        break;
    }
    case QEvent::Resize:
        if (watched == ui->sbStatusBar)
            placeClock();
        else if (watched == ui->mdiArea)
            followAreaRounding();
        break;
    case QEvent::FocusIn:
        // A notice of replaced characters stays until the keyword changes (see noticeReplacedCharacters).
        if (auto *control = qobject_cast<QWidget *>(watched);
            control && control != ui->cboKeyWord->lineEdit() && m_replacedNotice.isEmpty())
            panels[0]->setText(control->toolTip());
        break;
    case QEvent::FocusOut:
        if (watched != ui->cboKeyWord->lineEdit() && m_replacedNotice.isEmpty())
            panels[0]->clear();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::mnuSearchEngineJ_Click(int Index)
{
    QAction *item = mnuSearchEngineJ.at(Index);
    item->setChecked(!item->isChecked());
    searchWindow()->setSelected(EngineGroup::Japan, Index, item->isChecked());
}

void frmMain::mnuSearchEngineW_Click(int Index)
{
    QAction *item = mnuSearchEngineW.at(Index);
    item->setChecked(!item->isChecked());
    searchWindow()->setSelected(EngineGroup::World, Index, item->isChecked());
}

void frmMain::mnuViewKeybar_Click()
{
    ui->mnuViewKeybar->setChecked(!ui->mnuViewKeybar->isChecked());
    ui->picKey->setVisible(ui->mnuViewKeybar->isChecked());
}

void frmMain::mnuViewStatusBar_Click()
{
    ui->mnuViewStatusBar->setChecked(!ui->mnuViewStatusBar->isChecked());
    const bool on = ui->mnuViewStatusBar->isChecked();
    ui->sbStatusBar->setVisible(on);
    if (on)
        timTimer->start();
    else
        timTimer->stop();
    placeClock();
}

void frmMain::mnuViewSearchJWin_Click()
{
    ui->mnuViewSearchJWin->setChecked(!ui->mnuViewSearchJWin->isChecked());
    searchWindow()->lstSearchJ->setVisible(ui->mnuViewSearchJWin->isChecked());
    SearchWin_Show();
}

void frmMain::mnuViewSearchWWin_Click()
{
    ui->mnuViewSearchWWin->setChecked(!ui->mnuViewSearchWWin->isChecked());
    searchWindow()->lstSearchW->setVisible(ui->mnuViewSearchWWin->isChecked());
    SearchWin_Show();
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
    // The window manager keeps an owned window above an owner it manages: wait
    // until this window is on screen (managed) before naming it the owner.
    m_ownerPending = true;
    if (QWindow *handle = windowHandle(); handle && handle->isExposed())
        nameEngineListOwner();
}

void frmMain::nameEngineListOwner()
{
    m_ownerPending = false;
    if (!m_searchWindow || !m_searchWindow->isVisible())
        return;
    // The engine list may have been mapped before this window had its native
    // window, or this window may have a new one since.
    if (QWindow *owned = m_searchWindow->windowHandle())
        owned->setTransientParent(windowHandle());
    // Unmapping and mapping it again would race with the window manager
    // still managing its first map, which can lose the window.
    if (!SetNativeOwner(m_searchWindow, this)) {
        m_searchWindow->hide();
        m_searchWindow->showUnminimised();
    }
    m_searchWindow->raise();
}

void frmMain::mnuViewOptions_Click()
{
    withoutTopmost([this] { showOptionsDialog(false); });

    const SettingsRecord &settings = mdlMain::Settings;
    if (settings.blnEngineWinChanged) {
        frmSearch *search = searchWindow();
        search->lstSearchJ->setVisible(settings.SearchJBar != 0);
        ui->mnuViewSearchJWin->setChecked(settings.SearchJBar != 0);
        search->lstSearchW->setVisible(settings.SearchWBar != 0);
        ui->mnuViewSearchWWin->setChecked(settings.SearchWBar != 0);
        SearchWin_Show();
    }
}

void frmMain::mnuHelpAbout_Click()
{
    withoutTopmost([this] { showAboutBox(false); });
}

QList<QMdiSubWindow *> frmMain::arrangeableWindows() const
{
    QList<QMdiSubWindow *> windows;
    const auto collect = [&windows](const auto &slotList) {
        for (const QPointer<BrowserWindow> &slot : slotList) {
            QMdiSubWindow *sub = slot ? slot->subWindow() : nullptr;
            if (sub && !sub->isHidden() && !sub->isMinimized())
                windows.append(sub);
        }
    };
    collect(frmBrowserJ);
    collect(frmBrowserW);
    // Anything else in the area comes after the engine windows. (Hidden in
    // the tray, the children are not visible but still shown.)
    const auto all = ui->mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : all) {
        if (!windows.contains(sub) && !sub->isHidden() && !sub->isMinimized())
            windows.append(sub);
    }
    return windows;
}

template<typename Arrange>
void frmMain::arrangeInWholeArea(void (frmMain::*handler)(), Arrange &&arrange)
{
    // The area as it is once no scroll bar is needed: scroll bars that show
    // now go once the windows fit, and would leave a strip uncovered. Scrolled
    // back first, so that no scroll offset shifts the windows afterwards.
    QMdiArea *area = ui->mdiArea;
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    arrange(QRect(QPoint(0, 0), area->maximumViewportSize()));
    m_arrangement = {handler, area->maximumViewportSize(), childWindowPlaces()};
}

QList<QPair<QPointer<QMdiSubWindow>, QRect>> frmMain::childWindowPlaces() const
{
    QList<QPair<QPointer<QMdiSubWindow>, QRect>> places;
    const auto all = ui->mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : all) {
        if (!sub->isHidden())
            places.append({sub, sub->geometry()});
    }
    return places;
}

void frmMain::followAreaRounding()
{
    // At a fractional device pixel ratio Qt derives the logical size afresh
    // from the native one, so the area can lose or gain a pixel after an
    // arrangement (it does when the first web view makes Qt re-create the
    // main window's native window). Arranged windows would then overflow by
    // that pixel and bring up both scroll bars.
    if (!m_arrangement.handler)
        return;
    const QSize now = ui->mdiArea->maximumViewportSize();
    const QSize then = m_arrangement.area;
    const qreal ratio = devicePixelRatio();
    if (now == then || ratio == std::floor(ratio) || std::abs(now.width() - then.width()) > 1
        || std::abs(now.height() - then.height()) > 1 || childWindowPlaces() != m_arrangement.places)
        return;
    (this->*m_arrangement.handler)();
}

void frmMain::mnuWindowCascade_Click()
{
    arrangeInWholeArea(&frmMain::mnuWindowCascade_Click, [this](const QRect &) { ui->mdiArea->cascadeSubWindows(); });
}

void frmMain::tile(Qt::Orientation side)
{
    const QList<QMdiSubWindow *> windows = arrangeableWindows();
    if (windows.isEmpty())
        return;
    const int n = int(windows.size());
    arrangeInWholeArea(side == Qt::Vertical ? &frmMain::mnuWindowTileHorizontal_Click
                                            : &frmMain::mnuWindowTileVertical_Click,
                       [&](const QRect &area) {
                           // The slots cover the area exactly, and the last is never the narrower
                           // size: a window that its own minimum size widens overlaps its
                           // neighbour rather than crossing the area's far edge.
                           const int length = side == Qt::Vertical ? area.height() : area.width();
                           const auto edge = [&](int i) { return int(qint64(i) * length / n); };
                           for (int i = 0; i < n; ++i) {
                               const int start = edge(i);
                               const int size = std::max(1, edge(i + 1) - start);
                               windows[i]->showNormal();
                               if (side == Qt::Vertical)
                                   windows[i]->setGeometry(0, start, area.width(), size);
                               else
                                   windows[i]->setGeometry(start, 0, size, area.height());
                           }
                       });
}

void frmMain::mnuWindowTileHorizontal_Click()
{
    tile(Qt::Vertical);
}

void frmMain::mnuWindowTileVertical_Click()
{
    tile(Qt::Horizontal);
}

void frmMain::mnuWindowArrangeIcons_Click()
{
    arrangeInWholeArea(&frmMain::mnuWindowArrangeIcons_Click, [this](const QRect &area) {
        int left = 0;
        const auto all = ui->mdiArea->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow *sub : all) {
            if (sub->isHidden() || !sub->isMinimized())
                continue;
            sub->move(left, area.height() - sub->height());
            left += sub->width();
        }
    });
}

void frmMain::ArrangeByWindowStyle()
{
    switch (mdlMain::Settings.WindowStyle) {
    case 0: mnuWindowCascade_Click(); break;
    case 1: mnuWindowTileHorizontal_Click(); break;
    case 2: mnuWindowTileVertical_Click(); break;
    default: break;
    }
}

void frmMain::rebuildWindowMenu()
{
    QMenu *menu = ui->mnuWindow;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->property("childWindow").toBool() || (action->isSeparator() && action->parent() == menu)) {
            menu->removeAction(action);
            if (action->parent() == menu)
                action->deleteLater();
        }
    }
    const auto windows = ui->mdiArea->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *sub : windows) {
        if (sub->isVisible())
            shown.append(sub);
    }
    if (shown.isEmpty())
        return;
    QAction *separator = menu->addSeparator();
    separator->setParent(menu);
    for (int i = 0; i < shown.size(); ++i) {
        QMdiSubWindow *sub = shown[i];
        const QString number = i < 9 ? u"&%1 "_s.arg(i + 1) : u"%1 "_s.arg(i + 1);
        // A page title's "&" is text, not a mnemonic.
        QAction *action = menu->addAction(number + QString(sub->windowTitle()).replace(u'&', u"&&"_s));
        action->setParent(menu);
        action->setProperty("childWindow", true);
        action->setCheckable(true);
        action->setChecked(sub == ui->mdiArea->activeSubWindow());
        connect(action, &QAction::triggered, sub, [this, sub] { ui->mdiArea->setActiveSubWindow(sub); });
    }
}

void frmMain::mnuHelpContents_Click()
{
    OpenDocument(u"Help.html"_s);
}

void frmMain::placeClock()
{
    if (!picTime || !panels[4])
        return;
    const QRect panel = panels[4]->geometry();
    picTime->setGeometry(panel.x() + Twips::toPixels(60), Twips::toPixels(60),
                         std::max(1, panel.width() - Twips::toPixels(90)),
                         std::max(1, ui->sbStatusBar->height() - Twips::toPixels(80)));
    picTime->raise();
}

namespace {
// Every repaint of the main window recomposes the web pages it holds: only
// touch a label whose text changes (the clock ticks four times a second).
void setChangedText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}
} // namespace

void frmMain::updateLockPanels()
{
    const KeyLockState locks = readKeyLocks();
    panels[1]->setEnabled(locks.caps);
    panels[2]->setEnabled(locks.num);
    setChangedText(panels[3], QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}


void frmMain::timTimer_Timer()
{
    setChangedText(picTime, ClockText(QTime::currentTime()));
    placeClock();
    updateLockPanels();
}

#include "frmBrowser.h"

#include "BrowserIcons.h"
#include "app/ComboHistory.h"
#include "app/Twips.h"
#include "app/mdlMain.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"
#include "ui_frmBrowser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;
using mdlMain::IgnoringErrors;

namespace {

const QString moduleName = u"frmBrowser"_s;
const QString captionSuffix = u" - Quorbis"_s;

int pixels(double twips)
{
    return Twips::toPixels(twips);
}

double twips(int pixels)
{
    return Twips::fromPixels(pixels);
}

// Takes the first address a page that asked for a new window navigates to,
// and hands it to the window that asked; the page itself is never shown.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, frmBrowser *owner) : QWebEnginePage(profile, owner), m_owner(owner)
    {
        connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) { deliver(url); });
        // window.open() without an address never navigates: fall back to the link text.
        QTimer::singleShot(2000, this, [this] { deliver(QUrl()); });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            deliver(url);
        return false;
    }

private:
    void deliver(const QUrl &url)
    {
        if (m_delivered || (!url.isEmpty() && url.toString() == u"about:blank"_s))
            return;
        m_delivered = true;
        m_owner->brwWebBrowser_NewWindow2(url.toString());
        deleteLater();
    }

    frmBrowser *m_owner;
    bool m_delivered = false;
};

class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, frmBrowser *owner, QObject *parent)
        : QWebEnginePage(profile, parent), m_owner(owner)
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        return new NewWindowCatcher(profile(), m_owner);
    }

private:
    frmBrowser *m_owner;
};

} // namespace

std::optional<int> ProgressPercent(qint64 progress, qint64 progressMax)
{
    if (progress == -1 || progressMax == 0 || progress >= progressMax)
        return std::nullopt;
    // 64-bit arithmetic: the product no longer overflows for large figures.
    const double percent = double(progress) * 100.0 / double(progressMax);
    return int(std::clamp(percent, 0.0, 100.0));
}

BrowserWindow *quorbis_createBrowserWindow()
{
    return new frmBrowser;
}

frmBrowser::frmBrowser() : ui(new Ui::frmBrowser), pbProgressBar(nullptr), timTimer(new QTimer(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    createToolBar();

    ui->lblAddress->resize(std::max(ui->lblAddress->width(), ui->lblAddress->sizeHint().width()),
                           ui->lblAddress->height());
    ui->picAddress->resize(width(), pixels(380));
    ui->cboAddress->installEventFilter(this);
    ui->cboAddress->lineEdit()->installEventFilter(this);
    OfferHistoryInPopup(ui->cboAddress);
    ui->cboAddress->completer()->popup()->installEventFilter(this);
    connect(ui->cboAddress, &QComboBox::activated, this, &frmBrowser::cboAddress_Click);

    panels[0] = new QLabel(ui->sbStatusBar);
    panels[0]->setObjectName(u"sbPanel1"_s);
    panels[0]->setMinimumWidth(pixels(2540));
    panels[1] = new QLabel(u"...ｱﾄﾞﾚｽ名..."_s, ui->sbStatusBar);
    panels[1]->setObjectName(u"sbPanel2"_s);
    panels[1]->setMinimumWidth(pixels(2540));
    ui->sbStatusBar->addWidget(panels[0]);
    ui->sbStatusBar->addWidget(panels[1], 1);
    ui->sbStatusBar->resize(width(), std::max(pixels(270), ui->sbStatusBar->sizeHint().height()));

    // The progress bar lives inside the status bar, over panel 1.
    pbProgressBar = new QProgressBar(ui->sbStatusBar);
    pbProgressBar->setObjectName(u"pbProgressBar"_s);
    pbProgressBar->setRange(0, 100);
    pbProgressBar->setTextVisible(false);
    pbProgressBar->hide();

    ui->txtUrl->hide();
    timTimer->setObjectName(u"timTimer"_s);
    timTimer->setInterval(200);
    connect(timTimer, &QTimer::timeout, this, &frmBrowser::timTimer_Timer);
}

frmBrowser::~frmBrowser()
{
    delete ui;
}

void frmBrowser::createToolBar()
{
    QToolBar *bar = ui->tbToolBar;
    const auto add = [this, bar](const QString &key, BrowserIconKind icon, const QString &tip) {
        QAction *action = bar->addAction(BrowserIcon(icon), QString());
        action->setObjectName(key);
        action->setToolTip(tip);
        buttons.insert(key, action);
        buttonKeys.append(key);
        return action;
    };
    QAction *separator = bar->addSeparator();
    separator->setObjectName(u"Sep0"_s);
    buttons.insert(u"Sep0"_s, separator);
    buttonKeys.append(u"Sep0"_s);
    add(u"Back"_s, BrowserIconKind::Back, u"戻る"_s)->setEnabled(false);
    add(u"Forward"_s, BrowserIconKind::Forward, u"進む"_s)->setEnabled(false);
    add(u"Stop"_s, BrowserIconKind::Stop, u"中止"_s);
    add(u"Refresh"_s, BrowserIconKind::Refresh, u"更新"_s);
    add(u"Home"_s, BrowserIconKind::Home, u"ﾎｰﾑ"_s)->setVisible(false);
    add(u"Search"_s, BrowserIconKind::Search, u"検索"_s)->setVisible(false);
    auto *gap = new QWidget(bar);
    gap->setFixedWidth(pixels(180));
    QAction *gapAction = bar->addWidget(gap);
    gapAction->setObjectName(u"Sep1"_s);
    buttons.insert(u"Sep1"_s, gapAction);
    buttonKeys.append(u"Sep1"_s);
    add(u"Browser"_s, BrowserIconKind::Browser, u"ﾌﾞﾗｳｻﾞ表示"_s);
    bar->resize(width(), std::max(pixels(384), bar->sizeHint().height()));
    connect(bar, &QToolBar::actionTriggered, this, [this](QAction *action) { tbToolBar_ButtonClick(action->objectName()); });
}

void frmBrowser::createView()
{
    brwWebBrowser = new QWebEngineView(this);
    brwWebBrowser->setObjectName(u"brwWebBrowser"_s);
    auto *page = new BrowserPage(QWebEngineProfile::defaultProfile(), this, brwWebBrowser);
    brwWebBrowser->setPage(page);

    connect(page, &QWebEnginePage::linkHovered, this, &frmBrowser::brwWebBrowser_StatusTextChange);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int p) { brwWebBrowser_ProgressChange(p, 100); });
    connect(page, &QWebEnginePage::loadStarted, this, &frmBrowser::brwWebBrowser_DownloadBegin);
    // urlChanged already fires when a navigation starts: redirect hops and pages
    // that never load would enter the address list. A finished load has committed.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && !brwWebBrowser->url().isEmpty())
            brwWebBrowser_NavigateComplete2(LocationURL());
    });
    connect(page, &QWebEnginePage::loadFinished, this, &frmBrowser::brwWebBrowser_DownloadComplete);
    QAction *back = page->action(QWebEnginePage::Back);
    QAction *forward = page->action(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this, [this, back] { brwWebBrowser_CommandStateChange(2, back->isEnabled()); });
    connect(forward, &QAction::changed, this,
            [this, forward] { brwWebBrowser_CommandStateChange(1, forward->isEnabled()); });
    brwWebBrowser->show();
}

QString frmBrowser::LocationName() const
{
    return brwWebBrowser ? brwWebBrowser->title() : QString();
}

QString frmBrowser::LocationURL() const
{
    // Encoded as sent: the Japanese engines' query bytes are not UTF-8 and would show as garbage.
    return brwWebBrowser ? QString::fromLatin1(brwWebBrowser->url().toEncoded()) : QString();
}

void frmBrowser::ShowWindow()
{
    if (m_loaded) {
        if (QMdiSubWindow *sub = subWindow())
            sub->show();
        show();
        return;
    }
    m_loaded = true;
    Form_Load();
}

void frmBrowser::Unload()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}

void frmBrowser::EnableTimer()
{
    timTimer->start();
}

void frmBrowser::Navigate(const QString &url)
{
    if (brwWebBrowser)
        brwWebBrowser->load(QUrl(url, QUrl::TolerantMode));
}

void frmBrowser::Form_Load()
{
    Guarded(moduleName, u"Form_Load"_s, [this] {
        const QString widthText = GetSetting(mdlMain::AppTitle, u"Settings"_s, u"BrowserWidth"_s, u"4500"_s);
        const QString heightText = GetSetting(mdlMain::AppTitle, u"Settings"_s, u"BrowserHeight"_s, u"5000"_s);
        // An unreadable size falls back to its default rather than leaving the window unusable.
        const double width = ToSingle(widthText).value_or(4500.0f);
        const double height = ToSingle(heightText).value_or(5000.0f);
        QMdiSubWindow *sub = subWindow();
        QWidget *outer = sub ? static_cast<QWidget *>(sub) : this;

        createView();
        outer->setGeometry(0, 0, std::max(1, pixels(width)), std::max(1, pixels(height)));
        show();
        outer->show();
        ui->tbToolBar->repaint();
        ui->picAddress->repaint();

        if (!StartingAddress.isEmpty()) {
            ui->cboAddress->setEditText(StartingAddress);
            ui->cboAddress->addItem(StartingAddress);
            EnableTimer();
            Navigate(StartingAddress);
        }
    });
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    BrowserWindow::resizeEvent(event);
    Form_Resize();
}

void frmBrowser::Form_Resize()
{
    Guarded(moduleName, u"Form_Resize"_s, [this] {
        QMdiSubWindow *sub = subWindow();
        QWidget *outer = sub ? static_cast<QWidget *>(sub) : this;
        if (outer->isMinimized())
            return;
        if (twips(outer->width()) < 2400)
            outer->resize(pixels(2400), outer->height());
        if (twips(outer->height()) < 2000)
            outer->resize(outer->width(), pixels(2000));

        const SettingsRecord &settings = mdlMain::Settings;
        const auto bar = [](QWidget *widget, qint32 setting) {
            widget->setVisible(setting == 1);
            return setting == 1 ? widget->height() : 0;
        };
        const int toolBar = bar(ui->tbToolBar, settings.BToolBar);
        const int address = bar(ui->picAddress, settings.BAddressBar);
        const int status = bar(ui->sbStatusBar, settings.BStatusBar);
        layoutBars(toolBar, address, status);

        const QRect label = ui->lblAddress->geometry();
        ui->cboAddress->setGeometry(label.x() + label.width(), ui->cboAddress->y(),
                                    std::max(0, width() - label.x() - label.width() - pixels(20)),
                                    ui->cboAddress->height());
        if (brwWebBrowser) {
            brwWebBrowser->setGeometry(pixels(20), toolBar + address + pixels(20), std::max(0, width() - pixels(40)),
                                       std::max(0, height() - toolBar - address - status - pixels(40)));
        }
    });
}

void frmBrowser::layoutBars(int toolBarHeight, int addressHeight, int statusHeight)
{
    // The bars are docked: the tool bar and the address strip at the top, the status bar at the bottom.
    if (toolBarHeight > 0)
        ui->tbToolBar->setGeometry(0, 0, width(), toolBarHeight);
    if (addressHeight > 0)
        ui->picAddress->setGeometry(0, toolBarHeight, width(), addressHeight);
    if (statusHeight > 0)
        ui->sbStatusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    if (m_loaded) {
        m_loaded = false;
        timTimer->stop();
        m_busy = false;
        if (brwWebBrowser) {
            brwWebBrowser->page()->disconnect(this);
            brwWebBrowser->disconnect(this);
            brwWebBrowser->deleteLater();
            brwWebBrowser = nullptr;
        }
        pbProgressBar->hide();
        ui->cboAddress->clear();
        setWindowTitle(QString());
        buttons.value(u"Back"_s)->setEnabled(false);
        buttons.value(u"Forward"_s)->setEnabled(false);
        panels[1]->setText(u"...ｱﾄﾞﾚｽ名..."_s);
        ui->txtUrl->clear();
        Form_Unload();
    }
    event->accept();
}

void frmBrowser::Form_Unload()
{
    Guarded(moduleName, u"Form_Unload"_s, [this] { blnLoadFrm = false; });
}

void frmBrowser::tbToolBar_ButtonClick(const QString &key)
{
    IgnoringErrors([this] { timTimer->start(); });
    if (!brwWebBrowser)
        return;
    if (key == u"Back") {
        IgnoringErrors([this] { brwWebBrowser->back(); });
    } else if (key == u"Forward") {
        IgnoringErrors([this] { brwWebBrowser->forward(); });
    } else if (key == u"Refresh") {
        IgnoringErrors([this] { brwWebBrowser->reload(); });
    } else if (key == u"Home" || key == u"Search") {
        IgnoringErrors([this] { Navigate(StartingAddress); });
    } else if (key == u"Stop") {
        IgnoringErrors([this] { timTimer->stop(); });
        IgnoringErrors([this] { brwWebBrowser->stop(); });
        IgnoringErrors([this] { setWindowTitle(LocationName()); });
        IgnoringErrors([this] { pbProgressBar->hide(); });
    } else if (key == u"Browser") {
        IgnoringErrors([this] { QDesktopServices::openUrl(QUrl(ui->cboAddress->currentText(), QUrl::TolerantMode)); });
    }
}

void frmBrowser::cboAddress_Click()
{
    Guarded(moduleName, u"cboAddress_Click"_s, [this] {
        if (m_blnListUpdating)
            return;
        EnableTimer();
        Navigate(ui->cboAddress->currentText());
    });
}

void frmBrowser::cboAddress_KeyPress(int KeyAscii)
{
    Guarded(moduleName, u"cboAddress_KeyPress"_s, [this, KeyAscii] {
        if (KeyAscii == 13 && !ui->cboAddress->currentText().isEmpty())
            cboAddress_Click();
    });
}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *offered = ui->cboAddress->completer()->popup();
    if (event->type() == QEvent::KeyPress && watched == offered) {
        // Enter while addresses are offered navigates to what the box shows, once.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            offered->hide();
            cboAddress_KeyPress(13);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress
        && (watched == ui->cboAddress || watched == ui->cboAddress->lineEdit())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The combo box forwards its keys to the line edit: act on one of the two only.
        if (watched == ui->cboAddress) {
            cboAddress_KeyPress(enter ? 13 : (key->text().isEmpty() ? 0 : key->text().at(0).unicode()));
            // Passed on, Enter on a listed address would make the box navigate a second time.
            if (enter)
                return true;
        }
    }
    return BrowserWindow::eventFilter(watched, event);
}

void frmBrowser::timTimer_Timer()
{
    if (m_busy)
        return;
    timTimer->stop();
    Form_Resize();
}

void frmBrowser::brwWebBrowser_StatusTextChange(const QString &Text)
{
    panels[1]->setText(Text);
    ui->txtUrl->setText(Text);
}

void frmBrowser::brwWebBrowser_ProgressChange(qint64 Progress, qint64 ProgressMax)
{
    if (const std::optional<int> percent = ProgressPercent(Progress, ProgressMax)) {
        // QProgressBar repaints at once on every change; with many pages loading
        // that recomposes the whole main window each time. Let the change wait
        // for the next ordinary paint instead.
        pbProgressBar->setUpdatesEnabled(false);
        pbProgressBar->setValue(*percent);
        pbProgressBar->setUpdatesEnabled(true);
    }
}

void frmBrowser::brwWebBrowser_CommandStateChange(int Command, bool Enable)
{
    if (Command == 1)
        buttons.value(u"Forward"_s)->setEnabled(Enable);
    else if (Command == 2)
        buttons.value(u"Back"_s)->setEnabled(Enable);
}

void frmBrowser::brwWebBrowser_DownloadBegin()
{
    m_busy = true;
    Form_Resize();
    setWindowTitle(LocationName() + captionSuffix);
    const QRect panel = panels[0]->geometry();
    pbProgressBar->setGeometry(panel.x(), pixels(25), panel.width(),
                               std::max(1, ui->sbStatusBar->height() - pixels(25)));
    pbProgressBar->setUpdatesEnabled(false);
    pbProgressBar->setValue(0);
    pbProgressBar->setMinimum(0);
    pbProgressBar->setMaximum(100);
    pbProgressBar->setUpdatesEnabled(true);
    pbProgressBar->show();
    pbProgressBar->raise();
}

void frmBrowser::brwWebBrowser_DownloadComplete()
{
    m_busy = false;
    IgnoringErrors([this] { setWindowTitle(LocationName()); });
    IgnoringErrors([this] { pbProgressBar->hide(); });
}

void frmBrowser::brwWebBrowser_NavigateComplete2(const QString &URL)
{
    setWindowTitle(LocationName());
    QComboBox *box = ui->cboAddress;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == URL) {
            box->removeItem(i);
            break;
        }
    }
    m_blnListUpdating = true;
    box->insertItem(0, URL);
    box->setCurrentIndex(0);
    box->setEditText(URL);
    cboAddress_Click(); // what selecting from code raises; the flag keeps it from navigating
    m_blnListUpdating = false;
}

void frmBrowser::ShowNotice(const QString &text)
{
    // Panel 1 carries no text of its own (the progress bar covers it while a
    // page loads); panel 2's status text changes with every hovered link.
    panels[0]->setText(text);
}

void frmBrowser::brwWebBrowser_NewWindow2(const QString &url)
{
    Navigate(url.isEmpty() ? ui->txtUrl->text() : url);
}

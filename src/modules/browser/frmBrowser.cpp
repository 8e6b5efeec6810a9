#include "modules/browser/frmBrowser.h"

#include "modules/browser/BrowserIcons.h"
#include "core/browser/BrowserInput.h"
#include "core/browser/LoadOutcome.h"
#include "modules/browser/BrowserProfile.h"
#include "modules/browser/FindBar.h"
#include "modules/browser/PageDialogs.h"
#include "modules/browser/FullScreenWindow.h"
#include "modules/browser/LinkMarks.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/ComboHistory.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "core/settings/SettingsStore.h"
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
#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QAuthenticator>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWheelEvent>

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

// The page of a result window: script dialogs carry the window's caption.
class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, frmBrowser *owner, QObject *parent)
        : QWebEnginePage(profile, parent), m_owner(owner)
    {
    }

protected:
    // No page of its own: a window asked for reaches newWindowRequested.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // An alert says something and asks nothing: the script goes on at once, and
    // the message waits in the window for the person (a page that alerts in a
    // loop holds nothing). Confirm and prompt must return the answer: the
    // script, and Qt WebEngine with it, waits; the rest of the program goes on.
    void javaScriptAlert(const QUrl &, const QString &message) override
    {
        m_owner->pageDialogs()->ask({PageDialogs::Kind::Alert, caption(), message, {}, true},
                                    [](const PageDialogs::Answer &) {});
    }
    bool javaScriptConfirm(const QUrl &, const QString &message) override
    {
        return m_owner->pageDialogs()->askAndWait({PageDialogs::Kind::Confirm, caption(), message, {}, true}).accepted;
    }
    bool javaScriptPrompt(const QUrl &, const QString &message, const QString &defaultValue, QString *result) override
    {
        const PageDialogs::Answer answer =
            m_owner->pageDialogs()->askAndWait({PageDialogs::Kind::Prompt, caption(), message, defaultValue, true});
        if (answer.accepted && result)
            *result = answer.value;
        return answer.accepted;
    }

private:
    QString caption() const
    {
        const QString title = m_owner->windowTitle();
        return title.isEmpty() ? mdlMain::AppTitle : title;
    }

    frmBrowser *m_owner;
};

// Why a certificate could not be verified, in the words of the program.
QString certificateProblem(const QWebEngineCertificateError &error)
{
    switch (error.type()) {
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return u"証明書の名前がｻｲﾄの名前と一致しません。"_s;
    case QWebEngineCertificateError::CertificateDateInvalid:
        return u"証明書の有効期限が切れているか、まだ有効になっていません。"_s;
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return u"証明書の発行元を信頼できません。"_s;
    case QWebEngineCertificateError::CertificateRevoked:
        return u"証明書は失効しています。"_s;
    case QWebEngineCertificateError::CertificateWeakKey:
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
        return u"証明書の暗号が弱すぎます。"_s;
    default:
        return u"証明書に問題があります。"_s + u" ("_s + error.description() + u')';
    }
}

// What a window shows when the process that drew its page has ended.
QString crashPage(const QString &address)
{
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>ﾍﾟｰｼﾞを表示できません</title></head>"
           "<body><h3>このﾍﾟｰｼﾞを表示していた処理が異常終了しました。</h3>"
           "<p><a id=\"reload\" href=\""_s
        + address.toHtmlEscaped() + u"\">再読み込み</a></p></body></html>"_s;
}

} // namespace

std::optional<int> ProgressPercent(qint64 progress, qint64 progressMax)
{
    if (progress == -1 || progressMax == 0 || progress >= progressMax)
        return std::nullopt;
    // 64-bit figures, multiplied in double so that large ones don't overflow.
    const double percent = double(progress) * 100.0 / double(progressMax);
    return int(std::clamp(percent, 0.0, 100.0));
}

BrowserWindow *quorbis_createBrowserWindow(SettingsRecord &settings)
{
    return new frmBrowser(settings);
}

frmBrowser::frmBrowser(SettingsRecord &settings)
    : pbProgressBar(nullptr),
      timTimer(new QTimer(this)),
      ui(new Ui::frmBrowser),
      m_settings(settings),
      m_answerTimer(new QTimer(this))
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
    // How the search went: shown once its page has ended.
    m_outcome = new QLabel(ui->sbStatusBar);
    m_outcome->setObjectName(u"sbOutcome"_s);
    m_outcome->setMinimumWidth(pixels(1800));
    m_outcome->hide();
    ui->sbStatusBar->addPermanentWidget(m_outcome);
    m_answerTimer->setObjectName(u"timAnswer"_s);
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, &frmBrowser::answerTimedOut);
    ui->sbStatusBar->resize(width(), std::max(pixels(270), ui->sbStatusBar->sizeHint().height()));

    // The progress bar lives inside the status bar, over panel 1.
    pbProgressBar = new QProgressBar(ui->sbStatusBar);
    pbProgressBar->setObjectName(u"pbProgressBar"_s);
    pbProgressBar->setRange(0, 100);
    pbProgressBar->setTextVisible(false);
    pbProgressBar->hide();

    ui->txtUrl->hide();
    m_pageDialogs = new PageDialogs(this);
    connect(m_pageDialogs, &PageDialogs::shownChanged, this, &frmBrowser::Form_Resize);
    m_findBar = new FindBar(this);
    connect(m_findBar, &FindBar::findRequested, this, &frmBrowser::findInPage);
    connect(m_findBar, &FindBar::restartRequested, this, [this] {
        // The engine keeps searching the old way for the same text: end that search first.
        if (brwWebBrowser)
            brwWebBrowser->findText(QString());
        findInPage(false);
    });
    connect(m_findBar, &FindBar::closed, this, [this] {
        if (brwWebBrowser)
            brwWebBrowser->findText(QString());
        Form_Resize();
        if (brwWebBrowser)
            brwWebBrowser->setFocus();
    });
    createShortcuts();
    NameControls(this);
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
        // The text is the button's name to a screen reader; the bar shows icons only.
        QAction *action = bar->addAction(BrowserIcon(icon), tip);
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
    // A screen reader names the page by the window it is in.
    // The view itself, not the member: the window lets go of it before it goes.
    const auto nameView = [this, view = brwWebBrowser] {
        view->setAccessibleName(windowTitle().isEmpty() ? u"結果ﾍﾟｰｼﾞ"_s : windowTitle());
    };
    nameView();
    connect(this, &QWidget::windowTitleChanged, brwWebBrowser, nameView);
    auto *page = new BrowserPage(BrowserProfile(m_settings), this, brwWebBrowser);
    brwWebBrowser->setPage(page);
    // Ctrl + wheel zooms: the wheel goes to the widget the view draws into.
    brwWebBrowser->installEventFilter(this);
    const auto children = brwWebBrowser->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);

    connect(page, &QWebEnginePage::linkHovered, this, &frmBrowser::brwWebBrowser_StatusTextChange);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int p) { brwWebBrowser_ProgressChange(p, 100); });
    connect(page, &QWebEnginePage::loadStarted, this, &frmBrowser::brwWebBrowser_DownloadBegin);
    // urlChanged already fires when a navigation starts: redirect hops and pages
    // that never load would enter the address list. A finished load has committed.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        const QUrl url = brwWebBrowser->url();
        // The page the window puts up itself after a crash is no address.
        if (url.isEmpty() || url.scheme() == u"data")
            return;
        if (ok)
            brwWebBrowser_NavigateComplete2(LocationURL());
        else
            showAddress(LocationURL());
    });
    connect(page, &QWebEnginePage::loadFinished, this, &frmBrowser::brwWebBrowser_DownloadComplete);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && m_collectingLinks)
            collectLinks();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        // Chromium keeps a zoom per site: the window's own zoom goes with it.
        if (brwWebBrowser && !qFuzzyCompare(brwWebBrowser->zoomFactor(), m_zoom))
            brwWebBrowser->setZoomFactor(m_zoom);
    });
    connect(page, &QWebEnginePage::certificateError, this, &frmBrowser::certificateError);
    connect(page, &QWebEnginePage::authenticationRequired, this, &frmBrowser::authenticationRequired);
    // A page stopped from asking may ask again once the window goes elsewhere.
    connect(page, &QWebEnginePage::loadStarted, m_pageDialogs, &PageDialogs::pageChanged);
    connect(page, &QWebEnginePage::newWindowRequested, this, &frmBrowser::newWindowRequested);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { renderProcessTerminated(status); });
    connect(page, &QWebEnginePage::fullScreenRequested, this, &frmBrowser::fullScreenRequested);
    connect(page, &QWebEnginePage::findTextFinished, this, &frmBrowser::showMatchCount);
    connect(page, &QWebEnginePage::loadingChanged, this, &frmBrowser::loadingChanged);
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this, &frmBrowser::downloadRequested);
    if (!qFuzzyCompare(m_zoom, 1.0))
        brwWebBrowser->setZoomFactor(m_zoom);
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
    m_pageDialogs->reopen();
    Form_Load();
}

void frmBrowser::Unload()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}

FullScreenWindow *frmBrowser::fullScreenWindow() const
{
    return m_fullScreen;
}

void frmBrowser::HighlightAll(const QString &text)
{
    if (!brwWebBrowser)
        return;
    m_highlighted = text;
    if (text.isEmpty()) {
        panels[0]->clear();
        panels[0]->setStyleSheet(QString());
    }
    brwWebBrowser->findText(text);
}

void frmBrowser::CollectLinks(const QString &selector, bool now)
{
    m_collectingLinks = true;
    m_linkSelector = selector;
    if (now && !m_busy)
        collectLinks();
}

void frmBrowser::StopCollectingLinks()
{
    m_collectingLinks = false;
    ShowMarks(-1, {});
}

void frmBrowser::collectLinks()
{
    if (!brwWebBrowser)
        return;
    const QUrl page = brwWebBrowser->url();
    if (page.scheme() != u"http" && page.scheme() != u"https")
        return;
    const int serial = ++m_linkSerial;
    LinkMarks::collect(brwWebBrowser->page(), serial, m_linkSelector, this,
                       [this, serial, page](const QList<LinkCandidate> &links, bool selected) {
                           emit linksCollected(serial, page, links, selected);
                       });
}

void frmBrowser::ShowMarks(int serial, const QList<LinkMark> &marks)
{
    if (!brwWebBrowser)
        return;
    LinkMarks::show(brwWebBrowser->page(), serial, marks, this, [this](int count) { emit marksShown(count); });
}

void frmBrowser::RevealLink(int serial, int anchor)
{
    if (brwWebBrowser)
        LinkMarks::reveal(brwWebBrowser->page(), serial, anchor);
}

void frmBrowser::EnableTimer()
{
    timTimer->start();
}

void frmBrowser::Search(const QString &url)
{
    if (!brwWebBrowser)
        return;
    m_watch.armed = true;
    m_watch.requested = QUrl(url, QUrl::TolerantMode);
    m_watch.since.start();
    m_outcome->clear();
    m_outcome->hide();
    if (answerTimeoutMs > 0)
        m_answerTimer->start(answerTimeoutMs);
    else
        m_answerTimer->stop();
    Navigate(url);
}

void frmBrowser::Navigate(const QString &url)
{
    if (brwWebBrowser)
        brwWebBrowser->load(QUrl(url, QUrl::TolerantMode));
}

void frmBrowser::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (!m_watch.armed || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    LoadEnd end;
    end.status = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ? LoadEnd::Status::Succeeded
        : info.status() == QWebEngineLoadingInfo::LoadStoppedStatus          ? LoadEnd::Status::Stopped
                                                                             : LoadEnd::Status::Failed;
    end.domain = LoadEnd::Domain(info.errorDomain());
    end.code = info.errorCode();
    end.url = info.url();
    end.errorText = info.errorString();
    if (LoadWasReplaced(end))
        return;
    SearchOutcome outcome;
    outcome.outcome = ClassifyLoad(m_watch.requested, end);
    if (!outcome.failed())
        outcome.elapsedMs = m_watch.since.elapsed();
    m_watch.armed = false;
    m_answerTimer->stop();
    showOutcome(outcome);
    emit searchEnded(outcome);
}

void frmBrowser::answerTimedOut()
{
    if (!m_watch.armed)
        return;
    // The page may still come: the window stays ready to class it.
    SearchOutcome outcome;
    outcome.outcome.kind = HealthClass::Timeout;
    outcome.provisional = true;
    showOutcome(outcome);
    emit searchEnded(outcome);
}

void frmBrowser::showOutcome(const SearchOutcome &outcome)
{
    m_outcome->setText(SearchOutcomeText(outcome));
    const HealthClass kind = outcome.outcome.kind;
    m_outcome->setStyleSheet(kind == HealthClass::Ok      ? QString()
                             : kind == HealthClass::Moved ? u"QLabel { color: #905f00; }"_s
                                                          : u"QLabel { color: #b00000; }"_s);
    m_outcome->setToolTip(u"検索: "_s + m_watch.requested.toString()
                          + (outcome.outcome.target.isEmpty() ? QString() : u"\n移転先: "_s + outcome.outcome.target));
    m_outcome->show();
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
        // Not repaint(): painting at once would flush the main window, and with
        // it every page already open, once per bar of every new window.
        ui->tbToolBar->update();
        ui->picAddress->update();

        if (!StartingAddress.isEmpty()) {
            ui->cboAddress->setEditText(StartingAddress);
            ui->cboAddress->addItem(StartingAddress);
            EnableTimer();
            Search(StartingAddress);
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
        // A window where the result area arranged it keeps the arrangement's size.
        const bool arranged = outer->geometry() == arrangedGeometry;
        if (twips(outer->width()) < 2400 && !arranged)
            outer->resize(pixels(2400), outer->height());
        if (twips(outer->height()) < 2000 && !arranged)
            outer->resize(outer->width(), pixels(2000));

        const SettingsRecord &settings = m_settings;
        const auto bar = [](QWidget *widget, qint32 setting) {
            widget->setVisible(setting == 1);
            return setting == 1 ? widget->height() : 0;
        };
        const int toolBar = bar(ui->tbToolBar, settings.BToolBar);
        const int address = bar(ui->picAddress, settings.BAddressBar);
        const int status = bar(ui->sbStatusBar, settings.BStatusBar);
        layoutBars(toolBar, address, status);
        const int find = m_findBar->isVisible() ? m_findBar->sizeHint().height() : 0;
        if (find > 0)
            m_findBar->setGeometry(0, height() - status - find, width(), find);
        const int question = m_pageDialogs->isVisible()
            ? std::max(m_pageDialogs->sizeHint().height(), m_pageDialogs->heightForWidth(width()))
            : 0;
        if (question > 0)
            m_pageDialogs->setGeometry(0, height() - status - find - question, width(), question);

        const QRect label = ui->lblAddress->geometry();
        ui->cboAddress->setGeometry(label.x() + label.width(), ui->cboAddress->y(),
                                    std::max(0, width() - label.x() - label.width() - pixels(20)),
                                    ui->cboAddress->height());
        if (brwWebBrowser) {
            brwWebBrowser->setGeometry(pixels(20), toolBar + address + pixels(20), std::max(0, width() - pixels(40)),
                                       std::max(0, height() - toolBar - address - status - find - question - pixels(40)));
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
        m_answerTimer->stop();
        m_outcome->clear();
        m_outcome->hide();
        if (std::exchange(m_watch.armed, false)) {
            SearchOutcome withdrawn;
            withdrawn.withdrawn = true;
            emit searchEnded(withdrawn);
        }
        delete m_fullScreen;
        m_findBar->hide();
        m_highlighted.clear();
        timTimer->stop();
        m_busy = false;
        // Questions of the page end as cancelled, and none comes while the window is closed.
        m_pageDialogs->cancelAll(true);
        if (brwWebBrowser) {
            brwWebBrowser->page()->disconnect(this);
            brwWebBrowser->disconnect(this);
            deleteView();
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

void frmBrowser::deleteView()
{
    QPointer<QWebEngineView> view = std::exchange(brwWebBrowser, nullptr);
    if (!m_pageDialogs->waiting()) {
        view->deleteLater();
        return;
    }
    // A script of the page still waits on the stack for its answer: the page
    // goes once that call has returned.
    view->hide();
    connect(m_pageDialogs, &PageDialogs::idle, view, [view] {
        QTimer::singleShot(0, view, [view] { delete view.data(); });
    }, Qt::SingleShotConnection);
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
        Navigate(BrowserInput::typedAddress(ui->cboAddress->currentText()));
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
    if (brwWebBrowser && (watched == brwWebBrowser || brwWebBrowser->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        if (event->type() == QEvent::ChildAdded) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ShortcutOverride) {
            // The page claims Tab with any modifier for itself: Ctrl+Tab belongs
            // to the main window, which moves between the result windows.
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && (key->modifiers() & Qt::ControlModifier))
                return true;
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            m_lastGesture.start();
        } else if (event->type() == QEvent::Wheel) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
                zoom(wheel->angleDelta().y() > 0 ? 1 : -1);
                return true;
            }
        }
        return BrowserWindow::eventFilter(watched, event);
    }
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
    // A hovered link shows over what the window has said, which comes back
    // when the pointer leaves the link. The link last pointed at before the
    // window spoke is usually what it spoke about: Chromium sends it again when
    // the page moves under the pointer or the link takes the focus back, and
    // that does not hide the notice.
    if (Text != m_lastHovered) {
        if (Text.isEmpty() || Text == m_noticeLink)
            showStatus(m_notice, m_noticeAlarm);
        else
            showStatus(Text, false);
    }
    if (!Text.isEmpty())
        m_lastLink = Text;
    m_lastHovered = Text;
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

void frmBrowser::showAddress(const QString &URL)
{
    // What the person is typing stays; the list takes only pages that loaded.
    QLineEdit *edit = ui->cboAddress->lineEdit();
    if (edit->hasFocus() && edit->isModified())
        return;
    m_blnListUpdating = true;
    ui->cboAddress->setEditText(URL);
    m_blnListUpdating = false;
}

void frmBrowser::ShowNotice(const QString &text)
{
    // Panel 1 carries no text of its own (the progress bar covers it while a
    // page loads); panel 2's status text changes with every hovered link.
    panels[0]->setText(text);
    panels[0]->setStyleSheet(QString());
}

void frmBrowser::brwWebBrowser_NewWindow2(const QString &url)
{
    Navigate(url.isEmpty() ? ui->txtUrl->text() : url);
}

void frmBrowser::createShortcuts()
{
    // Only in the result window that has the focus.
    const auto add = [this](const QKeySequence &key, auto act) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    add(QKeySequence::Find, [this] { openFindBar(); });
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)})
        add(key, [this] { zoom(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoom(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoom(0); });
    add(QKeySequence(Qt::Key_F5), [this] { tbToolBar_ButtonClick(u"Refresh"_s); });
    add(QKeySequence(Qt::Key_Escape), [this] {
        if (m_findBar->isVisible() && m_findBar->isAncestorOf(QApplication::focusWidget())) {
            m_findBar->hide();
            emit m_findBar->closed();
        } else {
            // From the address box the key also takes the person back to the page.
            if (brwWebBrowser && ui->picAddress->isAncestorOf(QApplication::focusWidget()))
                brwWebBrowser->setFocus(Qt::ShortcutFocusReason);
            tbToolBar_ButtonClick(u"Stop"_s);
        }
    });
    add(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { tbToolBar_ButtonClick(u"Back"_s); });
    add(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { tbToolBar_ButtonClick(u"Forward"_s); });
    add(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { focusAddress(); });
}

void frmBrowser::openFindBar()
{
    if (!brwWebBrowser)
        return;
    m_highlighted.clear();
    m_findBar->open();
    Form_Resize();
}

void frmBrowser::findInPage(bool backward)
{
    if (!brwWebBrowser)
        return;
    m_highlighted.clear();
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (m_findBar->caseSensitive())
        flags |= QWebEnginePage::FindCaseSensitively;
    brwWebBrowser->findText(m_findBar->text(), flags);
}

void frmBrowser::showMatchCount(const QWebEngineFindTextResult &result)
{
    if (m_highlighted.isEmpty()) {
        m_findBar->showMatches(result.activeMatch(), result.numberOfMatches());
        return;
    }
    // Find across every window: the count where the progress shows while loading.
    const int matches = result.numberOfMatches();
    panels[0]->setText(u"｢%1｣ %2件"_s.arg(m_highlighted).arg(matches));
    panels[0]->setStyleSheet(matches == 0 ? u"QLabel { background: #ff9090; }"_s : QString());
}

void frmBrowser::zoom(int direction)
{
    if (!brwWebBrowser)
        return;
    m_zoom = direction == 0 ? 1.0 : BrowserInput::zoomStep(m_zoom, direction);
    brwWebBrowser->setZoomFactor(m_zoom);
    setStatusNotice(u"拡大率 %1%"_s.arg(qRound(m_zoom * 100)));
}

void frmBrowser::FocusInside()
{
    QWidget *last = focusWidget();
    if (last && last->isVisible())
        last->setFocus(Qt::OtherFocusReason);
    else if (brwWebBrowser)
        brwWebBrowser->setFocus(Qt::OtherFocusReason);
}

void frmBrowser::focusAddress()
{
    if (!ui->picAddress->isVisible())
        return;
    ui->cboAddress->setFocus(Qt::ShortcutFocusReason);
    ui->cboAddress->lineEdit()->selectAll();
}

void frmBrowser::setStatusNotice(const QString &text, bool alarm)
{
    m_notice = text;
    m_noticeAlarm = alarm;
    m_noticeLink = m_lastLink;
    showStatus(text, alarm);
}

void frmBrowser::showStatus(const QString &text, bool alarm)
{
    panels[1]->setText(text);
    panels[1]->setStyleSheet(alarm ? u"QLabel { color: #b00000; }"_s : QString());
}

void frmBrowser::downloadRequested(QWebEngineDownloadRequest *download)
{
    if (!brwWebBrowser || download->page() != brwWebBrowser->page())
        return;
    const QString site = download->url().host();
    // A click of the person's downloads; of what a page starts by itself, only
    // the first of a burst is offered, the rest refused with one notice.
    constexpr int gestureMs = 5000;
    constexpr int burstMs = 10000;
    if (m_lastGesture.isValid() && m_lastGesture.elapsed() < gestureMs) {
        m_lastGesture.invalidate();
    } else if (m_autoDownloads.isValid() && m_autoDownloads.elapsed() < burstMs) {
        m_autoDownloads.start();
        download->cancel();
        setStatusNotice(u"%1 が自動で始めたﾀﾞｳﾝﾛｰﾄﾞ %2 件を拒否しました。"_s.arg(site).arg(++m_refusedDownloads), true);
        return;
    } else {
        m_autoDownloads.start();
        m_refusedDownloads = 0;
    }
    // Nothing is saved where the person has not chosen. The request must be
    // answered before this returns, so the question waits for it.
    const QString offered = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                                .filePath(download->downloadFileName());
    saveDownload(download, m_pageDialogs->askAndWait({PageDialogs::Kind::Save, site,
                                                      u"「%1」を保存しますか？ 保存先:"_s.arg(download->downloadFileName()),
                                                      offered, true}));
}

void frmBrowser::saveDownload(QWebEngineDownloadRequest *download, const PageDialogs::Answer &answer)
{
    if (!answer.accepted || answer.value.trimmed().isEmpty()) {
        download->cancel();
        setStatusNotice(u"ﾀﾞｳﾝﾛｰﾄﾞを取り消しました。"_s);
        return;
    }
    const QFileInfo target(answer.value.trimmed());
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());

    const QString name = target.fileName();
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this, download, name] {
        const qint64 total = download->totalBytes();
        const qint64 received = download->receivedBytes();
        const QRect panel = panels[0]->geometry();
        pbProgressBar->setGeometry(panel.x(), pixels(25), panel.width(),
                                   std::max(1, ui->sbStatusBar->height() - pixels(25)));
        pbProgressBar->setValue(total > 0 ? int(received * 100 / total) : 0);
        pbProgressBar->show();
        pbProgressBar->raise();
        setStatusNotice(u"ﾀﾞｳﾝﾛｰﾄﾞ中: %1 (%2 KB)"_s.arg(name).arg(received / 1024));
    });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, download](QWebEngineDownloadRequest::DownloadState state) {
                switch (state) {
                case QWebEngineDownloadRequest::DownloadCompleted:
                    pbProgressBar->hide();
                    setStatusNotice(u"ﾀﾞｳﾝﾛｰﾄﾞが完了しました: "_s
                                    + QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
                    break;
                case QWebEngineDownloadRequest::DownloadInterrupted:
                    pbProgressBar->hide();
                    setStatusNotice(u"ﾀﾞｳﾝﾛｰﾄﾞに失敗しました: "_s + download->interruptReasonString(), true);
                    break;
                case QWebEngineDownloadRequest::DownloadCancelled:
                    pbProgressBar->hide();
                    setStatusNotice(u"ﾀﾞｳﾝﾛｰﾄﾞを取り消しました。"_s);
                    break;
                default:
                    break;
                }
            });
    download->accept();
}

void frmBrowser::certificateError(const QWebEngineCertificateError &error)
{
    QWebEngineCertificateError pending = error;
    pending.defer();
    const QString host = pending.url().host();
    m_pageDialogs->ask({PageDialogs::Kind::Certificate, u"ｾｷｭﾘﾃｨの警告"_s,
                        host + u" のｻｰﾊﾞｰ証明書を確認できません。\n"_s + certificateProblem(pending)
                            + u"\n第三者がこのｻｲﾄになりすましている可能性があります。"
                              u"進むと、Quorbis を終了するまでこのｻｲﾄの証明書を受け入れます。"_s,
                        {}, pending.isOverridable()},
                       [this, pending, host](const PageDialogs::Answer &answer) mutable {
                           if (answer.accepted) {
                               pending.acceptCertificate();
                           } else {
                               pending.rejectCertificate();
                               setStatusNotice(host + u" の表示を取りやめました(証明書を確認できません)。"_s, true);
                           }
                       });
}

void frmBrowser::authenticationRequired(const QUrl &url, QAuthenticator *authenticator)
{
    const PageDialogs::Answer answer = m_pageDialogs->askAndWait(
        {PageDialogs::Kind::Password, url.host(),
         url.host() + u" がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています。"_s
             + (authenticator->realm().isEmpty() ? QString() : u" (「"_s + authenticator->realm() + u"」)"_s),
         {}, true});
    if (!answer.accepted) {
        *authenticator = QAuthenticator(); // no credentials: the page gets its refusal
        return;
    }
    authenticator->setUser(answer.value);
    authenticator->setPassword(answer.password);
}

void frmBrowser::newWindowRequested(QWebEngineNewWindowRequest &request)
{
    const QUrl url = request.requestedUrl();
    const bool known = !url.isEmpty() && url != QUrl(u"about:blank"_s);
    if (!request.isUserInitiated()) {
        setStatusNotice(u"ﾎﾟｯﾌﾟｱｯﾌﾟ ｳｨﾝﾄﾞｳを阻止しました。"_s + (known ? u" ("_s + url.toString() + u')' : QString()),
                        true);
        return;
    }
    brwWebBrowser_NewWindow2(known ? url.toString() : QString());
}

void frmBrowser::renderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const QString address = LocationURL();
    m_busy = false;
    timTimer->stop();
    pbProgressBar->hide();
    setStatusNotice(u"ﾍﾟｰｼﾞの表示処理が異常終了しました。再読み込みしてください。"_s, true);
    // Not from inside the engine's notice of the end: after it.
    QTimer::singleShot(0, this, [this, address] {
        if (brwWebBrowser)
            brwWebBrowser->setHtml(crashPage(address));
    });
}

void frmBrowser::fullScreenRequested(QWebEngineFullScreenRequest request)
{
    if (request.toggleOn()) {
        if (m_fullScreen || !brwWebBrowser)
            return request.reject();
        request.accept();
        m_fullScreen = new FullScreenWindow(brwWebBrowser);
    } else {
        request.accept();
        delete m_fullScreen;
        if (brwWebBrowser)
            brwWebBrowser->setFocus();
    }
}

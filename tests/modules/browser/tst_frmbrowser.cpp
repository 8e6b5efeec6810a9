#include "../../common/HttpServer.h"
#include "../../common/RecordingStore.h"
#include "../../common/UserInput.h"
#include "BrowserWindows.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "modules/browser/frmBrowser.h"
#include "core/settings/SettingsRecord.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QTcpServer>
#include <QTimer>
#include <QToolBar>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

class tst_frmBrowser : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { m_opened.append(url); }

private:
    QList<QUrl> m_opened;
    HttpServer *m_server = nullptr;
    QMdiArea *m_area = nullptr;
    RecordingStore m_store;

    frmBrowser *open(const QString &startingAddress) { return BrowserWindows::open(m_area, startingAddress); }
    QString url(const char *path) const { return m_server->base() + QLatin1String(path); }
    static QStringList addresses(frmBrowser *b) { return BrowserWindows::addresses(b); }
    static void waitLoaded(frmBrowser *b, const QString &address)
    {
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationURL(), address, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!b->Busy(), 20000);
    }
    // A window that has loaded /a then /b: the address list holds both.
    frmBrowser *openWithHistory()
    {
        frmBrowser *b = open(url("/a"));
        waitLoaded(b, url("/a"));
        b->Navigate(url("/b"));
        waitLoaded(b, url("/b"));
        b->activateWindow();
        if (!QTest::qWaitForWindowActive(b->window()))
            qWarning("browser window not active");
        return b;
    }
    static void typeAddress(frmBrowser *b, const QString &text) { BrowserWindows::typeAddress(b, text); }

private slots:
    void initTestCase()
    {
        m_server = new HttpServer;
        m_server->pages.insert("/hop", HttpServer::redirect("/final"));
        m_server->pages.insert("/popup", HttpServer::html("<html><head><title>popup</title></head><body>"
                                          "<a id='l' href='/target' target='_blank'>new</a></body></html>"));
        setSettingsStore(&m_store);
        m_area = new QMdiArea;
        m_area->resize(1000, 700);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
    }
    void cleanupTestCase()
    {
        delete m_area;
        delete m_server;
        setSettingsStore(nullptr);
    }
    void init()
    {
        mdlMain::Settings.reset();
        m_store.values.clear();
    }
    void cleanup()
    {
        for (QMdiSubWindow *sub : m_area->subWindowList())
            delete sub;
    }

    void toolBar()
    {
        frmBrowser *b = open(QString());
        QCOMPARE(b->buttonKeys, QStringList({u"Sep0"_s, u"Back"_s, u"Forward"_s, u"Stop"_s, u"Refresh"_s, u"Home"_s,
                                             u"Search"_s, u"Sep1"_s, u"Browser"_s}));
        QVERIFY(!b->buttons[u"Back"_s]->isEnabled());
        QVERIFY(!b->buttons[u"Forward"_s]->isEnabled());
        QVERIFY(!b->buttons[u"Home"_s]->isVisible());
        QVERIFY(!b->buttons[u"Search"_s]->isVisible());
        QCOMPARE(b->buttons[u"Browser"_s]->toolTip(), u"ﾌﾞﾗｳｻﾞ表示"_s);
        QCOMPARE(b->buttons[u"Stop"_s]->icon().actualSize(QSize(24, 24)), QSize(24, 24));
        QCOMPARE(child<QLabel>(b, "lblAddress")->text(), u"ｱﾄﾞﾚｽ(&D)"_s);
        QCOMPARE(child<QLabel>(b, "sbPanel2")->text(), u"...ｱﾄﾞﾚｽ名..."_s);
        QCOMPARE(child<QTimer>(b, "timTimer")->interval(), 200);
        // No address: a blank window, an empty box and the timer off.
        QVERIFY(!child<QTimer>(b, "timTimer")->isActive());
        QCOMPARE(child<QComboBox>(b, "cboAddress")->count(), 0);
        QVERIFY(!b->pbProgressBar->isVisible());
    }

    void storedSizeAndAddressList()
    {
        m_store.values = {{u"Settings/BrowserWidth"_s, u"6000"_s}, {u"Settings/BrowserHeight"_s, u"4500"_s}};
        const QString start = url("/start");
        frmBrowser *b = open(start);
        QCOMPARE(b->subWindow()->pos(), QPoint(0, 0));
        QCOMPARE(b->subWindow()->size(), QSize(Twips::toPixels(6000), Twips::toPixels(4500)));
        QCOMPARE(addresses(b), QStringList{start});
        waitLoaded(b, start);
        QCOMPARE(addresses(b), QStringList{start});
        QCOMPARE(b->windowTitle(), u"/start"_s);

        b->Navigate(url("/a"));
        waitLoaded(b, url("/a"));
        b->Navigate(url("/b"));
        waitLoaded(b, url("/b"));
        b->Navigate(url("/a"));
        waitLoaded(b, url("/a"));
        QCOMPARE(addresses(b), QStringList({url("/a"), url("/b"), start}));
        // Selecting the top entry while the list was rewritten navigated nowhere.
        QCOMPARE(m_server->count("/a"), 2);
        QCOMPARE(m_server->count("/b"), 1);
        QTRY_VERIFY(b->buttons[u"Back"_s]->isEnabled());
    }

    void unreadableSizeFallsBack()
    {
        m_store.values = {{u"Settings/BrowserWidth"_s, u"wide"_s}};
        frmBrowser *b = open(QString());
        QCOMPARE(b->subWindow()->size(), QSize(Twips::toPixels(4500), Twips::toPixels(5000)));
    }

    void addressBoxEnter()
    {
        frmBrowser *b = open(url("/one"));
        waitLoaded(b, url("/one"));
        QTRY_VERIFY(!child<QTimer>(b, "timTimer")->isActive()); // the busy poll has seen the page finish
        const int requests = int(m_server->requests.size());
        child<QComboBox>(b, "cboAddress")->setEditText(QString());
        QTest::keyClick(child<QComboBox>(b, "cboAddress"), Qt::Key_Return);
        QVERIFY(!child<QTimer>(b, "timTimer")->isActive());
        QCOMPARE(b->LocationURL(), url("/one"));
        QCOMPARE(int(m_server->requests.size()), requests);

        child<QComboBox>(b, "cboAddress")->setEditText(url("/typed?q=a b"));
        QTest::keyClick(child<QComboBox>(b, "cboAddress"), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count("/typed"), 1, 20000);
    }

    void addressListHoldsCommittedAddresses_data()
    {
        QTest::addColumn<bool>("typed"); // else asked for by a new search
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("listed");
        // With /b then /a in the list before.
        QTest::newRow("typed, redirected") << true << u"/hop"_s << u"/final"_s
                                           << QStringList{u"/final"_s, u"/b"_s, u"/a"_s};
        QTest::newRow("searched, redirected") << false << u"/hop"_s << u"/final"_s
                                              << QStringList{u"/final"_s, u"/b"_s, u"/a"_s};
        QTest::newRow("typed, listed already") << true << u"/a"_s << u"/a"_s << QStringList{u"/a"_s, u"/b"_s};
        QTest::newRow("typed, new") << true << u"/c"_s << u"/c"_s << QStringList{u"/c"_s, u"/b"_s, u"/a"_s};
    }
    void addressListHoldsCommittedAddresses()
    {
        QFETCH(bool, typed);
        QFETCH(QString, address);
        QFETCH(QString, loaded);
        QFETCH(QStringList, listed);
        auto *b = static_cast<CountingBrowser *>(openWithHistory());
        const QByteArray path = address.toLatin1();
        const int before = m_server->count(path);
        QSignalSpy starts(b->brwWebBrowser->page(), &QWebEnginePage::loadStarted);
        b->navigations = 0;
        if (typed) {
            typeAddress(b, m_server->base() + address);
            UserInput::key(b, Qt::Key_Return);
        } else {
            b->EnableTimer();
            b->Navigate(m_server->base() + address);
        }
        waitLoaded(b, url(loaded.toLatin1().constData()));
        // One navigation: asked for once, one request, one load.
        QCOMPARE(b->navigations, 1);
        QCOMPARE(m_server->count(path), before + 1);
        QCOMPARE(starts.size(), 1);
        QStringList expected;
        for (const QString &entry : listed)
            expected.append(url(entry.toLatin1().constData()));
        QCOMPARE(addresses(b), expected);
    }

    void addressOfAPageThatNeverLoadedIsNotListed()
    {
        frmBrowser *b = openWithHistory();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = u"http://127.0.0.1:%1/nothing"_s.arg(closed.serverPort());
        closed.close();
        QSignalSpy finished(b->brwWebBrowser->page(), &QWebEnginePage::loadFinished);
        b->Navigate(refused);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QCOMPARE(addresses(b), QStringList({url("/b"), url("/a")}));
    }

    void leavingTheAddressBoxNavigatesNowhere()
    {
        frmBrowser *b = openWithHistory();
        const int requests = int(m_server->requests.size());
        QSignalSpy starts(b->brwWebBrowser->page(), &QWebEnginePage::loadStarted);
        typeAddress(b, url("/typed-but-left"));
        UserInput::key(b, Qt::Key_Tab);
        QTRY_VERIFY(!child<QComboBox>(b, "cboAddress")->hasFocus());
        UserInput::click(b->brwWebBrowser);
        QCOMPARE(starts.size(), 0);
        QCOMPARE(int(m_server->requests.size()), requests);
        QCOMPARE(b->LocationURL(), url("/b"));
    }

    void pickingAnAddressFromTheList()
    {
        frmBrowser *b = openWithHistory();
        const int before = m_server->count("/a");
        UserInput::click(child<QComboBox>(b, "cboAddress")->lineEdit());
        UserInput::key(b, Qt::Key_Down, Qt::AltModifier); // opens the list
        QTRY_VERIFY(child<QComboBox>(b, "cboAddress")->view()->isVisible());
        UserInput::key(b, Qt::Key_Down);
        UserInput::key(b, Qt::Key_Return);
        waitLoaded(b, url("/a"));
        QCOMPARE(m_server->count("/a"), before + 1);
        QCOMPARE(addresses(b), QStringList({url("/a"), url("/b")}));
    }

    void toolBarButtons()
    {
        frmBrowser *b = openWithHistory();
        const auto press = [b](const char *key) {
            UserInput::click(child<QToolBar>(b, "tbToolBar")->widgetForAction(b->buttons.value(QLatin1String(key))));
        };
        QTRY_VERIFY(b->buttons[u"Back"_s]->isEnabled());
        press("Back");
        waitLoaded(b, url("/a"));
        QTRY_VERIFY(b->buttons[u"Forward"_s]->isEnabled());
        press("Forward");
        waitLoaded(b, url("/b"));
        const int before = m_server->count("/b");
        press("Refresh");
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count("/b"), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!b->Busy(), 20000);

        QDesktopServices::setUrlHandler(u"http"_s, this, "openUrl");
        m_opened.clear();
        typeAddress(b, url("/elsewhere"));
        press("Browser");
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(url("/elsewhere"))});
        QCOMPARE(m_server->count("/elsewhere"), 0);
    }

    void stop()
    {
        frmBrowser *b = open(url("/stop"));
        b->brwWebBrowser_DownloadBegin();
        QVERIFY(b->pbProgressBar->isVisible());
        QVERIFY(b->windowTitle().endsWith(u" - Quorbis"_s));
        b->tbToolBar_ButtonClick(u"Stop"_s);
        QVERIFY(!child<QTimer>(b, "timTimer")->isActive());
        QVERIFY(!b->pbProgressBar->isVisible());
        QVERIFY(!b->windowTitle().endsWith(u" - Quorbis"_s));
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<int>("value"); // -1: unchanged
        QTest::newRow("minus one") << qint64(-1) << qint64(100) << -1;
        QTest::newRow("maximum zero") << qint64(5) << qint64(0) << -1;
        QTest::newRow("at maximum") << qint64(100) << qint64(100) << -1;
        QTest::newRow("past maximum") << qint64(150) << qint64(100) << -1;
        QTest::newRow("50 of 200") << qint64(50) << qint64(200) << 25;
        QTest::newRow("large figures") << qint64(3000000000) << qint64(4000000000) << 75;
        QTest::newRow("above 21474836") << qint64(30000000) << qint64(40000000) << 75;
        QTest::newRow("negative") << qint64(-50) << qint64(100) << 0;
    }
    void progress()
    {
        QFETCH(qint64, progress);
        QFETCH(qint64, maximum);
        QFETCH(int, value);
        const std::optional<int> percent = ProgressPercent(progress, maximum);
        QCOMPARE(percent.has_value(), value >= 0);
        if (percent)
            QCOMPARE(*percent, value);
    }

    void newWindowOpensHere()
    {
        frmBrowser *b = open(url("/popup"));
        waitLoaded(b, url("/popup"));
        QVERIFY(BrowserWindows::clickElement(b, u"#l"_s));
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationURL(), url("/target"), 20000);
        QCOMPARE(m_area->subWindowList().size(), 1);
    }

    void newWindowWithoutAddressUsesStatusText()
    {
        frmBrowser *b = open(QString());
        b->brwWebBrowser_StatusTextChange(url("/hovered"));
        QCOMPARE(child<QLineEdit>(b, "txtUrl")->text(), url("/hovered"));
        b->brwWebBrowser_NewWindow2(QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count("/hovered"), 1, 20000);
    }

    void bars_data()
    {
        QTest::addColumn<int>("toolBar");
        QTest::addColumn<int>("addressBar");
        QTest::addColumn<int>("statusBar");
        QTest::newRow("all shown") << 1 << 1 << 1;
        QTest::newRow("no tool bar") << 0 << 1 << 1;
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("2 is not 1") << 2 << 1 << 2;
    }
    void bars()
    {
        QFETCH(int, toolBar);
        QFETCH(int, addressBar);
        QFETCH(int, statusBar);
        mdlMain::Settings.BToolBar = toolBar;
        mdlMain::Settings.BAddressBar = addressBar;
        mdlMain::Settings.BStatusBar = statusBar;
        frmBrowser *b = open(QString());
        b->Form_Resize();
        QCOMPARE(child<QToolBar>(b, "tbToolBar")->isVisible(), toolBar == 1);
        QCOMPARE(child<QWidget>(b, "picAddress")->isVisible(), addressBar == 1);
        QCOMPARE(child<QStatusBar>(b, "sbStatusBar")->isVisible(), statusBar == 1);
        const int t = toolBar == 1 ? child<QToolBar>(b, "tbToolBar")->height() : 0;
        const int a = addressBar == 1 ? child<QWidget>(b, "picAddress")->height() : 0;
        const int s = statusBar == 1 ? child<QStatusBar>(b, "sbStatusBar")->height() : 0;
        const int margin = Twips::toPixels(20);
        QCOMPARE(b->brwWebBrowser->geometry(),
                 QRect(margin, t + a + margin, b->width() - Twips::toPixels(40), b->height() - t - a - s - Twips::toPixels(40)));
        if (addressBar == 1) {
            const QRect label = child<QLabel>(b, "lblAddress")->geometry();
            QCOMPARE(child<QComboBox>(b, "cboAddress")->x(), label.x() + label.width());
            QCOMPARE(child<QComboBox>(b, "cboAddress")->geometry().right() + 1, b->width() - Twips::toPixels(20));
        }
    }

    void minimumOuterSize()
    {
        frmBrowser *b = open(QString());
        b->subWindow()->resize(40, 30);
        QTRY_COMPARE(b->subWindow()->size(), QSize(Twips::toPixels(2400), Twips::toPixels(2000)));
        b->subWindow()->showMinimized();
        QVERIFY(b->subWindow()->isMinimized());
        b->Form_Resize(); // a minimised window is not laid out
        QVERIFY(b->subWindow()->isMinimized());
    }

    void closedWindowComesBackFresh()
    {
        m_store.values = {{u"Settings/BrowserWidth"_s, u"5250"_s}, {u"Settings/BrowserHeight"_s, u"3750"_s}};
        frmBrowser *b = open(url("/first"));
        waitLoaded(b, url("/first"));
        b->subWindow()->resize(500, 400);
        b->subWindow()->close();
        QVERIFY(!b->blnLoadFrm);
        QVERIFY(!b->subWindow()->isVisible());
        QVERIFY(!b->brwWebBrowser);

        b->StartingAddress = url("/second");
        b->ShowWindow();
        b->blnLoadFrm = true;
        QVERIFY(b->subWindow()->isVisible());
        QCOMPARE(b->subWindow()->size(), QSize(Twips::toPixels(5250), Twips::toPixels(3750)));
        QCOMPARE(addresses(b), QStringList{url("/second")});
        waitLoaded(b, url("/second"));
        QCOMPARE(addresses(b), QStringList{url("/second")});
    }
};

QTEST_MAIN(tst_frmBrowser)
#include "tst_frmbrowser.moc"

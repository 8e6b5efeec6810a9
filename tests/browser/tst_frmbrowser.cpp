#include "../common/HttpServer.h"
#include "../common/RecordingStore.h"
#include "app/Twips.h"
#include "app/mdlMain.h"
#include "browser/frmBrowser.h"
#include "settings/SettingsRecord.h"
#include "ui_frmBrowser.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

class tst_frmBrowser : public QObject
{
    Q_OBJECT

private:
    HttpServer *m_server = nullptr;
    QMdiArea *m_area = nullptr;
    RecordingStore m_store;

    frmBrowser *open(const QString &startingAddress)
    {
        auto *browser = new frmBrowser;
        QMdiSubWindow *sub = m_area->addSubWindow(browser);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        browser->StartingAddress = startingAddress;
        browser->ShowWindow();
        browser->blnLoadFrm = true;
        return browser;
    }
    QString url(const char *path) const { return m_server->base() + QLatin1String(path); }
    static QStringList addresses(frmBrowser *b)
    {
        QStringList list;
        for (int i = 0; i < b->ui->cboAddress->count(); ++i)
            list.append(b->ui->cboAddress->itemText(i));
        return list;
    }
    static void waitLoaded(frmBrowser *b, const QString &address)
    {
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationURL(), address, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!b->Busy(), 20000);
    }

private slots:
    void initTestCase()
    {
        m_server = new HttpServer;
        m_server->pages.insert("/popup", {"<html><head><title>popup</title></head><body>"
                                          "<a id='l' href='/target' target='_blank'>new</a></body></html>"});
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
        mdlMain::Settings = SettingsRecord{};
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
        QCOMPARE(b->ui->lblAddress->text(), u"ｱﾄﾞﾚｽ(&D)"_s);
        QCOMPARE(b->panels[1]->text(), u"...ｱﾄﾞﾚｽ名..."_s);
        QCOMPARE(b->timTimer->interval(), 200);
        // No address: a blank window, an empty box and the timer off.
        QVERIFY(!b->timTimer->isActive());
        QCOMPARE(b->ui->cboAddress->count(), 0);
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
        QTRY_VERIFY(!b->timTimer->isActive()); // the busy poll has seen the page finish
        const int requests = int(m_server->requests.size());
        b->ui->cboAddress->setEditText(QString());
        QTest::keyClick(b->ui->cboAddress, Qt::Key_Return);
        QVERIFY(!b->timTimer->isActive());
        QCOMPARE(b->LocationURL(), url("/one"));
        QCOMPARE(int(m_server->requests.size()), requests);

        b->ui->cboAddress->setEditText(url("/typed?q=a b"));
        QTest::keyClick(b->ui->cboAddress, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count("/typed"), 1, 20000);
    }

    void stop()
    {
        frmBrowser *b = open(url("/stop"));
        b->brwWebBrowser_DownloadBegin();
        QVERIFY(b->pbProgressBar->isVisible());
        QVERIFY(b->windowTitle().endsWith(u" - Quorbis"_s));
        b->tbToolBar_ButtonClick(u"Stop"_s);
        QVERIFY(!b->timTimer->isActive());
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
        b->brwWebBrowser->page()->runJavaScript(u"document.getElementById('l').click()"_s);
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationURL(), url("/target"), 20000);
        QCOMPARE(m_area->subWindowList().size(), 1);
    }

    void newWindowWithoutAddressUsesStatusText()
    {
        frmBrowser *b = open(QString());
        b->brwWebBrowser_StatusTextChange(url("/hovered"));
        QCOMPARE(b->ui->txtUrl->text(), url("/hovered"));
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
        QCOMPARE(b->ui->tbToolBar->isVisible(), toolBar == 1);
        QCOMPARE(b->ui->picAddress->isVisible(), addressBar == 1);
        QCOMPARE(b->ui->sbStatusBar->isVisible(), statusBar == 1);
        const int t = toolBar == 1 ? b->ui->tbToolBar->height() : 0;
        const int a = addressBar == 1 ? b->ui->picAddress->height() : 0;
        const int s = statusBar == 1 ? b->ui->sbStatusBar->height() : 0;
        const int margin = Twips::toPixels(20);
        QCOMPARE(b->brwWebBrowser->geometry(),
                 QRect(margin, t + a + margin, b->width() - Twips::toPixels(40), b->height() - t - a - s - Twips::toPixels(40)));
        if (addressBar == 1) {
            const QRect label = b->ui->lblAddress->geometry();
            QCOMPARE(b->ui->cboAddress->x(), label.x() + label.width());
            QCOMPARE(b->ui->cboAddress->geometry().right() + 1, b->width() - Twips::toPixels(20));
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

#include "../../common/HttpServer.h"
#include "../../common/RecordingStore.h"
#include "BrowserWindows.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsStore.h"

#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(HealthClass)

// How a real result window classes the page of its search.
class tst_SearchOutcome : public QObject
{
    Q_OBJECT

    HttpServer *m_server = nullptr;
    QMdiArea *m_area = nullptr;
    RecordingStore m_store;
    quint16 m_closedPort = 0;

    QString url(const char *path) const { return m_server->base() + QLatin1String(path); }

    // A search in a window of its own, and the outcome its status bar shows once it has ended.
    static frmBrowser *searchIn(QMdiArea *area, const QString &address, int answerTimeoutMs, QSignalSpy **spy)
    {
        auto *browser = new CountingBrowser;
        browser->answerTimeoutMs = answerTimeoutMs;
        *spy = new QSignalSpy(browser, &BrowserWindow::searchEnded);
        (*spy)->setParent(browser);
        QMdiSubWindow *sub = area->addSubWindow(browser);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        browser->StartingAddress = address;
        browser->ShowWindow();
        browser->blnLoadFrm = true;
        return browser;
    }
    static SearchOutcome outcomeAt(const QSignalSpy *spy, qsizetype i)
    {
        return spy->at(i).at(0).value<SearchOutcome>();
    }

private slots:
    void initTestCase()
    {
        // A host no resolver knows, without asking any name server.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--host-resolver-rules=\"MAP nohost.test ~NOTFOUND\"");
        qRegisterMetaType<SearchOutcome>();
        m_server = new HttpServer;
        m_server->pages.insert("/ok", HttpServer::html("<html><head><title>ok</title></head><body>ok</body></html>"));
        HttpServer::Page gone = HttpServer::html("<html><body>not here</body></html>");
        gone.status = "404 Not Found";
        m_server->pages.insert("/gone", gone);
        HttpServer::Page busy = HttpServer::html("<html><body>busy</body></html>");
        busy.status = "503 Service Unavailable";
        m_server->pages.insert("/busy", busy);
        m_server->pages.insert("/same-site", HttpServer::redirect("/ok"));
        HttpServer::Page hangUp;
        hangUp.hangUp = true;
        m_server->pages.insert("/hang-up", hangUp);
        HttpServer::Page silent;
        silent.silent = true;
        m_server->pages.insert("/never", silent);
        HttpServer::Page slow = HttpServer::html("<html><body>slow</body></html>");
        slow.delayMs = 2500;
        m_server->pages.insert("/slow", slow);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_closedPort = probe.serverPort();
        probe.close();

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
    void cleanup()
    {
        for (QMdiSubWindow *sub : m_area->subWindowList())
            delete sub;
    }

    void classes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<HealthClass>("kind");
        QTest::addColumn<QString>("text"); // how the status bar starts
        QTest::addColumn<QString>("colour"); // of the text; empty: the usual
        const QString red = u"#b00000"_s;
        QTest::newRow("shown") << url("/ok") << HealthClass::Ok << u"表示 ("_s << QString();
        QTest::newRow("redirect within the site") << url("/same-site") << HealthClass::Ok << u"表示 ("_s << QString();
        // localhost is another host name than 127.0.0.1, so another site.
        QTest::newRow("moved to another site")
            << url("/moved") << HealthClass::Moved << u"移転 → localhost"_s << u"#905f00"_s;
        QTest::newRow("404") << url("/gone") << HealthClass::HttpError << u"HTTP ｴﾗｰ 404"_s << red;
        QTest::newRow("503") << url("/busy") << HealthClass::HttpError << u"HTTP ｴﾗｰ 503"_s << red;
        QTest::newRow("refused") << u"http://127.0.0.1:%1/search?q=a"_s.arg(m_closedPort) << HealthClass::Refused
                                 << u"接続拒否"_s << red;
        QTest::newRow("closed without an answer") << url("/hang-up") << HealthClass::Refused << u"接続拒否"_s << red;
        QTest::newRow("name not resolved") << u"http://nohost.test/search?q=a"_s << HealthClass::NoHost
                                           << u"名前解決できない"_s << red;
    }
    void classes()
    {
        QFETCH(QString, address);
        QFETCH(HealthClass, kind);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        m_server->pages.insert("/moved", HttpServer::redirect("http://localhost:" + QByteArray::number(m_server->port()) + "/ok"));
        QSignalSpy *spy = nullptr;
        frmBrowser *b = searchIn(m_area, address, 0, &spy);
        QTRY_COMPARE_WITH_TIMEOUT(spy->size(), 1, 20000);
        const SearchOutcome outcome = outcomeAt(spy, 0);
        QCOMPARE(outcome.outcome.kind, kind);
        QCOMPARE(outcome.elapsedMs >= 0, !outcome.failed());
        const QLabel *shown = child<QLabel>(b, "sbOutcome");
        QVERIFY(shown->isVisible());
        QVERIFY2(shown->text().startsWith(text), qPrintable(shown->text()));
        QCOMPARE(shown->text(), SearchOutcomeText(outcome));
        QCOMPARE(shown->styleSheet().contains(u"#"_s), !colour.isEmpty());
        if (!colour.isEmpty())
            QVERIFY(shown->styleSheet().contains(colour));
        // Nothing more comes for this search.
        QTest::qWait(300);
        QCOMPARE(spy->size(), 1);
    }

    // A page that takes longer than the answer time-out counts as 応答なし, and as
    // shown once it loads after all; one that never comes stays 応答なし.
    void answerTimeOut()
    {
        QSignalSpy *slowSpy = nullptr;
        QSignalSpy *neverSpy = nullptr;
        frmBrowser *slow = searchIn(m_area, url("/slow"), 1000, &slowSpy);
        frmBrowser *never = searchIn(m_area, url("/never"), 1000, &neverSpy);
        QTRY_COMPARE_WITH_TIMEOUT(neverSpy->size(), 1, 20000);
        QVERIFY(outcomeAt(neverSpy, 0).provisional);
        QCOMPARE(child<QLabel>(never, "sbOutcome")->text(), u"応答なし"_s);
        QTRY_COMPARE_WITH_TIMEOUT(slowSpy->size(), 2, 20000);
        QCOMPARE(outcomeAt(slowSpy, 0).outcome.kind, HealthClass::Timeout);
        QCOMPARE(outcomeAt(slowSpy, 1).outcome.kind, HealthClass::Ok);
        QVERIFY(outcomeAt(slowSpy, 1).elapsedMs > 1000); // after the time-out
        QVERIFY(child<QLabel>(slow, "sbOutcome")->text().startsWith(u"表示 ("_s));
        // The window that still waits, closed: its search leaves the count.
        never->subWindow()->close();
        QCOMPARE(neverSpy->size(), 2);
        QVERIFY(outcomeAt(neverSpy, 1).withdrawn);
    }

    // Only the search's own page is classed: not the pages the person goes on to.
    void ownNavigationsAreNoSearch()
    {
        QSignalSpy *spy = nullptr;
        frmBrowser *b = searchIn(m_area, url("/ok"), 0, &spy);
        QTRY_COMPARE_WITH_TIMEOUT(spy->size(), 1, 20000);
        BrowserWindows::typeAddress(b, url("/gone"));
        UserInput::key(b, Qt::Key_Return);
        QVERIFY(BrowserWindows::loaded(b, url("/gone")));
        QTest::qWait(300);
        QCOMPARE(spy->size(), 1);
        QVERIFY(child<QLabel>(b, "sbOutcome")->text().startsWith(u"表示"_s));
        // A new search is classed again.
        b->Search(url("/busy"));
        QTRY_COMPARE_WITH_TIMEOUT(spy->size(), 2, 20000);
        QCOMPARE(child<QLabel>(b, "sbOutcome")->text(), u"HTTP ｴﾗｰ 503"_s);
    }
};

QTEST_MAIN(tst_SearchOutcome)
#include "tst_searchoutcome.moc"

#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window's id once it and the engine list are up.
QString waitForWindows()
{
    QStringList main;
    if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
        return {};
    if (!QTest::qWaitFor([] { return !XDoTool::windows(u"^ｻｰﾁｴﾝｼﾞﾝ$"_s).isEmpty(); }, 10000)) {
        qWarning("no engine list; stacking, bottom to top: %s", qPrintable(E2e::stackingOrder().join(u", "_s)));
        return {};
    }
    return main.first();
}

bool engineListAboveMain(QStringList *order)
{
    *order = E2e::stackingOrder();
    const qsizetype main = order->indexOf(u"Quorbis"_s);
    const qsizetype list = order->indexOf(u"ｻｰﾁｴﾝｼﾞﾝ"_s);
    return main >= 0 && list > main;
}

// Opens a menu of the main window with its access key and picks an item with its own.
void menu(const QString &main, const QString &menuKey, const QString &itemKey)
{
    XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
    const qsizetype shown = XDoTool::programWindows().size();
    XDoTool::run({u"key"_s, u"alt+"_s + menuKey});
    if (!QTest::qWaitFor([&] { return XDoTool::programWindows().size() > shown; }, 10000))
        qWarning("the menu did not open");
    XDoTool::run({u"key"_s, itemKey});
}

} // namespace

class tst_E2eStartup : public QObject
{
    Q_OBJECT

private slots:
    void engineListStandsAboveItsOwner_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<bool>("searchFirst");
        QTest::newRow("openbox") << true << false;
        // The first result window makes Qt give the main window a new native window.
        QTest::newRow("openbox, after a search") << true << true;
        QTest::newRow("no window manager") << false << false;
    }
    void engineListStandsAboveItsOwner()
    {
        QFETCH(bool, windowManager);
        QFETCH(bool, searchFirst);
        E2e::XServer x;
        QVERIFY(x.accepts());
        std::unique_ptr<E2e::Helper> manager;
        if (windowManager) {
            manager = E2e::startWindowManager();
            QVERIFY(E2e::windowManagerReady());
        }
        HttpServer proxy;
        int served = 0;
        proxy.handler = [&](const QByteArray &) -> std::optional<HttpServer::Page> {
            ++served;
            return HttpServer::html("<html><body>result</body></html>");
        };
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(proxy.port()));
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=100000000000000000\nSEngineW=00000000000000\nTargetW=0\n"
                              "SKeyWord=1\n[Data]\nKeyWord=quorbis\n");
        QString main;
        if (searchFirst) {
            QVERIFY(!quorbis.startAndPressEnter().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(served > 0, 30000);
            // Only the main window's new native window is left mapped.
            QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^Quorbis$"_s).size() == 1, 10000);
        } else {
            quorbis.start();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!(main = waitForWindows()).isEmpty(), 20000);
        QStringList order;
        if (!QTest::qWaitFor([&] { return engineListAboveMain(&order); }, 10000))
            QFAIL(qPrintable(u"stacking, bottom to top: "_s + order.join(u", "_s)));
        if (!windowManager)
            return;
        // Raising the owner keeps its owned window above it.
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        XDoTool::run({u"windowraise"_s, main});
        if (!QTest::qWaitFor([&] { return engineListAboveMain(&order); }, 10000))
            QFAIL(qPrintable(u"after raising the main window: "_s + order.join(u", "_s)));
    }

    // Started with an empty store, or with a stored geometry that the window
    // manager must honour and that comes back unchanged on File > Exit.
    void startThenFileExit_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("first run") << QByteArray();
        QTest::newRow("stored geometry") << QByteArray("MainLeft=1500\nMainTop=1200\nMainWidth=9000\nMainHeight=6000\n"
                                                       "frmSearchLeft=10800\nfrmSearchTop=1200\n");
    }
    void startThenFileExit()
    {
        QFETCH(QByteArray, stored);
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QuorbisProcess quorbis;
        if (!stored.isEmpty())
            quorbis.writeSettings("[Settings]\n" + stored);
        quorbis.start();
        const QString main = waitForWindows();
        QVERIFY(!main.isEmpty());
        if (stored.isEmpty()) {
            QVERIFY(!QFileInfo::exists(quorbis.settingsFile())); // nothing is written at start-up
        } else {
            // 15 twips to the pixel at 96 dpi: the frame's corner at 100, 80 and
            // inside it, below the title bar, 600 × 400.
            QTRY_COMPARE_WITH_TIMEOUT(XDoTool::geometry(main).size(), QSize(600, 400), 10000);
            const QRect client = XDoTool::geometry(main);
            QVERIFY2(client.x() >= 100 && client.y() > 80 && client.x() < 110 && client.y() < 140,
                     qPrintable(u"placed at %1, %2"_s.arg(client.x()).arg(client.y())));
        }

        menu(main, u"f"_s, u"x"_s); // ﾌｧｲﾙ(&F) > 終了(&X)
        QVERIFY(quorbis.endsCleanly(20000));
        const QStringList keys{u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s, u"MainHeight"_s};
        if (stored.isEmpty()) {
            QCOMPARE(quorbis.stored(u"Settings/MainLeft"_s), u"0"_s);
            QCOMPARE(quorbis.stored(u"Settings/MainWidth"_s), u"12000"_s);
        } else {
            const QStringList values{u"1500"_s, u"1200"_s, u"9000"_s, u"6000"_s};
            for (int k = 0; k < keys.size(); ++k)
                QCOMPARE(quorbis.stored(u"Settings/"_s + keys[k]), values[k]);
        }
        for (const QString &key : keys + QStringList{u"frmSearchLeft"_s, u"frmSearchTop"_s, u"frmSearchWidth"_s,
                                                     u"frmSearchHeight"_s, u"frmSearchSplitter"_s})
            QVERIFY2(!quorbis.stored(u"Settings/"_s + key).isEmpty(), qPrintable(key));
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u""_s);
    }

    void sigtermRunsTheUnload()
    {
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QuorbisProcess quorbis;
        quorbis.writeSettings("[Data]\nKeyWord=older\n");
        quorbis.start();
        const QString main = waitForWindows();
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        XDoTool::run({u"key"_s, u"Escape"_s});
        XDoTool::run({u"type"_s, u"--delay"_s, u"20"_s, u"newer"_s});
        XDoTool::run({u"key"_s, u"Return"_s});
        // Keys are handled in order: once a menu opened after Enter shows, the search has run.
        const qsizetype shown = XDoTool::programWindows().size();
        XDoTool::run({u"key"_s, u"alt+v"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows().size() > shown, 10000);
        XDoTool::run({u"key"_s, u"Escape"_s});

        quorbis.process.terminate(); // SIGTERM, as a session's end sends it
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"newer,older"_s);
        QVERIFY(!quorbis.stored(u"Settings/MainWidth"_s).isEmpty());
        QVERIFY(!quorbis.stored(u"Settings/frmSearchSplitter"_s).isEmpty());
    }

    void helpFromTheInstalledDataFolder()
    {
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QTemporaryDir elsewhere; // a current folder without Help.html
        QuorbisProcess quorbis;
        quorbis.start(elsewhere.path());
        const QString main = waitForWindows();
        QVERIFY(!main.isEmpty());
        menu(main, u"h"_s, u"c"_s); // ﾍﾙﾌﾟ(&H) > 目次(&C)
        const QString installed = QDir(QFileInfo(QStringLiteral(QUORBIS_EXECUTABLE)).absolutePath()
                                       + u"/../share/quorbis"_s)
                                      .canonicalPath()
            + u"/Help.html"_s;
        QTRY_VERIFY_WITH_TIMEOUT(!quorbis.opened().isEmpty(), 10000);
        QCOMPARE(QUrl(quorbis.opened().first()).toLocalFile(), installed);
    }
};

QTEST_GUILESS_MAIN(tst_E2eStartup)
#include "tst_e2e_startup.moc"

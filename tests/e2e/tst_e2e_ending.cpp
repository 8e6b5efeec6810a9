#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keys as xdotool names them, each sent once what it opens is up.
using Keys = QStringList;

// What the engine's result page does.
HttpServer::Page resultPage(const QByteArray &kind)
{
    const auto html = [](const QByteArray &script, const QByteArray &extra = {}) {
        return HttpServer::html("<!DOCTYPE html><html><head><title>result</title></head><body>result" + extra
                                + "<script>" + script + "</script></body></html>");
    };
    if (kind == "alert")
        return html("alert('hello');");
    if (kind == "alert loop")
        return html("for (var i = 0; i < 500; i++) alert('again ' + i);");
    if (kind == "download" || kind == "download burst") {
        const QByteArray count = kind == "download" ? "1" : "30";
        return html("setTimeout(function(){for(var i=0;i<" + count + ";i++){var a=document.createElement('a');"
                    "a.href='/bench-file?'+i;a.download='f'+i;document.body.appendChild(a);a.click();}},50);");
    }
    if (kind == "authentication loop") {
        HttpServer::Page locked = html("", "locked");
        locked.status = "401 Unauthorized";
        locked.headers = "WWW-Authenticate: Basic realm=\"quorbis\"\r\n";
        return locked;
    }
    if (kind == "never answers") {
        HttpServer::Page silent;
        silent.silent = true;
        return silent;
    }
    if (kind == "script never yields")
        return html("setTimeout(function(){ for (;;) {} }, 10);");
    if (kind == "beforeunload")
        return html("window.onbeforeunload = function(e){ e.preventDefault(); e.returnValue = 'stay'; return 'stay'; };"
                    "document.body.addEventListener('click', function(){});");
    return html("");
}

HttpServer::Page file()
{
    HttpServer::Page file;
    file.body = "Quorbis download\n";
    file.contentType = "application/octet-stream";
    file.headers = "Content-Disposition: attachment; filename=\"result.bin\"\r\n";
    return file;
}

QString mainWindow()
{
    QStringList main;
    if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
        return {};
    return main.first();
}
} // namespace

// However the program is ended with a dialog, a message box or a menu open,
// it ends with exit code 0 and writes the session once.
class tst_E2eEnding : public QObject
{
    Q_OBJECT

    HttpServer m_proxy; // the engines' and the health check's hosts, answered here

private slots:
    void endsCleanlyWhateverIsOpen_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("shows"); // the title of what opens; empty: a menu
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("page"); // a page that asks: searched first, then the keys
        QTest::newRow("ｵﾌﾟｼｮﾝ") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGTERM << QByteArray();
        QTest::newRow("ﾊﾞｰｼﾞｮﾝ情報") << Keys{u"alt+h"_s, u"a"_s} << u"ﾊﾞｰｼﾞｮﾝ情報$"_s << SIGTERM << QByteArray();
        QTest::newRow("ｴﾝｼﾞﾝの編集") << Keys{u"alt+s"_s, u"e"_s} << u"^ｴﾝｼﾞﾝの編集$"_s << SIGTERM << QByteArray();
        QTest::newRow("ｴﾝｼﾞﾝの点検") << Keys{u"alt+s"_s, u"k"_s} << u"^ｴﾝｼﾞﾝの点検$"_s << SIGTERM << QByteArray();
        // From the options dialog: six tabs reach its 編集 button.
        QTest::newRow("keyword history editor")
            << Keys{u"alt+v"_s, u"o"_s, u"Tab Tab Tab Tab Tab Tab space"_s} << u"^ｷｰﾜｰﾄﾞ編集$"_s << SIGTERM << QByteArray();
        // A changed option and OK: the question whether to update the windows.
        QTest::newRow("message box") << Keys{u"alt+v"_s, u"o"_s, u"Tab space Return"_s} << u"^設定情報更新$"_s << SIGTERM << QByteArray();
        QTest::newRow("menu") << Keys{u"alt+f"_s} << QString() << SIGTERM << QByteArray();
        QTest::newRow("ｵﾌﾟｼｮﾝ, SIGINT") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGINT << QByteArray();
        QTest::newRow("ｵﾌﾟｼｮﾝ, SIGHUP") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGHUP << QByteArray();
        QTest::newRow("JavaScript alert") << Keys{} << QString() << SIGTERM << QByteArray("alert");
        QTest::newRow("save dialog") << Keys{} << QString() << SIGTERM << QByteArray("download");
    }
    void endsCleanlyWhateverIsOpen()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, shows);
        QFETCH(int, signal);
        QFETCH(QByteArray, page);
        m_proxy.handler = [page](const QByteArray &target) -> std::optional<HttpServer::Page> {
            if (target.contains("/bench-file"))
                return file();
            return page.isEmpty() || target.endsWith("/favicon.ico") ? std::nullopt : std::optional(resultPage(page));
        };
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        env.insert(u"http_proxy"_s, m_proxy.base()); // the health check's requests
        env.insert(u"QT_LOGGING_RULES"_s, u"quorbis.pagedialogs.info=true"_s); // says when a page asks
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=1\n[Data]\nKeyWord=older,oldest\n");
        quorbis.start();
        const QString main = mainWindow();
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        if (!page.isEmpty()) {
            XDoTool::run({u"key"_s, u"Return"_s});
            QTRY_VERIFY_WITH_TIMEOUT(quorbis.errors.contains("a page asks"), 30000);
        }
        for (const QString &key : keys) {
            // Each key opens (or swaps) a window of the program before the next goes.
            const QStringList before = XDoTool::programWindows();
            XDoTool::run(QStringList{u"key"_s} + key.split(u' '));
            if (&key != &keys.last() || shows.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows() != before, 10000);
        }
        if (!shows.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(shows).isEmpty(), 10000);

        ::kill(pid_t(quorbis.process.processId()), signal);
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"older,oldest"_s);
        QVERIFY(!quorbis.stored(u"Settings/MainWidth"_s).isEmpty());
        QVERIFY(!quorbis.stored(u"Settings/frmSearchSplitter"_s).isEmpty());
    }

    // A page that keeps asking holds nothing: while its question shows, the
    // keyword box takes keys and another search runs; Esc, then File > Exit
    // from the keyboard, end the program.
    void pageCannotHoldTheProgram_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("alert loop") << QByteArray("alert loop");
        QTest::newRow("download burst") << QByteArray("download burst");
        QTest::newRow("authentication loop") << QByteArray("authentication loop");
    }
    void pageCannotHoldTheProgram()
    {
        QFETCH(QByteArray, page);
        m_proxy.handler = [page](const QByteArray &target) -> std::optional<HttpServer::Page> {
            if (target.contains("/bench-file"))
                return file();
            if (target.endsWith("/favicon.ico"))
                return std::nullopt;
            return target.contains("nextword") ? std::optional(HttpServer::html("<title>next</title>"))
                                               : std::optional(resultPage(page));
        };
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        env.insert(u"QT_LOGGING_RULES"_s, u"quorbis.pagedialogs.info=true"_s);
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=1\n[Data]\nKeyWord=first\n");
        quorbis.start();
        const QString main = mainWindow();
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        XDoTool::run({u"key"_s, u"Return"_s});
        QTRY_VERIFY_WITH_TIMEOUT(quorbis.errors.contains("a page asks"), 30000);

        // The search left the focus in the keyword box: another search, typed.
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        XDoTool::run({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
        XDoTool::run({u"type"_s, u"--delay"_s, u"20"_s, u"nextword"_s});
        XDoTool::run({u"key"_s, u"Return"_s});
        if (page == "alert loop") // nothing waits: the page of the new search comes
            QTRY_VERIFY_WITH_TIMEOUT(m_proxy.requestList().contains(u"nextword"_s), 30000);
        XDoTool::run({u"key"_s, u"Escape"_s});
        const QStringList before = XDoTool::programWindows();
        XDoTool::run({u"key"_s, u"alt+f"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows() != before, 10000);
        XDoTool::run({u"key"_s, u"x"_s});
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"nextword,first"_s);
    }

    // What a page does to stay cannot keep the program from ending.
    void pageCannotStopTheEnd_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("menu"); // File > Exit from the keyboard, else SIGTERM
        for (const char *page : {"never answers", "script never yields", "beforeunload"}) {
            QTest::addRow("%s, File > Exit", page) << QByteArray(page) << true;
            QTest::addRow("%s, SIGTERM", page) << QByteArray(page) << false;
        }
    }
    void pageCannotStopTheEnd()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, menu);
        m_proxy.handler = [page](const QByteArray &target) -> std::optional<HttpServer::Page> {
            return target.endsWith("/favicon.ico") ? std::nullopt : std::optional(resultPage(page));
        };
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=1\n[Data]\nKeyWord=first\n");
        quorbis.start();
        const QString main = mainWindow();
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        const qsizetype asked = m_proxy.requests.size();
        XDoTool::run({u"key"_s, u"Return"_s});
        QTRY_VERIFY_WITH_TIMEOUT(m_proxy.requests.size() > asked, 30000);
        if (menu) {
            XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
            const QStringList before = XDoTool::programWindows();
            XDoTool::run({u"key"_s, u"alt+f"_s});
            QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows() != before, 10000);
            XDoTool::run({u"key"_s, u"x"_s});
        } else {
            quorbis.process.terminate();
        }
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"first"_s);
    }
};

QTEST_GUILESS_MAIN(tst_E2eEnding)
#include "tst_e2e_ending.moc"

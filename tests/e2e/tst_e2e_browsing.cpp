#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <QDirIterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Files below `folder`, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

} // namespace

// The result windows' cookies, cache and site data from one run of the real
// program to the next.
class tst_E2eBrowsing : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    HttpServer m_proxy;

    QString folder(const char *name) const { return m_home.filePath(QLatin1String(name)); }

    // One run: a search on the first Japanese engine, the page set a cookie and
    // has loaded, then the session ends. Returns the header lines the engine received.
    // `loggingRules` goes to QT_LOGGING_RULES; `errors` takes what the program wrote to stderr.
    QByteArray searchOnce(int privateBrowsing, const QString &loggingRules = {}, QByteArray *errors = nullptr)
    {
        E2e::XServer x;
        QProcessEnvironment env;
        env.insert(u"XDG_CONFIG_HOME"_s, folder("config"));
        env.insert(u"XDG_DATA_HOME"_s, folder("data"));
        env.insert(u"XDG_CACHE_HOME"_s, folder("cache"));
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        if (!loggingRules.isEmpty())
            env.insert(u"QT_LOGGING_RULES"_s, loggingRules);
        QuorbisProcess quorbis(env);
        QDir().mkpath(folder("config") + u"/Quorbis"_s);
        QFile ini(folder("config") + u"/Quorbis/Quorbis.ini"_s);
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[Settings]\nSEngineJ=1\nTargetW=0\nPrivateBrowsing=" + QByteArray::number(privateBrowsing)
                  + "\nSKeyWord=1\n[Data]\nKeyWord=abc\n");
        ini.close();

        const qsizetype before = m_proxy.requests.size();
        quorbis.start();
        QStringList main;
        if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
            return {};
        XDoTool::run({u"windowfocus"_s, u"--sync"_s, main.first()});
        XDoTool::run({u"key"_s, u"Return"_s});
        // The page's picture is asked for once the page, and its cookie, have arrived.
        if (!QTest::qWaitFor([&] { return m_proxy.requests.mid(before).contains("http://www.goo.ne.jp/loaded.gif"); },
                             60000)) {
            qWarning("the result page never loaded");
            return {};
        }
        quorbis.process.terminate();
        if (!quorbis.endsCleanly(20000))
            return {};
        if (errors)
            *errors = quorbis.errors;
        for (qsizetype i = before; i < m_proxy.requests.size(); ++i) {
            if (m_proxy.requests[i].startsWith("http://www.goo.ne.jp/default.asp"))
                return m_proxy.headers[i];
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_proxy.handler = [](const QByteArray &target) -> std::optional<HttpServer::Page> {
            if (!target.startsWith("http://www.goo.ne.jp/default.asp"))
                return std::nullopt;
            HttpServer::Page page = HttpServer::html(
                "<html><head><title>goo</title></head><body>results<img src='/loaded.gif'></body></html>");
            page.headers = "Set-Cookie: pref=ja; Max-Age=86400; Path=/\r\n";
            return page;
        };
    }

    void cookiesAcrossRuns_data()
    {
        QTest::addColumn<int>("privateBrowsing");
        QTest::newRow("kept") << 0;
        QTest::newRow("private browsing") << 1;
    }
    void cookiesAcrossRuns()
    {
        QFETCH(int, privateBrowsing);
        QDir(folder("data")).removeRecursively();
        QDir(folder("cache")).removeRecursively();
        const QByteArray first = searchOnce(privateBrowsing);
        QVERIFY2(!first.isEmpty(), "the first run did not search");
        QVERIFY(!first.contains("Cookie:"));
        const QByteArray second = searchOnce(privateBrowsing);
        QVERIFY2(!second.isEmpty(), "the second run did not search");
        QCOMPARE(second.contains("\r\nCookie: pref=ja"), privateBrowsing == 0);
        if (privateBrowsing == 1) {
            QCOMPARE(filesBelow(folder("data") + u"/Quorbis"_s), QStringList());
            QCOMPARE(filesBelow(folder("cache") + u"/Quorbis"_s), QStringList());
        } else {
            QVERIFY(!filesBelow(folder("data") + u"/Quorbis/WebEngine"_s).isEmpty());
        }
    }

    // A first search from a terminal writes nothing that is not a fault;
    // what Qt WebEngine would tell about its graphics can still be asked for.
    void firstSearchIsQuiet_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("described");
        QTest::newRow("by default") << QString() << false;
        QTest::newRow("asked for") << u"qt.webenginecontext.info=true"_s << true;
    }
    void firstSearchIsQuiet()
    {
        QFETCH(QString, rules);
        QFETCH(bool, described);
        QByteArray errors;
        QVERIFY2(!searchOnce(1, rules, &errors).isEmpty(), "the run did not search");
        QVERIFY2(!errors.contains("must be set before QCoreApplication"), errors.constData());
        QCOMPARE(errors.contains("qt.webenginecontext"), described);
    }
};

QTEST_GUILESS_MAIN(tst_E2eBrowsing)
#include "tst_e2e_browsing.moc"

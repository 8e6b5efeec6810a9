#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTcpServer>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The outcome engines.ini keeps for the last search of Japanese engine `index`.
QString searchKept(const QString &engines, int index)
{
    const QSettings ini(engines, QSettings::IniFormat);
    return ini.value(u"Check.Japan%1/Search"_s.arg(index)).toString();
}

} // namespace

// The real program searches six engines that end six ways; how each ended is
// kept for the engine list, and the main window's count of them opens the list
// of failures.
class tst_E2eOutcomes : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2e::Helper> m_windowManager;

private slots:
    void initTestCase()
    {
        m_windowManager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
    }

    void sixWaysToEnd()
    {
        HttpServer proxy;
        proxy.handler = [](const QByteArray &target) -> std::optional<HttpServer::Page> {
            const QByteArray host = QUrl(QString::fromLatin1(target)).host().toLatin1();
            HttpServer::Page page = HttpServer::html("<html><head><title>" + host + "</title></head><body></body></html>");
            if (host == "engine-404.test")
                page.status = "404 Not Found";
            else if (host == "engine-503.test")
                page.status = "503 Service Unavailable";
            else if (host == "engine-moved.test")
                page = HttpServer::redirect("http://elsewhere.test/landing");
            else if (host == "engine-never.test")
                page.silent = true;
            return page;
        };
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(probe.serverPort()) + "/?q={T}";
        probe.close();

        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(proxy.port()));
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=111111\nTargetW=0\nAnswerTimeout=3\nMainLeft=0\nMainTop=0\n"
                              "MainWidth=15000\nMainHeight=9000\nSKeyWord=1\n[Data]\nKeyWord=abc\n");
        const QList<QByteArray> addresses{"http://engine-ok.test/s?q={T}",    "http://engine-404.test/s?q={T}",
                                          "http://engine-503.test/s?q={T}",   "http://engine-moved.test/s?q={T}",
                                          "http://engine-never.test/s?q={T}", refused};
        QByteArray ini;
        for (int i = 0; i < addresses.size(); ++i) {
            ini += "[Japan" + QByteArray::number(i) + "]\n";
            for (const char *key : {"QueryNone", "QueryAnd", "QueryOr"})
                ini += QByteArray(key) + "=" + addresses[i] + "\n";
        }
        const QString engines = quorbis.config.path() + u"/Quorbis/engines.ini"_s;
        QFile file(engines);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();

        QVERIFY(!quorbis.startAndPressEnter().isEmpty());
        // Every window has ended once the one that never answers counts as 応答なし.
        QVERIFY2(QTest::qWaitFor([&] { return readAll(engines).count("\nSearch=") == 6; }, 60000),
                 qPrintable(QString::fromUtf8(readAll(engines)) + u"\nproxy saw:\n"_s + proxy.requestList()));
        QCOMPARE(searchKept(engines, 0), u"ok 200"_s);
        QCOMPARE(searchKept(engines, 1), u"http 404"_s);
        QCOMPARE(searchKept(engines, 2), u"http 503"_s);
        QCOMPARE(searchKept(engines, 3), u"moved 200 http://elsewhere.test/landing"_s);
        QCOMPARE(searchKept(engines, 4), u"timeout"_s);
        QCOMPARE(searchKept(engines, 5), u"refused"_s);
        QVERIFY(readAll(engines).startsWith(ini));
        const QSettings kept(engines, QSettings::IniFormat);
        QVERIFY(kept.value(u"Check.Japan0/SearchTime"_s).toInt() > 0);
        QVERIFY(!kept.contains(u"Check.Japan1/SearchTime"_s));

        // The engine list marks them at the rows' left: green, amber and red (in
        // the tint of the selected rows, so by hue).
        QStringList list;
        QVERIFY(QTest::qWaitFor([&] { return !(list = XDoTool::windows(u"^ｻｰﾁｴﾝｼﾞﾝ$"_s)).isEmpty(); }, 10000));
        const auto marked = [&](int lowHue, int highHue) {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(list.first().toULongLong()).toImage();
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < std::min(shot.width(), 24); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.hsvSaturation() > 100 && c.value() > 100 && c.hsvHue() >= lowHue && c.hsvHue() <= highHue)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(QTest::qWaitFor([&] { return marked(110, 165); }, 10000)); // 表示
        QVERIFY(marked(35, 60));                                          // 移転
        QVERIFY(marked(330, 359));                                        // failures

        // A click on the count in the status bar, at the main window's bottom left, lists the failures.
        // (The first result window made Qt recreate the main window's native window: look it up again.)
        QRect frame;
        QStringList main;
        QVERIFY(QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty()
                                          && (frame = XDoTool::geometry(main.first())).height() > 100; },
                                20000));
        XDoTool::run({u"mousemove"_s, u"--window"_s, main.first(), u"40"_s, QString::number(frame.height() - 8)});
        XDoTool::run({u"click"_s, u"1"_s});
        QVERIFY(QTest::qWaitFor([] { return !XDoTool::windows(u"^検索の結果$"_s).isEmpty(); }, 10000));
    }
};

int main(int argc, char *argv[])
{
    E2e::XServer x;
    QApplication app(argc, argv);
    tst_E2eOutcomes test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_outcomes.moc"

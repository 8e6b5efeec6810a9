#include "../common/HttpServer.h"
#include "core/search/SearchQuery.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "UrlNormal.h"
#include "XDoTool.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

// The colour of engine window k in the screenshot.
QColor engineColor(int k)
{
    return QColor::fromHsv((k * 360 / 32) % 360, 255, 200);
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

class tst_E2eSearch : public QObject
{
    Q_OBJECT

private slots:
    void allEnginesSideBySide()
    {
        const QString keyword = u"日本語ｶﾞｲﾄﾞ abc"_s;
        SearchQuery expected;
        expected.KeyWord_Set(keyword, ConditionNone);

        // What each engine's window must request, in window order (Japan 0–17, then overseas 0–13).
        QList<QByteArray> wanted;
        for (int i = 0; i < JapanEngineCount; ++i)
            wanted.append(wireForm(expected.strSearchURL[0][i].toLatin1()));
        for (int i = 0; i < WorldEngineCount; ++i)
            wanted.append(wireForm(expected.strSearchURL[1][i].toLatin1()));

        HttpServer proxy;
        QList<QByteArray> received;
        proxy.handler = [&](const QByteArray &target) -> std::optional<HttpServer::Page> {
            const qsizetype k = wanted.indexOf(wireForm(target));
            if (k < 0) {
                if (!target.endsWith("/favicon.ico"))
                    qWarning("unexpected request %s", target.constData());
                return std::nullopt;
            }
            received.append(wireForm(target));
            return HttpServer::html("<html><head><title>" + QByteArray::number(k)
                                    + "</title></head><body style='margin:0;background:"
                                    + engineColor(int(k)).name().toLatin1() + "'></body></html>");
        };

        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(proxy.port()));
        QuorbisProcess quorbis(env);
        // A main window wide enough for 32 windows of their minimum width, the engine list below it.
        // The keyword reaches the box through the stored history: typing it would go
        // through remapped keys, which a loaded machine loses.
        quorbis.writeSettings("[Settings]\nSEngineJ=111111111111111111\nSEngineW=11111111111111\nTargetW=1\n"
                              "MainLeft=0\nMainTop=0\nMainWidth=78000\nMainHeight=13500\n"
                              "frmSearchLeft=0\nfrmSearchTop=14000\nWindowStyle=2\nBToolBar=0\nBAddressBar=0\n"
                              "BStatusBar=0\nSKeyWord=1\n[Data]\nKeyWord="
                              + keyword.toUtf8() + "\n");
        QVERIFY(!quorbis.startAndPressEnter().isEmpty());

        QElapsedTimer clock;
        clock.start();
        if (!QTest::qWaitFor([&] { return received.size() == 32; }, 60000)) {
            QFAIL(qPrintable(u"%1 of 32 engine requests arrived; the proxy saw:\n"_s.arg(received.size())
                             + proxy.requestList()));
        }
        qInfo("32 requests after %lld ms", clock.elapsed());
        QList<QByteArray> sortedReceived = received;
        QList<QByteArray> sortedWanted = wanted;
        std::sort(sortedReceived.begin(), sortedReceived.end());
        std::sort(sortedWanted.begin(), sortedWanted.end());
        QCOMPARE(sortedReceived, sortedWanted);

        // Side by side: a row across the windows shows the 32 pages left to right.
        // The first browser window makes Qt recreate the main window's native
        // window (it switches to a GL-capable surface): look it up again.
        QRect frame;
        QStringList main;
        QTRY_VERIFY_WITH_TIMEOUT(!(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty()
                                     && (frame = XDoTool::geometry(main.first())).width() > 0,
                                 20000);
        const int y = frame.y() + frame.height() / 2;
        const int columns = 32;
        QImage row;
        const auto matches = [&] {
            row = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), y, frame.width(), 1).toImage();
            for (int k = 0; k < columns; ++k) {
                const int x = (k * frame.width()) / columns + frame.width() / columns / 2;
                if (!near(row.pixelColor(x, 0), engineColor(k)))
                    return false;
            }
            return true;
        };
        if (!QTest::qWaitFor(matches, 30000)) {
            QStringList seen;
            for (int k = 0; k < columns; ++k)
                seen.append(row.pixelColor((k * frame.width()) / columns + frame.width() / columns / 2, 0).name());
            QFAIL(qPrintable(u"not side by side, the row shows: "_s + seen.join(u' ')));
        }
        qInfo("side by side after %lld ms", clock.elapsed());
    }
};

int main(int argc, char *argv[])
{
    // 32 windows side by side at their minimum width need a wide screen of the test's own.
    E2e::XServer x(QSize(5200, 1200));
    QApplication app(argc, argv);
    tst_E2eSearch test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_search.moc"

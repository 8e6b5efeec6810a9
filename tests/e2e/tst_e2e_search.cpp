#include "../common/HttpServer.h"
#include "core/layout/TileGrid.h"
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

    std::unique_ptr<E2e::Helper> m_windowManager;

private slots:
    void initTestCase()
    {
        m_windowManager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
    }

    // All 32 engines in a 1600 × 1000 main window: every page in its cell of
    // the grid, inside the result area, none narrower than its cell.
    void allEnginesInTheGrid_data()
    {
        QTest::addColumn<int>("windowStyle");
        QTest::addColumn<int>("side");
        QTest::newRow("side by side") << 2 << int(Qt::Horizontal);
        QTest::newRow("stacked") << 1 << int(Qt::Vertical);
    }
    void allEnginesInTheGrid()
    {
        QFETCH(int, windowStyle);
        QFETCH(int, side);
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
        // A 1600 × 1000 main window at 96 dpi, the engine list beside it. The
        // keyword reaches the box through the stored history: typing it would go
        // through remapped keys, which a loaded machine loses.
        quorbis.writeSettings("[Settings]\nSEngineJ=111111111111111111\nSEngineW=11111111111111\nTargetW=1\n"
                              "MainLeft=0\nMainTop=0\nMainWidth=24000\nMainHeight=15000\n"
                              "frmSearchLeft=24300\nfrmSearchTop=0\nWindowStyle="
                              + QByteArray::number(windowStyle)
                              + "\nBToolBar=0\nBAddressBar=0\nBStatusBar=0\nSKeyWord=1\n[Data]\nKeyWord="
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

        // The first browser window makes Qt recreate the main window's native
        // window (it switches to a GL-capable surface): look it up again.
        QRect frame;
        QStringList main;
        QTRY_VERIFY_WITH_TIMEOUT(!(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty()
                                     && (frame = XDoTool::geometry(main.first())).width() > 0,
                                 20000);
        QImage shot;
        QString problem;
        const auto inGrid = [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(main.first().toULongLong()).toImage();
            // The pages' extent: the result area less the title bars of the top row and the frames.
            QRect pages;
            for (int y = 0; y < shot.height(); y += 2) {
                for (int x = 0; x < shot.width(); x += 2) {
                    const QColor colour = shot.pixelColor(x, y);
                    for (int k = 0; k < 32; ++k) {
                        if (near(colour, engineColor(k))) {
                            pages |= QRect(x, y, 1, 1);
                            break;
                        }
                    }
                }
            }
            if (pages.width() < shot.width() * 9 / 10 || pages.height() < shot.height() / 2) {
                problem = u"the pages cover too little: "_s + QString::number(pages.width()) + u'x'
                    + QString::number(pages.height());
                return false;
            }
            const QList<QRect> cells = TileGrid(32, pages, Qt::Orientation(side));
            for (int k = 0; k < 32; ++k) {
                const QRect cell = cells[k];
                const int y = cell.top() + cell.height() * 3 / 5;
                // Across the cell, short of the frames between the windows.
                for (const int x : {cell.left() + cell.width() / 8, cell.center().x(), cell.right() - cell.width() / 8}) {
                    if (!near(shot.pixelColor(x, y), engineColor(k))) {
                        problem = u"engine %1's cell %2,%3 %4x%5 shows %6 at %7,%8"_s.arg(k)
                                      .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())
                                      .arg(shot.pixelColor(x, y).name()).arg(x).arg(y);
                        return false;
                    }
                }
            }
            return true;
        };
        const bool arranged = QTest::qWaitFor(inGrid, 30000);
        // Pictures for the documentation, or of a failure, when asked for.
        if (const QString folder = qEnvironmentVariable("QUORBIS_SCREENSHOTS"); !folder.isEmpty())
            shot.save(folder + (side == Qt::Horizontal ? u"/tiled-side-by-side.png"_s : u"/tiled-stacked.png"_s));
        if (!arranged)
            QFAIL(qPrintable(problem));
        qInfo("in the grid after %lld ms", clock.elapsed());
    }
};

int main(int argc, char *argv[])
{
    E2e::XServer x(QSize(1920, 1200));
    QApplication app(argc, argv);
    tst_E2eSearch test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_search.moc"

// The yardstick: 32 bare QWebEngineViews (BENCH_ENGINES fewer) in a main
// window, on the same addresses and in the same grid, then the same views
// loading the repeat search's addresses.
//   bench_search_minimal cold|warm
// cold: the first search starts Qt WebEngine; warm: its profile was made before (timed).
#include "BenchSupport.h"
#include "core/layout/TileGrid.h"
#include "core/search/SearchQuery.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

QStringList addresses(int which)
{
    SearchQuery query;
    query.KeyWord_Set(QString::fromUtf8(benchKeyword(which)), ConditionNone);
    QStringList urls;
    for (int i = 0; i < JapanEngineCount; ++i)
        urls.append(query.strSearchURL[0][i]);
    for (int i = 0; i < WorldEngineCount; ++i)
        urls.append(query.strSearchURL[1][i]);
    return urls.mid(0, benchEngines());
}

QList<QObject *> firstSearch(QMdiArea *area, QList<QWebEngineView *> &views)
{
    QList<QMdiSubWindow *> windows;
    QList<QObject *> watched;
    for (const QString &url : addresses(0)) {
        auto *view = new QWebEngineView;
        QMdiSubWindow *sub = area->addSubWindow(view);
        sub->setGeometry(0, 0, 300, 333); // the size Quorbis opens its windows at
        sub->show();
        view->load(QUrl(url));
        views.append(view);
        windows.append(sub);
        watched.append(view);
    }
    // In the grid Quorbis arranges its windows in (side by side, its default).
    const QList<QRect> cells = TileGrid(int(windows.size()), area->viewport()->rect(), Qt::Horizontal);
    for (int i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(cells[i]);
    return watched;
}

QList<QObject *> repeatSearch(const QList<QWebEngineView *> &views)
{
    const QStringList urls = addresses(1);
    QList<QObject *> watched;
    for (int i = 0; i < views.size(); ++i) {
        views[i]->load(QUrl(urls[i]));
        watched.append(views[i]);
    }
    return watched;
}
} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("cold");
    if (mode != "cold" && mode != "warm") {
        std::fprintf(stderr, "usage: bench_search_minimal cold|warm\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    BenchServer server;
    useBenchProxy(server.port());

    QMainWindow window;
    auto *area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(800, 533);
    window.show();

    QList<QWebEngineView *> views;
    whenShown(&window, [area, mode, &views] {
        runSearches(
            area, "minimal", mode, [] { QWebEngineProfile::defaultProfile(); }, // starts Qt WebEngine
            [area, &views] { return firstSearch(area, views); }, [&views] { return repeatSearch(views); });
    });
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(2); });
    const int result = QApplication::exec();
    std::_Exit(result);
}

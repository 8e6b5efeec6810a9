// The yardstick: 32 bare QWebEngineViews in a main window, on the same addresses.
#include "BenchSupport.h"
#include "search/SearchQuery.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWebEngineView>

namespace {
class Keyword : public KeyBarSource
{
public:
    QString keyWordText() const override { return QStringLiteral("日本語 ｶﾀｶﾅ keyword"); }
    int conditionIndex() const override { return 0; }
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    BenchServer server;
    useBenchProxy(server.port());

    Keyword keyword;
    SearchQuery query(keyword);
    query.KeyWord_Set();
    QStringList urls;
    for (int i = 0; i < JapanEngineCount; ++i)
        urls.append(query.strSearchURL[0][i]);
    for (int i = 0; i < WorldEngineCount; ++i)
        urls.append(query.strSearchURL[1][i]);

    QMainWindow window;
    auto *area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(800, 533);
    window.show();

    QTimer::singleShot(500, &window, [area, urls] {
        QElapsedTimer clock;
        clock.start();
        benchClock().start();
        QList<QWebEngineView *> views;
        QList<QMdiSubWindow *> windows;
        for (const QString &url : urls) {
            auto *view = new QWebEngineView;
            QMdiSubWindow *sub = area->addSubWindow(view);
            sub->setGeometry(0, 0, 300, 333); // the size Quorbis opens its windows at
            sub->show();
            view->load(QUrl(url));
            views.append(view);
            windows.append(sub);
        }
        // Side by side, as Quorbis arranges them, no narrower than its minimum width.
        const QRect viewport = area->viewport()->rect();
        const int width = viewport.width() / int(windows.size());
        for (int i = 0; i < windows.size(); ++i)
            windows[i]->setGeometry(i * width, 0, std::max(width, 160), viewport.height());
        const double handlerMs = clock.nsecsElapsed() / 1e6;
        auto *pending = new int(int(views.size()));
        for (QWebEngineView *view : views) {
            QObject::connect(view, &QWebEngineView::loadFinished, view, [pending, clock, handlerMs, view]() mutable {
                QObject::disconnect(view, nullptr, view, nullptr);
                if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::fprintf(stderr, "done %.0f\n", clock.nsecsElapsed() / 1e6);
                if (--*pending == 0) {
                    const double loadedMs = clock.nsecsElapsed() / 1e6;
                    QTimer::singleShot(2000, qApp, [handlerMs, loadedMs] {
                        report("minimal", handlerMs, loadedMs, totalPssKiB());
                        QCoreApplication::exit(0);
                    });
                }
            });
        }
    });
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(2); });
    const int result = QApplication::exec();
    std::_Exit(result);
}

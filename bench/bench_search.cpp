// Quorbis itself: Enter with all 32 engines selected, pages from a local server.
#include "BenchSupport.h"
#include "app/MessageBoxes.h"
#include "app/frmMain.h"
#include "app/Main.h"
#include "browser/frmBrowser.h"
#include "settings/SettingsRecord.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QDir().mkpath(config.path() + QStringLiteral("/Quorbis"));
    QFile ini(config.path() + QStringLiteral("/Quorbis/Quorbis.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Settings]\nSEngineJ=111111111111111111\nSEngineW=11111111111111\nTargetW=1\n" + qgetenv("BENCH_SETTINGS").replace("\\n", "\n"));
    ini.close();

    QApplication app(argc, argv);
    BenchServer server;
    useBenchProxy(server.port()); // read when WebEngine starts, at the first browser window
    installMessageBoxes();
    setBrowserWindowFactory(&quorbis_createBrowserWindow);
    frmMain *window = Main();

    QTimer::singleShot(500, window, [window] {
        window->ui->cboKeyWord->setEditText(QStringLiteral("日本語 ｶﾀｶﾅ keyword"));
        QElapsedTimer clock;
        clock.start();
        benchClock().start();
        window->cmdSearch_Click();
        const double handlerMs = clock.nsecsElapsed() / 1e6;

        auto *pending = new int(0);
        const auto watch = [&](auto &slotList) {
            for (auto &slot : slotList) {
                auto *browser = static_cast<frmBrowser *>(slot.data());
                ++*pending;
                QObject::connect(browser->brwWebBrowser, &QWebEngineView::loadFinished, browser,
                                 [pending, clock, handlerMs, browser]() mutable {
                                     QObject::disconnect(browser->brwWebBrowser, nullptr, browser, nullptr);
                if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::fprintf(stderr, "done %.0f\n", clock.nsecsElapsed() / 1e6);
                                     if (--*pending == 0) {
                                         const double loadedMs = clock.nsecsElapsed() / 1e6;
                                         // Let the renderers settle before measuring memory.
                                         QTimer::singleShot(2000, qApp, [handlerMs, loadedMs] {
                                             report("quorbis", handlerMs, loadedMs, totalPssKiB());
                                             QCoreApplication::exit(0);
                                         });
                                     }
                                 });
            }
        };
        watch(window->frmBrowserJ);
        watch(window->frmBrowserW);
    });
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(2); });
    const int result = QApplication::exec();
    std::_Exit(result); // skip the teardown of 32 pages: not part of the measurement
}

// Quorbis itself: Enter with all 32 engines selected, pages from a local server,
// then a repeat search that re-navigates the 32 open windows.
//   bench_search cold|warm|idle|idle-prepared
// cold: the first search starts Qt WebEngine; warm: it was prepared before
// (PrepareBrowser, timed); idle / idle-prepared: no search, the memory of the
// program at rest without and with the browser prepared once it was shown.
#include "BenchSupport.h"
#include "app/Startup.h"
#include "gui/common/MessageBoxes.h"
#include "gui/main/frmMain.h"
#include "core/settings/SettingsRecord.h"
#include "gui/common/BrowserWindow.h"

#include <QComboBox>
#include <QPushButton>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace {

QList<QObject *> search(frmMain *window, int which)
{
    window->findChild<QComboBox *>(QStringLiteral("cboKeyWord"))->setEditText(QString::fromUtf8(benchKeyword(which)));
    window->findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
    return window->findChildren<QObject *>(QStringLiteral("brwWebBrowser"));
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("cold");
    if (mode != "cold" && mode != "warm" && mode != "idle" && mode != "idle-prepared") {
        std::fprintf(stderr, "usage: bench_search cold|warm|idle|idle-prepared\n");
        return 2;
    }
    // Settings of this run only. Browsing data and cache in BENCH_HOME when
    // given (bench/run.sh), as a person finds them who has used the program
    // before; else of this run only, as at the very first run.
    QTemporaryDir home;
    const QString kept = qEnvironmentVariable("BENCH_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/XDG_CONFIG_HOME")));
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, QFile::encodeName((kept.isEmpty() ? home.path() : kept) + u'/' + QLatin1String(folder)));
    QDir().mkpath(home.path() + QStringLiteral("/XDG_CONFIG_HOME/Quorbis"));
    QFile ini(home.path() + QStringLiteral("/XDG_CONFIG_HOME/Quorbis/Quorbis.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Settings]\nSEngineJ=111111111111111111\nSEngineW=11111111111111\nTargetW=1\n"
              + qgetenv("BENCH_SETTINGS").replace("\\n", "\n"));
    ini.close();

    QApplication app(argc, argv);
    BenchServer server;
    useBenchProxy(server.port()); // read when Qt WebEngine starts
    installMessageBoxes();
    frmMain *window = Main();

    whenShown(window, [window, mode] {
        if (mode.startsWith("idle")) {
            if (mode == "idle-prepared")
                PrepareBrowser(mdlMain::Settings);
            QTimer::singleShot(3000, window, [mode] {
                reportIdle("quorbis", mode.constData(), totalPssKiB(), webEngineMapped());
                QCoreApplication::exit(0);
            });
            return;
        }
        runSearches(
            window, "quorbis", mode, [] { PrepareBrowser(mdlMain::Settings); }, [window] { return search(window, 0); },
            [window] { return search(window, 1); });
    });
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(2); });
    const int result = QApplication::exec();
    std::_Exit(result); // skip the teardown of 32 pages: not part of the measurement
}

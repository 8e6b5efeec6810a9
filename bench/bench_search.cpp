// Quorbis itself: Enter with all 32 engines selected (BENCH_ENGINES fewer),
// pages from a local server, then a repeat search that re-navigates the open windows.
//   bench_search cold|warm|typed|steps|idle|idle-prepared|marks|marks-off
// cold: the first search starts Qt WebEngine; warm: it was prepared before
// (PrepareBrowser, timed); typed: the keyword is typed at 100 ms a key, which
// prepares the browser as it goes, then Enter (the longest waits of a key, of
// the key bar's repaint and of the event loop are reported); steps: each step
// of that preparation, timed on its own; idle /
// idle-prepared: no search, the memory of the program at rest without and with
// the browser prepared once it was shown; marks / marks-off: result pages
// that share their results (BENCH_PAGES=results), searched with the badges
// on or off, timed from the last page loaded until the last badge is shown.
#include "BenchSupport.h"
#include "app/Startup.h"
#include "gui/common/MessageBoxes.h"
#include "gui/main/frmMain.h"
#include "core/settings/SettingsRecord.h"
#include "gui/common/BrowserWindow.h"
#include "core/search/SearchAgreement.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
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

// Types into the keyword box at a person's pace and measures, from the moment
// each key was due, when the box takes it and when it repaints, and the
// longest time the event loop did not turn.
class Typist : public QObject
{
public:
    static constexpr int KeyMs = 100;

    Typist(QWidget *box, QByteArray keys, std::function<void()> done)
        : onDone(std::move(done)), m_box(box), m_keys(std::move(keys))
    {
        box->installEventFilter(this);
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, &Typist::tick);
        m_clock.start();
        m_last = 0;
        m_tick.start();
    }
    std::function<void()> onDone;
    double maxKeyMs = 0;
    double maxPaintMs = 0;
    double maxStallMs = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_pendingKey >= 0) {
            maxKeyMs = std::max(maxKeyMs, ms() - due(m_pendingKey));
            m_pendingPaint = m_pendingKey;
            m_pendingKey = -1;
        } else if (event->type() == QEvent::Paint && m_pendingPaint >= 0) {
            maxPaintMs = std::max(maxPaintMs, ms() - due(m_pendingPaint));
            m_pendingPaint = -1;
        }
        return false;
    }

private:
    double ms() const { return m_clock.nsecsElapsed() / 1e6; }
    double due(int key) const { return KeyMs * (key + 1); }
    void tick()
    {
        const double now = ms();
        maxStallMs = std::max(maxStallMs, now - m_last - 1);
        m_last = now;
        if (m_next < m_keys.size() && now >= due(m_next)) {
            const char c = m_keys.at(m_next);
            m_pendingKey = m_next++;
            const auto key = Qt::Key(Qt::Key_A + (c - 'a'));
            QCoreApplication::postEvent(m_box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(c))));
            QCoreApplication::postEvent(m_box, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(c))));
        } else if (m_next == m_keys.size() && now >= due(m_next) + 1000) {
            // The preparation's last steps follow the typing; then the person presses Enter.
            m_tick.stop();
            m_box->removeEventFilter(this);
            onDone();
        }
    }

    QWidget *m_box;
    QByteArray m_keys;
    QTimer m_tick;
    QElapsedTimer m_clock;
    double m_last = 0;
    qsizetype m_next = 0;
    int m_pendingKey = -1;
    int m_pendingPaint = -1;
};

// Enter in the keyword box, as the person presses it after typing.
QList<QObject *> pressEnter(frmMain *window)
{
    QWidget *box = window->findChild<QComboBox *>(QStringLiteral("cboKeyWord"))->lineEdit();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    return window->findChildren<QObject *>(QStringLiteral("brwWebBrowser"));
}

// Enter, then the time from the last page loaded until every window has its
// badges: the windows' links all in the agreement, every window told since,
// and no badge changing for half a second (the time of the last change).
void measureMarks(frmMain *window, bool on)
{
    struct State
    {
        QElapsedTimer clock;
        double loaded = -1;     // the last page loaded
        double allLinks = -1;   // every window's links in the agreement
        double lastBadge = -1;  // the last badges shown
        QHash<QObject *, int> toldSince; // badges of each window, shown after allLinks
        QTimer quiet;
    };
    auto *state = new State;
    const auto *agreement = window->findChild<SearchAgreement *>(QStringLiteral("searchAgreement"));
    const auto now = [state] { return state->clock.nsecsElapsed() / 1e6; };
    const auto finish = [state, on] {
        int badges = 0;
        for (const int count : std::as_const(state->toldSince))
            badges += count;
        std::printf("quorbis mode=%s engines=%d results=%d loaded_ms=%.1f links_after_load_ms=%.1f "
                    "badges_after_load_ms=%.1f badges=%d\n",
                    on ? "marks" : "marks-off", benchEngines(), benchResults(), state->loaded,
                    on ? state->allLinks - state->loaded : 0.0, on ? state->lastBadge - state->loaded : 0.0, badges);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    state->quiet.setSingleShot(true);
    state->quiet.setInterval(500);
    QObject::connect(&state->quiet, &QTimer::timeout, window, [state, on, finish] {
        // Off, the pages have loaded; on, every window has had its badges.
        if (state->loaded >= 0 && (!on || (state->allLinks >= 0 && state->toldSince.size() == benchEngines())))
            finish();
    });
    QObject::connect(agreement, &SearchAgreement::changed, window, [state, agreement, now] {
        const QList<PageLinks> &pages = agreement->pages();
        const bool all = !pages.isEmpty() && std::all_of(pages.begin(), pages.end(), [agreement](const PageLinks &page) {
            return agreement->serial(page.group, page.index) >= 0;
        });
        if (all && state->allLinks < 0)
            state->allLinks = now();
    });

    state->clock.start();
    benchClock().start();
    const QList<QObject *> views = search(window, 0);
    const QList<BrowserWindow *> windows = window->findChildren<BrowserWindow *>();
    for (BrowserWindow *result : windows) {
        QObject::connect(result, &BrowserWindow::marksShown, window, [state, result, now](int count) {
            if (state->allLinks < 0)
                return;
            state->toldSince.insert(result, count);
            state->lastBadge = now();
            state->quiet.start();
        });
    }
    auto *watcher = new LoadWatcher;
    QObject::connect(watcher, &LoadWatcher::allFinished, window, [state, now] {
        state->loaded = now();
        state->quiet.start();
    });
    watcher->watch(views);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("cold");
    if (mode != "cold" && mode != "warm" && mode != "typed" && mode != "steps" && mode != "idle"
        && mode != "idle-prepared" && mode != "marks" && mode != "marks-off") {
        std::fprintf(stderr, "usage: bench_search cold|warm|typed|steps|idle|idle-prepared|marks|marks-off\n");
        return 2;
    }
    if (mode.startsWith("marks"))
        qputenv("BENCH_PAGES", "results");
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
    const int engines = benchEngines();
    const QByteArray japan = QByteArray(std::min(engines, 18), '1') + QByteArray(18 - std::min(engines, 18), '0');
    const QByteArray world = QByteArray(std::max(engines - 18, 0), '1') + QByteArray(14 - std::max(engines - 18, 0), '0');
    ini.write("[Settings]\nSEngineJ=" + japan + "\nSEngineW=" + world + "\nTargetW=1\n"
              + (mode == "marks" ? "ShowAgreement=1\n" : "") + qgetenv("BENCH_SETTINGS").replace("\\n", "\n"));
    ini.close();

    QApplication app(argc, argv);
    BenchServer server;
    useBenchProxy(server.port()); // read when Qt WebEngine starts
    installMessageBoxes();
    frmMain *window = Main();

    whenShown(window, [window, mode] {
        if (mode.startsWith("marks")) {
            measureMarks(window, mode == "marks");
            return;
        }
        if (mode.startsWith("idle")) {
            if (mode == "idle-prepared")
                PrepareBrowser(mdlMain::Settings);
            QTimer::singleShot(3000, window, [mode] {
                reportIdle("quorbis", mode.constData(), totalPssKiB(), webEngineMapped());
                QCoreApplication::exit(0);
            });
            return;
        }
        if (mode == "steps") {
            // Each step of the preparation on its own, half a second apart.
            auto *times = new QList<double>;
            auto *step = new QTimer(window);
            QObject::connect(step, &QTimer::timeout, window, [step, times] {
                QElapsedTimer clock;
                clock.start();
                const bool more = PrepareBrowserStep(mdlMain::Settings);
                times->append(clock.nsecsElapsed() / 1e6);
                if (more)
                    return;
                step->stop();
                std::printf("quorbis mode=steps context_ms=%.1f library_ms=%.1f profile_ms=%.1f\n", times->value(0),
                            times->value(1), times->value(2));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            step->start(500);
            return;
        }
        if (mode == "typed") {
            QWidget *box = window->findChild<QComboBox *>(QStringLiteral("cboKeyWord"))->lineEdit();
            box->setFocus();
            auto *typist = new Typist(box, "keyword", {});
            typist->onDone = [window, typist] {
                extraFigures() = " max_key_wait_ms=" + QByteArray::number(typist->maxKeyMs, 'f', 1)
                    + " max_repaint_wait_ms=" + QByteArray::number(typist->maxPaintMs, 'f', 1)
                    + " max_stall_ms=" + QByteArray::number(typist->maxStallMs, 'f', 1)
                    + " prepared_while_typing=" + QByteArray(webEngineMapped() ? "1" : "0");
                runSearches(window, "quorbis", "typed", [] {}, [window] { return pressEnter(window); },
                            [window] { return search(window, 1); });
            };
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

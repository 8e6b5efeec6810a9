// Start-up: from starting the process until its main window titled
// "Quorbis" is mapped on the X server. Runs the programs in turn, A B A B …,
// prints the median of each and its ratio to the last one, and reports whether
// Qt WebEngine was loaded by then.
//   bench_startup RUNS PROGRAM...
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool mapsWebEngine(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngineCore") != std::string::npos)
            return true;
    return false;
}

// A window may be gone by the time we ask for its name.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool isMain(Display *display, Window window)
{
    char *name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, "Quorbis") == 0;
    if (name)
        XFree(name);
    return match;
}

enum class Outcome { Mapped, Exited, TimedOut };

// Waits for the main window of `pid` to be mapped; gives up when the program
// ends first (its window may be gone before its name could be read) or after 30 s.
Outcome waitForMainWindow(Display *display, pid_t pid, const Clock::time_point start)
{
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && isMain(display, event.xmap.window))
                return Outcome::Mapped;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return Outcome::Exited;
        if (Clock::now() - start > std::chrono::seconds(30))
            return Outcome::TimedOut;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 20000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}

struct Series
{
    const char *program;
    std::vector<double> times;
    int dropped = 0;
    bool webEngine = false;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::vector<Series> all;
    for (int i = 2; i < argc; ++i)
        all.push_back({argv[i], {}, 0, false});
    char configTemplate[] = "/tmp/quorbis-bench-XXXXXX";
    const char *config = mkdtemp(configTemplate);
    setenv("XDG_CONFIG_HOME", config, 1);
    for (int run = 0; run < runs; ++run) {
        for (Series &series : all) {
            XSync(display, False);
            while (XPending(display)) {
                XEvent discard;
                XNextEvent(display, &discard);
            }
            const auto start = Clock::now();
            const pid_t pid = fork();
            if (pid == 0) {
                execl(series.program, series.program, static_cast<char *>(nullptr));
                _exit(127);
            }
            const Outcome outcome = waitForMainWindow(display, pid, start);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (outcome == Outcome::Mapped) {
                series.times.push_back(ms);
                series.webEngine = series.webEngine || mapsWebEngine(pid);
            } else {
                ++series.dropped;
                std::fprintf(stderr, "%s: run %d dropped: %s before its main window was seen mapped\n",
                             series.program, run + 1,
                             outcome == Outcome::Exited ? "the program ended" : "30 s passed");
            }
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    const Series &last = all.back();
    const double yardstick = last.times.empty() ? 0 : median(last.times);
    for (const Series &series : all) {
        if (series.times.empty()) {
            std::printf("%s no run finished (%d dropped)\n", series.program, series.dropped);
            continue;
        }
        const double m = median(series.times);
        std::printf("%s startup_median_ms=%.1f min_ms=%.1f runs=%zu dropped=%d webengine_loaded=%s ratio_to_last=%.2f\n",
                    series.program, m, *std::min_element(series.times.begin(), series.times.end()), series.times.size(),
                    series.dropped, series.webEngine ? "yes" : "no", yardstick > 0 ? m / yardstick : 0.0);
    }
    XCloseDisplay(display);
    return 0;
}

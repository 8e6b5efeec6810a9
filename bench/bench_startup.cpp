// Start-up: from starting the process until its main window titled
// "Quorbis" is mapped on the X server. Runs a program several times and
// prints the median; reports whether Qt WebEngine was loaded by then.
//   bench_startup PROGRAM [RUNS]
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> times;
    bool webEngine = false;
    char configTemplate[] = "/tmp/quorbis-bench-XXXXXX";
    const char *config = mkdtemp(configTemplate);
    setenv("XDG_CONFIG_HOME", config, 1);
    for (int run = 0; run < runs; ++run) {
        while (XPending(display)) {
            XEvent discard;
            XNextEvent(display, &discard);
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(argv[1], argv[1], static_cast<char *>(nullptr));
            _exit(127);
        }
        bool shown = false;
        while (!shown) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                shown = isMain(display, event.xmap.window);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times.push_back(ms);
        webEngine = webEngine || mapsWebEngine(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s startup_median_ms=%.1f min_ms=%.1f runs=%d webengine_loaded=%s\n", argv[1],
                times[times.size() / 2], times.front(), runs, webEngine ? "yes" : "no");
    XCloseDisplay(display);
    return 0;
}

#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

// Xlib defines macros that clash with Qt names: include it last.
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool platformChosen(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool onWayland()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

bool xServerReachable()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void PreferX11Platform(int argc, char **argv)
{
    if (!platformChosen(argc, argv) && onWayland() && xServerReachable())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void InstallQtTranslations()
{
    // qt_ja is the catalogue that pulls in qtbase_ja and the other modules' texts.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qt"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void CatchEndSignals()
{
    // A signal handler may only write to a pipe; the event loop reads it.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

void OnSessionEnd(QObject *context, std::function<void()> unload)
{
    CatchEndSignals();
    if (signalPipe[0] >= 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
        QObject::connect(notifier, &QSocketNotifier::activated, context, [unload] {
            char byte;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            unload();
        });
    }
    // The session manager waits for this handler: run the unload before returning.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, context, [unload](QSessionManager &) { unload(); },
        Qt::DirectConnection);
}

#include "app/Application.h"
#include "app/Modules.h"
#include "app/Startup.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/FocusStyle.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/BrowserWindow.h"
#include "gui/main/frmMain.h"

#include <QApplication>
#include <QLoggingCategory>

#include <memory>

int main(int argc, char *argv[])
{
    CatchEndSignals();
    PreferX11Platform(argc, argv);
    ReserveSharedContext();
    QApplication app(argc, argv);
    // Qt WebEngine describes its graphics set-up at length on every start;
    // QT_LOGGING_RULES still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication::setApplicationName(QStringLiteral("Quorbis"));
    QApplication::setOrganizationName(QStringLiteral("Quorbis"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBIS_VERSION));
    // The program ends when the main window unloads, never because a tray-opened
    // dialog was the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtTranslations();
    installMessageBoxes();
    InstallAccessibleNames();
    InstallFocusStyle();
    std::unique_ptr<frmMain> window(Main());
    const int exitCode = QApplication::exec();
    // The result windows' pages go with the main window, before their profile,
    // which writes what it keeps as it goes.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReleaseBrowser();
    return exitCode;
}

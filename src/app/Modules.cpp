#include "app/Modules.h"

#include "core/QuorbisError.h"
#include "core/engines/NetProbeLoader.h"
#include "gui/common/BrowserWindow.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt keeps these private; they are what QGuiApplication itself uses.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

using namespace Qt::Literals::StringLiterals;

namespace {

// Made real just before the browser library loads, so that start-up does
// not start OpenGL.
void prepareSharedContexts()
{
    QOpenGLContext *context = qt_gl_global_share_context();
    if (!context) {
        context = new QOpenGLContext(qApp);
        qt_gl_set_global_share_context(context);
    }
    if (context->isValid())
        return;
    context->setParent(qApp);
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
}

// Qt WebEngine on Linux builds the pages' accessibility tree only when told so
// before it starts, and building it costs time: only when the desktop's
// accessibility is on (the at-spi bus enabled, or forced on).
void preparePageAccessibility()
{
    if (QAccessible::isActive() || qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0)
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

void prepareBrowser()
{
    preparePageAccessibility();
    prepareSharedContexts();
}

BrowserModule loadBrowserModule()
{
    const ModuleFunction found = ResolveModuleFunction(u"libquorbis_browser.so"_s, "quorbis_createBrowserWindow");
    if (!found.function)
        throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。("_s + found.problem + u')'};
    // The rest from the library already found, without searching again.
    QLibrary library(found.path);
    BrowserModule loaded;
    loaded.create = reinterpret_cast<BrowserWindowFactory>(found.function);
    loaded.clearBrowsingData = reinterpret_cast<bool (*)()>(library.resolve("quorbis_clearBrowsingData"));
    loaded.release = reinterpret_cast<void (*)()>(library.resolve("quorbis_releaseBrowser"));
    loaded.prepare = reinterpret_cast<void (*)(SettingsRecord &)>(library.resolve("quorbis_prepareBrowser"));
    return loaded;
}

NetProbeFactory loadNetModule()
{
    const ModuleFunction found = ResolveModuleFunction(u"libquorbis_net.so"_s, "quorbis_createNetProbe");
    if (!found.function)
        throw QuorbisError{48, u"通信モジュールを読み込めません。("_s + found.problem + u')'};
    return reinterpret_cast<NetProbeFactory>(found.function);
}

} // namespace

ModuleFunction ResolveModuleFunction(const QString &fileName, const char *symbol)
{
    const QStringList candidates{QCoreApplication::applicationDirPath() + u'/' + fileName,
                                 QStringLiteral(QUORBIS_LIB_DIR) + u'/' + fileName};
    ModuleFunction found;
    for (const QString &path : candidates) {
        QLibrary library(path);
        if ((found.function = library.resolve(symbol))) {
            found.path = path;
            return found;
        }
        found.problem = library.errorString();
    }
    return found;
}

void ReserveSharedContext()
{
    // Qt WebEngine needs an application-wide shared OpenGL context, and the
    // attribute must be set before the application exists. With it set,
    // QGuiApplication would create the context at once; an empty one in its
    // place puts that off until the first result window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qt_gl_set_global_share_context(new QOpenGLContext);
}

void InstallModuleLoaders()
{
    setBrowserModuleLoader({&prepareBrowser, &loadBrowserModule});
    setNetProbeLoader(&loadNetModule);
}

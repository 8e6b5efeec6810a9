#include "BrowserWindow.h"

#include "BrowsingData.h"
#include "app/Modules.h"
#include "app/QuorbisError.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMdiSubWindow>
#include <QOpenGLContext>

// Qt keeps these private; they are what QGuiApplication itself uses.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

using namespace Qt::Literals::StringLiterals;

namespace {
// What the browser library offers once it is loaded.
struct BrowserModule
{
    BrowserWindowFactory create = nullptr;
    bool (*clearBrowsingData)() = nullptr;
    void (*release)() = nullptr;
    void (*prepare)() = nullptr;
    bool prepared = false;
};

BrowserModule &module()
{
    static BrowserModule loaded;
    return loaded;
}

// Qt WebEngine needs an application-wide shared OpenGL context. Setting
// AA_ShareOpenGLContexts before QApplication would create it at start-up (and
// start OpenGL there); create it here, just before the browser library loads.
void prepareSharedContexts()
{
    if (qt_gl_global_share_context())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto *context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

BrowserModule loadModule()
{
    prepareSharedContexts();
    const ModuleFunction found = ResolveModuleFunction(u"libquorbis_browser.so"_s, "quorbis_createBrowserWindow");
    if (!found.function)
        throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。("_s + found.problem + u')'};
    // The rest from the library already found, without searching again.
    QLibrary library(found.path);
    BrowserModule loaded;
    loaded.create = reinterpret_cast<BrowserWindowFactory>(found.function);
    loaded.clearBrowsingData = reinterpret_cast<bool (*)()>(library.resolve("quorbis_clearBrowsingData"));
    loaded.release = reinterpret_cast<void (*)()>(library.resolve("quorbis_releaseBrowser"));
    loaded.prepare = reinterpret_cast<void (*)()>(library.resolve("quorbis_prepareBrowser"));
    return loaded;
}
} // namespace

QMdiSubWindow *BrowserWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

BrowserWindow *createBrowserWindow()
{
    if (!module().create)
        module() = loadModule();
    return module().create();
}

void setBrowserWindowFactory(BrowserWindowFactory factory)
{
    module().create = factory;
}

bool PrepareBrowser()
{
    BrowserModule &loaded = module();
    if (loaded.prepared)
        return false;
    if (!loaded.create)
        loaded = loadModule();
    loaded.prepared = true;
    if (loaded.prepare)
        loaded.prepare();
    return true;
}

bool ClearBrowsingData()
{
    if (module().clearBrowsingData)
        return module().clearBrowsingData();
    return BrowsingData::removeStored();
}

void ReleaseBrowser()
{
    if (module().release)
        module().release();
}

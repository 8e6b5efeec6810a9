#include "BrowserWindow.h"

#include "app/Modules.h"
#include "app/QuorbisError.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QOpenGLContext>

// Qt keeps these private; they are what QGuiApplication itself uses.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

using namespace Qt::Literals::StringLiterals;

namespace {
BrowserWindowFactory &installedFactory()
{
    static BrowserWindowFactory factory = nullptr;
    return factory;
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

BrowserWindowFactory loadFactory()
{
    prepareSharedContexts();
    const ModuleFunction found = ResolveModuleFunction(u"libquorbis_browser.so"_s, "quorbis_createBrowserWindow");
    if (!found.function)
        throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。("_s + found.problem + u')'};
    return reinterpret_cast<BrowserWindowFactory>(found.function);
}
} // namespace

QMdiSubWindow *BrowserWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

BrowserWindow *createBrowserWindow()
{
    BrowserWindowFactory &factory = installedFactory();
    if (!factory)
        factory = loadFactory();
    return factory();
}

void setBrowserWindowFactory(BrowserWindowFactory factory)
{
    installedFactory() = factory;
}

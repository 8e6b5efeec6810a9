#include "BrowserWindow.h"

#include "app/QuorbisError.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMdiSubWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
BrowserWindowFactory &installedFactory()
{
    static BrowserWindowFactory factory = nullptr;
    return factory;
}

BrowserWindowFactory loadFactory()
{
    const QStringList candidates{QCoreApplication::applicationDirPath() + u"/libquorbis_browser.so"_s,
                                 QStringLiteral(QUORBIS_LIB_DIR) + u"/libquorbis_browser.so"_s};
    QString problem;
    for (const QString &path : candidates) {
        QLibrary library(path);
        if (auto factory = reinterpret_cast<BrowserWindowFactory>(library.resolve("quorbis_createBrowserWindow")))
            return factory;
        problem = library.errorString();
    }
    throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。("_s + problem + u')'};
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

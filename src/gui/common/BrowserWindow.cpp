#include "gui/common/BrowserWindow.h"

#include "core/QuorbisError.h"
#include "core/browser/BrowsingData.h"

#include <QMdiSubWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Loaded
{
    BrowserModuleLoader loader = nullptr;
    BrowserModule module;
    bool prepared = false;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

void load()
{
    Loaded &state = loaded();
    if (!state.loader)
        throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。"_s};
    state.module = state.loader();
}
} // namespace

QMdiSubWindow *BrowserWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void setBrowserModuleLoader(BrowserModuleLoader loader)
{
    loaded().loader = loader;
}

BrowserWindow *createBrowserWindow(SettingsRecord &settings)
{
    if (!loaded().module.create)
        load();
    return loaded().module.create(settings);
}

void setBrowserWindowFactory(BrowserWindowFactory factory)
{
    loaded().module.create = factory;
}

bool PrepareBrowser(SettingsRecord &settings)
{
    Loaded &state = loaded();
    if (state.prepared)
        return false;
    if (!state.module.create)
        load();
    state.prepared = true;
    if (state.module.prepare)
        state.module.prepare(settings);
    return true;
}

bool ClearBrowsingData()
{
    if (loaded().module.clearBrowsingData)
        return loaded().module.clearBrowsingData();
    return BrowsingData::removeStored();
}

void ReleaseBrowser()
{
    if (loaded().module.release)
        loaded().module.release();
}

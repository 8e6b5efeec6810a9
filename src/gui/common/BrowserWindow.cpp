#include "gui/common/BrowserWindow.h"

#include "core/QuorbisError.h"
#include "core/browser/BrowsingData.h"

#include <QMdiSubWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Loaded
{
    BrowserModuleLoader loader;
    BrowserModule module;
    bool graphics = false; // the shared OpenGL context exists
    bool prepared = false; // the profile exists (Qt WebEngine started)
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

void prepareGraphics()
{
    Loaded &state = loaded();
    if (!state.graphics && state.loader.prepareGraphics)
        state.loader.prepareGraphics();
    state.graphics = true;
}

void load()
{
    Loaded &state = loaded();
    if (!state.loader.load)
        throw QuorbisError{48, u"ブラウザ モジュールを読み込めません。"_s};
    prepareGraphics();
    state.module = state.loader.load();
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
    if (loaded().prepared)
        return false;
    while (PrepareBrowserStep(settings)) {
    }
    return true;
}

bool PrepareBrowserStep(SettingsRecord &settings)
{
    Loaded &state = loaded();
    if (!state.graphics && !state.module.create) {
        prepareGraphics();
    } else if (!state.module.create) {
        load();
    } else if (!state.prepared) {
        state.prepared = true;
        if (state.module.prepare)
            state.module.prepare(settings);
    }
    return !state.prepared;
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

#pragma once

#include <QString>

// Where the result windows keep cookies, site data and their cache, and how
// they are cleared. No Qt WebEngine here: clearing works before it is loaded.
namespace BrowsingData {

// $XDG_DATA_HOME/Quorbis/WebEngine: cookies and site data.
QString storageFolder();
// $XDG_CACHE_HOME/Quorbis/WebEngine: the HTTP cache.
QString cacheFolder();

// Removes both folders; true when nothing of them is left.
bool removeStored();

// Site data cannot be removed under a running browser: the next start removes
// it before the browser opens the folders.
void removeAtNextStart();
// Called before the browser opens its folders: removes them if asked to.
void removeIfAsked();

} // namespace BrowsingData

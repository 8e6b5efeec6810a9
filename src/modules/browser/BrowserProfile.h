#pragma once

#include <QtGlobal>

class QWebEngineProfile;
class SettingsRecord;

// The profile a new result window opens with: one persistent profile that keeps
// cookies, site data and cache under the Quorbis data and cache folders, or,
// while private browsing is on, one off-the-record profile that writes nothing.
QWebEngineProfile *BrowserProfile(SettingsRecord &settings);

extern "C" Q_DECL_EXPORT void quorbis_prepareBrowser(SettingsRecord &settings);
extern "C" Q_DECL_EXPORT bool quorbis_clearBrowsingData();
extern "C" Q_DECL_EXPORT void quorbis_releaseBrowser();

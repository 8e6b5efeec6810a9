#include "core/settings/SettingsStore.h"

#include "core/QuorbisError.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// One QSettings per access: its status then tells about this access only,
// and QSettings shares the parsed file between instances anyway.
std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"Quorbis"_s, u"Quorbis"_s);
}

SettingsStore *&installedStore()
{
    static SettingsStore *store = nullptr;
    return store;
}

} // namespace

QString IniSettingsStore::fileName()
{
    return openSettings()->fileName();
}

QString IniSettingsStore::GetSetting(const QString &, const QString &section, const QString &key,
                                     const QString &defaultValue)
{
    const auto settings = openSettings();
    const QString path = section + u'/' + key;
    const bool present = settings->contains(path);
    const QVariant value = present ? settings->value(path) : QVariant();
    // The section is parsed by the first read of it: look at the status after.
    if (settings->status() == QSettings::FormatError)
        m_damaged = true;
    if (!present)
        return defaultValue;
    // A hand-written a,b without quotes comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void IniSettingsStore::SaveSetting(const QString &, const QString &section, const QString &key,
                                   const QString &value)
{
    auto settings = openSettings();
    // QSettings parses a section only when it is first read: read them all, so
    // damage anywhere in the file shows before the first write.
    settings->allKeys();
    // QSettings rewrites a damaged file in normalised form: keep the original.
    if (m_damaged || settings->status() == QSettings::FormatError) {
        const QString name = settings->fileName();
        const QString copy = name + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmsszzz"_s);
        if (!QFile::copy(name, copy)) {
            throw QuorbisError{QuorbisErrorNumber::FileAccess,
                               u"壊れた設定ファイルの控えを作れないため、書き込みません。("_s + copy + u')'};
        }
        m_damaged = false;
    }
    settings->setValue(section + u'/' + key, value);
    settings->sync();
    if (settings->status() == QSettings::AccessError) {
        throw QuorbisError{QuorbisErrorNumber::FileAccess,
                           u"設定ファイルに書き込めません。("_s + settings->fileName() + u')'};
    }
}

SettingsStore &settingsStore()
{
    static IniSettingsStore iniStore;
    SettingsStore *store = installedStore();
    return store ? *store : iniStore;
}

SettingsStore *setSettingsStore(SettingsStore *store)
{
    return std::exchange(installedStore(), store);
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    return settingsStore().GetSetting(appName, section, key, defaultValue);
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    settingsStore().SaveSetting(appName, section, key, value);
}

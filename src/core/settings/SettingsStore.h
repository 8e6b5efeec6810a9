#pragma once

#include <QString>

// The per-user store: every value a string, addressed by application,
// section and key. Tests install a store of their own to record accesses.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // The stored text, or `defaultValue` when the key is absent.
    virtual QString GetSetting(const QString &appName, const QString &section, const QString &key,
                               const QString &defaultValue) = 0;
    // Stores the text; throws QuorbisError when the store cannot be written.
    virtual void SaveSetting(const QString &appName, const QString &section, const QString &key,
                             const QString &value) = 0;
};

// QSettings INI file, user scope: $XDG_CONFIG_HOME/Quorbis/Quorbis.ini.
class IniSettingsStore : public SettingsStore
{
public:
    QString GetSetting(const QString &appName, const QString &section, const QString &key,
                       const QString &defaultValue) override;
    void SaveSetting(const QString &appName, const QString &section, const QString &key,
                     const QString &value) override;

    static QString fileName();

private:
    bool m_damaged = false; // a read found the file damaged; copy it aside before writing
};

// The process-wide store; an IniSettingsStore unless one was installed.
SettingsStore &settingsStore();
// Installs `store` (not owned); nullptr goes back to the INI store. Returns the previous one.
SettingsStore *setSettingsStore(SettingsStore *store);

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue);
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);

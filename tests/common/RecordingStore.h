#pragma once

#include "core/settings/SettingsStore.h"

#include <QMap>
#include <QStringList>

// An in-memory store that records every access in order.
class RecordingStore : public SettingsStore
{
public:
    QMap<QString, QString> values;   // "Section/Key" → text
    QStringList reads;               // "Section/Key"
    QStringList writes;              // "Section/Key=value"

    QString GetSetting(const QString &, const QString &section, const QString &key,
                       const QString &defaultValue) override
    {
        const QString path = section + u'/' + key;
        reads.append(path);
        return values.value(path, defaultValue);
    }
    void SaveSetting(const QString &, const QString &section, const QString &key, const QString &value) override
    {
        const QString path = section + u'/' + key;
        writes.append(path + u'=' + value);
        values.insert(path, value);
    }
};

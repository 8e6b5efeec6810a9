// libFuzzer target: the settings reader over a hand-edited file, and the
// keyword history's split and join.
#include "core/settings/SettingsRecord.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QString settingsFile;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QDir().mkpath(config.path() + QStringLiteral("/Quorbis"));
    settingsFile = config.path() + QStringLiteral("/Quorbis/Quorbis.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The bytes as the settings file: every value reads into the record, none crashes.
    QFile::remove(settingsFile);
    QFile file(settingsFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.close();
    }
    SettingsRecord record;
    LoadOptions(record);
    if (record.SEngineJ.isNull() || record.SEngineW.isNull())
        std::abort();
    LoadMainGeometry();
    ReadSingle(QStringLiteral("frmSearchSplitter"), 1.0f);
    const QString stored = LoadKeyWordHistory();

    // Every entry of a stored history comes back from a save and a load as it was.
    for (const QString &history : {stored, QString::fromUtf8(bytes)}) {
        const QStringList entries = SplitKeyWordHistory(history);
        if (SplitKeyWordHistory(JoinKeyWordHistory(entries)) != entries)
            std::abort();
        for (const QString &entry : entries) {
            if (entry.isEmpty())
                std::abort();
        }
    }
    return 0;
}

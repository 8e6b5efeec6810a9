#pragma once

#include "XDoTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// The real quorbis executable with a settings folder of its own; killed at
// the end of the test whatever happened. Documents it asks the desktop to open
// are recorded instead of opened.
class QuorbisProcess
{
public:
    QTemporaryDir config;
    QTemporaryDir bin;
    QProcess process;
    QByteArray errors; // what the program wrote to stderr (also passed on)

    explicit QuorbisProcess(const QProcessEnvironment &extra = {}, const QStringList &removed = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        for (const QString &key : {QStringLiteral("http_proxy"), QStringLiteral("https_proxy"),
                                   QStringLiteral("HTTP_PROXY"), QStringLiteral("HTTPS_PROXY"),
                                   QStringLiteral("all_proxy"), QStringLiteral("no_proxy")})
            env.remove(key);
        // A stand-in for the desktop's document opener.
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        if (opener.open(QIODevice::WriteOnly)) {
            opener.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/opened\"\n");
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        env.insert(QStringLiteral("PATH"), bin.path() + u':' + env.value(QStringLiteral("PATH")));
        const QStringList keys = extra.keys();
        for (const QString &key : keys)
            env.insert(key, extra.value(key));
        for (const QString &key : removed)
            env.remove(key);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        QObject::connect(&process, &QProcess::readyReadStandardError, &process, [this] {
            const QByteArray chunk = process.readAllStandardError();
            errors += chunk;
            std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
        });
    }
    ~QuorbisProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString settingsFile() const { return config.path() + QStringLiteral("/Quorbis/Quorbis.ini"); }
    void writeSettings(const QByteArray &ini)
    {
        QDir().mkpath(config.path() + QStringLiteral("/Quorbis"));
        QFile file(settingsFile());
        if (file.open(QIODevice::WriteOnly))
            file.write(ini);
    }
    // The stored value, or a null string when the key is absent.
    QString stored(const QString &key) const
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        return settings.contains(key) ? settings.value(key).toString() : QString();
    }
    // What the program asked the desktop to open, one line each.
    QStringList opened() const
    {
        QFile log(bin.filePath(QStringLiteral("opened")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void start(const QString &workingDirectory = QString())
    {
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(QUORBIS_EXECUTABLE), {});
    }
    bool running() const { return process.state() == QProcess::Running; }
    // Starts the program and presses Enter in its main window, as a person starts
    // the search of the keyword the store put into the box. The main window's id,
    // or an empty text when none came up.
    QString startAndPressEnter()
    {
        start();
        if (!process.waitForStarted())
            return {};
        QStringList main;
        if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(QStringLiteral("^Quorbis$"))).isEmpty(); }, 20000))
            return {};
        XDoTool::run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main.first()});
        XDoTool::run({QStringLiteral("key"), QStringLiteral("Return")});
        return main.first();
    }
    // Waits for the program to end by itself; true when it ended normally with exit code 0.
    bool endsCleanly(int timeoutMs = 10000)
    {
        if (!process.waitForFinished(timeoutMs)) {
            qWarning("quorbis still running after %d ms", timeoutMs);
            return false;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("quorbis ended with status %d, exit code %d", int(process.exitStatus()), process.exitCode());
            return false;
        }
        return true;
    }
};

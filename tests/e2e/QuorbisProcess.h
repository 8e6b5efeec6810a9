#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real quorbis executable with a settings folder of its own; killed at
// the end of the test whatever happened.
class QuorbisProcess
{
public:
    QTemporaryDir config;
    QProcess process;

    explicit QuorbisProcess(const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        for (const QString &key : {QStringLiteral("http_proxy"), QStringLiteral("https_proxy"),
                                   QStringLiteral("HTTP_PROXY"), QStringLiteral("HTTPS_PROXY"),
                                   QStringLiteral("all_proxy"), QStringLiteral("no_proxy")})
            env.remove(key);
        const QStringList keys = extra.keys();
        for (const QString &key : keys)
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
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
    void start() { process.start(QStringLiteral(QUORBIS_EXECUTABLE), {}); }
};

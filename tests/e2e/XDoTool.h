#pragma once

#include <QProcess>
#include <QStringList>

// Drives the X server the way a user would, through xdotool.
namespace XDoTool {

inline QByteArray run(const QStringList &arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput().trimmed();
}

// Ids of the visible windows whose name matches the regular expression.
inline QStringList windows(const QString &namePattern)
{
    const QByteArray out =
        run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern});
    QStringList ids;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            ids.append(QString::fromLatin1(line));
    return ids;
}

// Ids of the visible windows of the program (menus included).
inline QStringList programWindows()
{
    const QByteArray out = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                QStringLiteral("quorbis")});
    QStringList ids;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            ids.append(QString::fromLatin1(line));
    return ids;
}

// x, y, width, height of a window, from `xdotool getwindowgeometry --shell`.
inline QRect geometry(const QString &id)
{
    const QByteArray out = run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QMap<QByteArray, int> values;
    for (const QByteArray &line : out.split('\n')) {
        const auto parts = line.split('=');
        if (parts.size() == 2)
            values.insert(parts[0], parts[1].toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

} // namespace XDoTool

#include "core/engines/EngineSets.h"

#include "core/QuorbisError.h"
#include "core/engines/EngineDefinitions.h"
#include "core/engines/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString copyMark = u".own-"_s;
const QString copyTimeFormat = u"yyyyMMdd-HHmmss"_s;

// The lines that matter for telling sets apart: the program's own results and
// blank lines left out.
QStringList meaningfulLines(const QByteArray &file)
{
    IniText text = IniText::parse(file);
    const QStringList groups = text.groups();
    for (const QString &group : groups) {
        if (group.startsWith(u"Check."_s))
            text.removeGroup(group);
    }
    QStringList lines;
    const QStringList all = QString::fromUtf8(text.toUtf8()).split(u'\n');
    for (const QString &line : all) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuorbisError{QuorbisErrorNumber::FileAccess, u"ﾌｧｲﾙに書き込めません。("_s + fileName + u')'};
}

} // namespace

EngineFileKind ClassifyEnginesFile(const QByteArray &file, const QByteArray &presentDay)
{
    const QStringList lines = meaningfulLines(file);
    if (lines.isEmpty())
        return EngineFileKind::BuiltIn;
    if (lines == meaningfulLines(presentDay))
        return EngineFileKind::PresentDay;
    return EngineFileKind::Own;
}

QStringList OwnEngineFileCopies(const QString &enginesFile)
{
    const QFileInfo info(enginesFile);
    QStringList copies;
    const QStringList names = info.dir().entryList({info.fileName() + copyMark + u'*'}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = info.dir().filePath(name);
        if (OwnCopyTime(path).isValid())
            copies.prepend(path);
    }
    return copies;
}

QDateTime OwnCopyTime(const QString &copy)
{
    const QString name = QFileInfo(copy).fileName();
    const qsizetype mark = name.lastIndexOf(copyMark);
    if (mark < 0)
        return {};
    return QDateTime::fromString(name.mid(mark + copyMark.size()), copyTimeFormat);
}

QString ReplaceEnginesFile(const QString &enginesFile, const QByteArray &text, const QByteArray &presentDay,
                           const QDateTime &now)
{
    QString copy;
    const bool exists = QFileInfo::exists(enginesFile);
    const QByteArray current = readAll(enginesFile);
    if (exists && ClassifyEnginesFile(current, presentDay) == EngineFileKind::Own) {
        const QStringList copies = OwnEngineFileCopies(enginesFile);
        const bool kept = std::any_of(copies.begin(), copies.end(),
                                      [&](const QString &path) { return readAll(path) == current; });
        if (!kept) {
            copy = enginesFile + copyMark + now.toString(copyTimeFormat);
            // Two switches within a second: the earlier copy stays as it is.
            for (int n = 2; QFileInfo::exists(copy); ++n)
                copy = enginesFile + copyMark + now.addSecs(n - 1).toString(copyTimeFormat);
            writeAll(copy, current);
        }
    }
    if (text.isEmpty()) {
        if (exists && !QFile::remove(enginesFile))
            throw QuorbisError{QuorbisErrorNumber::FileAccess, u"ﾌｧｲﾙを削除できません。("_s + enginesFile + u')'};
    } else {
        writeAll(enginesFile, text);
    }
    return copy;
}

QList<EngineSetChange> EngineSetChanges(const EngineDefinitions &now, const EngineDefinitions &then)
{
    QList<EngineSetChange> changes;
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i) {
            const EngineSlot &before = now.slot(group, i);
            const EngineSlot &after = then.slot(group, i);
            bool differs = before.listCaption != after.listCaption || before.home != after.home;
            for (int c = 0; c < 3; ++c)
                differs = differs || before.query[c].url.text() != after.query[c].url.text();
            if (differs)
                changes.append({group, i, before.listCaption, after.listCaption});
        }
    }
    return changes;
}

#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class EngineDefinitions;

// What engines.ini holds, leaving aside the results the program keeps there
// itself ([Check.…] groups): nothing (the built-in engines), the present-day
// set as shipped, or something the person wrote.
enum class EngineFileKind { BuiltIn, PresentDay, Own };
EngineFileKind ClassifyEnginesFile(const QByteArray &file, const QByteArray &presentDay);

// The copies of the person's own engines.ini kept beside it
// ("engines.ini.own-yyyyMMdd-HHmmss"), newest first.
QStringList OwnEngineFileCopies(const QString &enginesFile);
// When a copy was made, from its name; invalid for another name.
QDateTime OwnCopyTime(const QString &copy);

// Gives engines.ini the text `text` (empty: no file, the built-in engines).
// When the file holds the person's own engines and no copy holds the same
// bytes, it is first copied aside under a name with `now`. Throws
// QuorbisError when the copy or the new file cannot be written; the file is
// then as it was. Returns the copy made, or an empty text.
QString ReplaceEnginesFile(const QString &enginesFile, const QByteArray &text, const QByteArray &presentDay,
                           const QDateTime &now);

// One engine whose list caption a switch changes.
struct EngineSetChange
{
    EngineGroup group;
    int index;
    QString before;
    QString after;
};
// The engines whose names or addresses differ between `now` and `then`.
QList<EngineSetChange> EngineSetChanges(const EngineDefinitions &now, const EngineDefinitions &then);

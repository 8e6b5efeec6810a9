#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>

// One saved engine selection: the engines with the condition, the targets and
// the arrangement of the result windows it was saved with.
struct SavedSelection
{
    QString name;
    std::array<std::bitset<JapanEngineCount>, 2> engines{}; // by group
    int condition = ConditionNone;
    std::array<bool, 2> targets{true, false};              // by group
    int arrangement = 2; // as WindowStyle: 0 cascade, 1 stacked, 2 side by side, 3 left where they are

    bool operator==(const SavedSelection &other) const
    {
        return name == other.name && engines == other.engines && condition == other.condition
            && targets == other.targets && arrangement == other.arrangement;
    }
};

// The saved selections in menu order and the file that keeps them,
// $XDG_CONFIG_HOME/Quorbis/selections.ini, one group [SetN] each. Windows
// that list them follow `changed`.
class SavedSelections : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static QString defaultFileName();

    // Reads the file: every set that reads in full is kept. Returns what could
    // not be read (Japanese, for the person), empty when nothing; such a file is
    // copied aside before it is first written again. Writes nothing.
    QString read(const QString &fileName);
    QString fileName() const { return m_fileName; }
    // Where the damaged file was copied, once it has been.
    QString damagedCopy() const { return m_damagedCopy; }

    const QList<SavedSelection> &sets() const { return m_sets; }
    // The set of that name (case as written), or -1.
    int indexOf(const QString &name) const;

    // Saves `set` in place of the set of its name, or after the others.
    // These three write the file and throw QuorbisError when they cannot;
    // the sets are then as they were.
    void save(const SavedSelection &set);
    void rename(int index, const QString &name);
    void remove(int index);

signals:
    void changed();

private:
    void write(const QList<SavedSelection> &sets);

    QString m_fileName;
    QList<SavedSelection> m_sets;
    bool m_damaged = false;
    QString m_damagedCopy;
};

// The text of the file for `sets`.
QByteArray SavedSelectionsText(const QList<SavedSelection> &sets);
// The sets of a file's text, and what could not be read (one line each).
struct SavedSelectionsRead
{
    QList<SavedSelection> sets;
    QStringList problems;
};
SavedSelectionsRead ReadSavedSelections(const QByteArray &text);

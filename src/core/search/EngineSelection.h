#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QObject>

#include <array>
#include <bitset>

// Which engines take part in a search: the one record that the engine lists,
// the engine menus and the search read and change. Windows that show it
// follow `changed`.
class EngineSelection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isSelected(EngineGroup group, int index) const;
    void setSelected(EngineGroup group, int index, bool selected);
    // Every engine of `group` at once; `selected` holds one flag per engine.
    void setGroup(EngineGroup group, const std::bitset<JapanEngineCount> &selected);
    // Selected exactly the engines whose digit of a stored selection string is 1.
    void setFromDigits(EngineGroup group, const QString &digits);
    std::bitset<JapanEngineCount> group(EngineGroup group) const { return m_selected.at(int(group)); }

signals:
    // The selection of `group` changed.
    void changed(EngineGroup group);

private:
    std::array<std::bitset<JapanEngineCount>, 2> m_selected{};
};

#include "core/search/EngineSelection.h"

#include "core/settings/SettingsRecord.h"

bool EngineSelection::isSelected(EngineGroup group, int index) const
{
    return index >= 0 && index < engineCount(group) && m_selected.at(int(group)).test(size_t(index));
}

void EngineSelection::setSelected(EngineGroup group, int index, bool selected)
{
    if (index < 0 || index >= engineCount(group))
        return;
    std::bitset<JapanEngineCount> wanted = m_selected.at(int(group));
    wanted.set(size_t(index), selected);
    setGroup(group, wanted);
}

void EngineSelection::setGroup(EngineGroup group, const std::bitset<JapanEngineCount> &selected)
{
    std::bitset<JapanEngineCount> wanted;
    for (int i = 0; i < engineCount(group); ++i)
        wanted.set(size_t(i), selected.test(size_t(i)));
    if (wanted == m_selected.at(int(group)))
        return;
    m_selected[int(group)] = wanted;
    emit changed(group);
}

void EngineSelection::setFromDigits(EngineGroup group, const QString &digits)
{
    std::bitset<JapanEngineCount> wanted;
    for (int i = 0; i < engineCount(group); ++i)
        wanted.set(size_t(i), EngineDigit(digits, i) == 1);
    setGroup(group, wanted);
}

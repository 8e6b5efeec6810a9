#include "core/search/SearchTally.h"

using namespace Qt::Literals::StringLiterals;

void SearchTally::start(const QList<std::pair<EngineGroup, int>> &windows, const QDateTime &when)
{
    m_entries.clear();
    for (const auto &[group, index] : windows)
        m_entries.append({group, index, std::nullopt});
    m_started = when;
}

bool SearchTally::record(EngineGroup group, int index, const SearchOutcome &outcome)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        if (entry.group != group || entry.index != index)
            continue;
        if (outcome.withdrawn) {
            m_entries.removeAt(i);
            return true;
        }
        if (entry.outcome == outcome)
            return false;
        entry.outcome = outcome;
        return true;
    }
    return false;
}

bool SearchTally::complete() const
{
    return !m_entries.isEmpty()
        && std::all_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) { return entry.outcome.has_value(); });
}

int SearchTally::shown() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry &entry) { return entry.outcome && !entry.outcome->failed(); }));
}

int SearchTally::failed() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry &entry) { return entry.outcome && entry.outcome->failed(); }));
}

QString SearchTally::summary() const
{
    return u"%1 件中 %2 件表示、%3 件失敗"_s.arg(total()).arg(shown()).arg(failed());
}

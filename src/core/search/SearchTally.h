#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineHealth.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The result windows of one search and how each one's search ended, until
// every one has: then the main window says how many were shown and how many failed.
class SearchTally
{
public:
    struct Entry
    {
        EngineGroup group;
        int index;
        std::optional<SearchOutcome> outcome; // none while the window waits
    };

    // A new search of these windows: what the last one still waited for is forgotten.
    void start(const QList<std::pair<EngineGroup, int>> &windows, const QDateTime &when);
    // One window's outcome; false when the window is not of this search or nothing changed.
    // A withdrawn window leaves the search.
    bool record(EngineGroup group, int index, const SearchOutcome &outcome);
    // Every window of the search has ended (and there was one).
    bool complete() const;
    int total() const { return int(m_entries.size()); }
    int shown() const;
    int failed() const;
    // "32 件中 29 件表示、3 件失敗".
    QString summary() const;
    const QList<Entry> &entries() const { return m_entries; }
    QDateTime started() const { return m_started; }

private:
    QList<Entry> m_entries;
    QDateTime m_started;
};

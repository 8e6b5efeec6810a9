#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class EngineSelection;
class SearchQuery;

// What a search asks for, as the key bar holds it.
struct SearchRequest
{
    QString keyWord; // empty: the engines' home pages
    int condition = ConditionNone;
    std::array<bool, 2> targets{true, false}; // by group: the target box is checked
};

// One result window of a search.
struct PlannedWindow
{
    EngineGroup group = EngineGroup::Japan;
    int index = 0;
    QString url;
    // Its charset cannot carry some characters of the keyword (sent as "?" or a base letter).
    bool losesCharacters = false;

    bool operator==(const PlannedWindow &other) const
    {
        return group == other.group && index == other.index && url == other.url
            && losesCharacters == other.losesCharacters;
    }
};

// The result windows a search shows, Japanese engines first, each group in
// index order; every other result window closes.
struct SearchPlan
{
    QList<PlannedWindow> windows;
    // The keyword's characters that the Japanese charsets cannot carry, each
    // once, when some window of the plan loses them; else empty.
    QStringList lostCharacters;
};

// keyword + condition + targets + selection + engine definitions (those of
// `urls`) → the windows to show and their URLs. `urls` is the URL table the
// main window keeps from search to search: a builder that fails reports it and
// leaves the cells it did not reach as they were.
SearchPlan PlanSearch(const SearchRequest &request, const EngineSelection &selection, SearchQuery &urls);

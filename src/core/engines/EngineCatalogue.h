#pragma once

#include "core/engines/EngineTemplate.h"

#include <QString>
#include <QStringView>

#include <array>

enum class EngineGroup { Japan = 0, World = 1 };

constexpr int JapanEngineCount = 18;
constexpr int WorldEngineCount = 14;

// Both groups in menu order, for code that handles Japan and World alike.
inline constexpr std::array<EngineGroup, 2> EngineGroups{EngineGroup::Japan, EngineGroup::World};

constexpr int engineCount(EngineGroup group)
{
    return group == EngineGroup::Japan ? JapanEngineCount : WorldEngineCount;
}

// Search condition: the index of the condition combo box.
enum SearchCondition { ConditionNone = 0, ConditionAnd = 1, ConditionOr = 2 };

struct EngineCaptions
{
    QStringView menu;     // with its access key, "goo(&G)"
    QStringView list;     // row of the engine list window
    QStringView options;  // check box of the options dialog
};

struct EngineHosts
{
    QStringView home;
    QStringView search;   // receives the queries
};

// Captions of engine `index` of `group`.
const EngineCaptions &engineCaptions(EngineGroup group, int index);
// What follows the home host in the home page URL (may be empty).
QStringView engineHomePath(EngineGroup group, int index);
// Host configuration, one table in EngineHosts.cpp.
const EngineHosts &engineHosts(EngineGroup group, int index);

// Home page URL: "http://" + home host + home path.
QString homePageUrl(EngineGroup group, int index);

// The built-in query template of engine `index`, written after its search
// host; overseas engines have one for every condition.
const UrlTemplate &builtInQuery(EngineGroup group, int index, SearchCondition condition);

// The two partner addresses that the Matilda query carries (configuration).
QStringView matildaPartnerHomeUrl();
QStringView matildaPartnerLogoUrl();

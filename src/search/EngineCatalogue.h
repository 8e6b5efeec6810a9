#pragma once

#include <QString>
#include <QStringView>

#include <array>

enum class EngineGroup { Japan = 0, World = 1 };

constexpr int JapanEngineCount = 18;
constexpr int WorldEngineCount = 14;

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

// The keyword forms a query takes: S, J and E are the percent-escaped
// Shift_JIS, JIS and EUC-JP bytes; T is the key bar text.
struct KeyWordForms
{
    QString sjis;
    QString jis;
    QString euc;
};

// The S+ / J+ form: every "%20" followed by an escaped plus sign.
QString plusForm(const QString &form);

// Query URL of Japanese engine `index` under `condition`, on `searchHost`.
QString japanQueryUrl(int index, SearchCondition condition, const KeyWordForms &forms, QStringView searchHost);
// Query URL of overseas engine `index` for the key bar text (escaped as UTF-8,
// every byte but the unreserved ones).
QString worldQueryUrl(int index, const QString &text, QStringView searchHost);
// The overseas keyword form: UTF-8, every byte percent-escaped except A–Z a–z 0–9 - . _ ~.
QString worldKeyWordForm(const QString &text);

// The two partner addresses that the Matilda query carries (configuration).
QStringView matildaPartnerHomeUrl();
QStringView matildaPartnerLogoUrl();

#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineHealth.h"
#include "core/engines/EngineTemplate.h"
#include "core/engines/IniText.h"

#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// One query of a slot: a built-in template is written after the engine's
// search host, a user's template is a full URL.
struct EngineQuery
{
    UrlTemplate url;
    bool relative = true;
    Charset charset = Charset::Utf8; // of {searchTerms}

    // The URL for the keyword; `searchHost` is used for a built-in template
    // only, `encode` for a template that joins the words only.
    QString build(const KeyWordForms &forms, const QString &text, QStringView searchHost,
                  const KeyWordEncoder &encode) const;
    // Whether the keyword travels in a Japanese charset (code page 932 and its relatives).
    bool japaneseCharset() const { return IsJapaneseCharset(url.form, charset); }
};

using EngineEntries = QList<std::pair<QString, QString>>;

// A slot as engines.ini leaves it: the built-in definition wherever no valid
// value overrides it.
struct EngineSlot
{
    QString menuCaption;
    QString listCaption;
    QString windowCaption; // empty: the result window shows the page title alone
    QString optionsCaption; // the options dialog's: the built-in one unless ListCaption is given
    QString home;
    std::array<EngineQuery, 3> query; // by condition; an overseas slot has one query in all three
    QString resultLinks;              // CSS selector of the result links; empty: links that leave the site
    QStringList overriddenKeys;       // keys whose values are in use
    QStringList problems;             // what was ignored, and why (Japanese)
    std::optional<EngineHealth> health;
    std::optional<SearchRecord> lastSearch;
    // The group is the present-day set's group for this slot, as shipped.
    bool fromPresentDaySet = false;

    bool overridden() const { return !overriddenKeys.isEmpty(); }
    // Changed by the person: overridden, and not as the present-day set has it.
    bool changedByPerson() const { return overridden() && !fromPresentDaySet; }
    // The engine list row's tooltip: what is overridden, what was ignored, the last check and search.
    QString toolTip() const;
    // The class the engine list marks: of the newer of the last check and the last search.
    std::optional<HealthClass> markClass() const;
};

// engines.ini's group of a slot: "Japan0" … "Japan17", "World0" … "World13".
QString SlotGroupName(EngineGroup group, int index);
// The keys a slot's group may hold, in the order the editor writes them;
// ResultLinks, which the editor keeps as it is, comes last.
QStringList SlotKeys(EngineGroup group);
// Every key a slot's group may hold: an overseas slot may also hold one query
// per condition (QueryNone, QueryAnd, QueryOr), each in place of its Query.
QStringList AllowedSlotKeys(EngineGroup group);
// The key of a query template: QueryNone/QueryAnd/QueryOr, or Query for an overseas slot.
QString QueryKey(EngineGroup group, SearchCondition condition);
// The key of the query of one condition, for either group: QueryNone/QueryAnd/QueryOr.
QString ConditionQueryKey(SearchCondition condition);

// The slot from its built-in definition and the entries of its group.
EngineSlot MakeEngineSlot(EngineGroup group, int index, const EngineEntries &entries);

// The 32 slots with what $XDG_CONFIG_HOME/Quorbis/engines.ini overrides, and
// the results of the last health check, which the same file keeps.
class EngineDefinitions
{
public:
    EngineDefinitions();

    // $XDG_CONFIG_HOME/Quorbis/engines.ini, next to Quorbis.ini.
    static QString defaultFileName();

    // Reads the file; a missing or unreadable file leaves the built-ins.
    void read(const QString &fileName);
    // Takes the text of an engines.ini; the file name stays.
    void parse(const QByteArray &text);
    // The present-day set as shipped, so that its slots are told from the person's changes.
    void setPresentDaySet(const QByteArray &text);
    QString fileName() const { return m_fileName; }

    const EngineSlot &slot(EngineGroup group, int index) const;
    // The entries of the slot's group as the file holds them.
    EngineEntries entries(EngineGroup group, int index) const;

    // Rewrites the slot's group with `entries` (none: the group goes, the
    // built-in comes back), keeping the rest of the file as it is on disk now.
    // Throws QuorbisError when the file cannot be written.
    void writeSlot(EngineGroup group, int index, const EngineEntries &entries);
    // Replaces the stored check results of the given slots.
    struct Checked
    {
        EngineGroup group;
        int index;
        EngineHealth health;
    };
    void writeHealth(const QList<Checked> &results);
    // Replaces the stored outcomes of the last search of the given slots.
    struct Searched
    {
        EngineGroup group;
        int index;
        SearchRecord record;
    };
    void writeSearchOutcomes(const QList<Searched> &results);

private:
    template<typename Change>
    void update(Change &&change);
    void rebuild();

    QString m_fileName;
    IniText m_text;
    IniText m_presentDay;
    std::array<EngineSlot, JapanEngineCount> m_japan;
    std::array<EngineSlot, WorldEngineCount> m_world;
};

#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineDefinitions.h"

#include <QString>

#include <array>

// What the query building reads from the key bar.
class KeyBarSource
{
public:
    virtual ~KeyBarSource() = default;
    virtual QString keyWordText() const = 0;
    virtual int conditionIndex() const = 0;
};

// The URL table and the three keyword forms of the main window, and the
// routines that fill them. Every routine is guarded: a failure is reported
// under "frmMain" and its own name, and cells already written keep their values.
class SearchQuery
{
public:
    // `definitions` (not owned) overrides the built-in engines; none: the built-ins.
    explicit SearchQuery(const KeyBarSource &keyBar, const EngineDefinitions *definitions = nullptr);
    virtual ~SearchQuery() = default;

    // Row 0: Japanese engines 0–17; row 1: overseas engines in cells 0–13.
    std::array<std::array<QString, JapanEngineCount>, 2> strSearchURL;
    QString strKeyWordSJIS;
    QString strKeyWordJIS;
    QString strKeyWordEUC;

    void HomePage_Set();
    void KeyWord_Set();
    void KeyWord_Set_Normal();
    void KeyWord_Set_And();
    void KeyWord_Set_Or();
    void KeyWord_Set_World();

protected:
    // The host that receives the engine's queries (from the host configuration).
    virtual QString searchHost(EngineGroup group, int index) const;

private:
    void setJapanRow(const QString &handlerName, SearchCondition condition);

    const KeyBarSource &m_keyBar;
    const EngineDefinitions &m_definitions;
};

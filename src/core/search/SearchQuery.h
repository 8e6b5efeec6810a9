#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineDefinitions.h"

#include <QHash>
#include <QString>

#include <array>

// The URL table and the three keyword forms, and the routines that fill them
// from a keyword and a condition. Every routine is guarded: a failure is
// reported under "frmMain" and its own name, and cells already written keep
// their values.
class SearchQuery
{
public:
    // `definitions` (not owned) overrides the built-in engines; none: the built-ins.
    explicit SearchQuery(const EngineDefinitions *definitions = nullptr);
    virtual ~SearchQuery() = default;

    // Row 0: Japanese engines 0–17; row 1: overseas engines in cells 0–13.
    std::array<std::array<QString, JapanEngineCount>, 2> strSearchURL;
    QString strKeyWordSJIS;
    QString strKeyWordJIS;
    QString strKeyWordEUC;

    void HomePage_Set();
    // `condition` is the condition box's index; an unknown one builds nothing.
    void KeyWord_Set(const QString &keyWord, int condition);
    void KeyWord_Set_Normal(const QString &keyWord);
    void KeyWord_Set_And(const QString &keyWord);
    void KeyWord_Set_Or(const QString &keyWord);
    void KeyWord_Set_World(const QString &keyWord);

    const EngineDefinitions &definitions() const { return m_definitions; }

protected:
    // The host that receives the engine's queries (from the host configuration).
    virtual QString searchHost(EngineGroup group, int index) const;
    // One keyword form (KeyWord_Encode).
    virtual QString encode(const QString &keyWord, const QString &option) const;

private:
    void setJapanRow(const QString &handlerName, SearchCondition condition, const QString &keyWord);
    void setWorldRow(SearchCondition condition, const QString &keyWord);
    // The forms of words joined by an operator, encoded once per search.
    QString joinedForm(const QString &text, const QString &option);

    const EngineDefinitions &m_definitions;
    QHash<QString, QString> m_joinedForms;
};

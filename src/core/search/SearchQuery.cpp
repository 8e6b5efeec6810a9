#include "core/search/SearchQuery.h"

#include "core/search/KeyWordEncode.h"
#include "core/mdlMain.h"

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {
const QString moduleName = u"frmMain"_s;

const EngineDefinitions &builtInDefinitions()
{
    static const EngineDefinitions definitions;
    return definitions;
}
} // namespace

SearchQuery::SearchQuery(const KeyBarSource &keyBar, const EngineDefinitions *definitions)
    : m_keyBar(keyBar), m_definitions(definitions ? *definitions : builtInDefinitions())
{
}

QString SearchQuery::searchHost(EngineGroup group, int index) const
{
    return engineHosts(group, index).search.toString();
}

void SearchQuery::HomePage_Set()
{
    Guarded(moduleName, u"HomePage_Set"_s, [this] {
        for (int i = 0; i < JapanEngineCount; ++i)
            strSearchURL[0][i] = m_definitions.slot(EngineGroup::Japan, i).home;
        for (int i = 0; i < WorldEngineCount; ++i)
            strSearchURL[1][i] = m_definitions.slot(EngineGroup::World, i).home;
    });
}

void SearchQuery::KeyWord_Set()
{
    Guarded(moduleName, u"KeyWord_Set"_s, [this] {
        strKeyWordSJIS = KeyWord_Encode(m_keyBar.keyWordText(), u"s"_s);
        strKeyWordJIS = KeyWord_Encode(m_keyBar.keyWordText(), u"j"_s);
        strKeyWordEUC = KeyWord_Encode(m_keyBar.keyWordText(), u"e"_s);
        switch (m_keyBar.conditionIndex()) {
        case ConditionNone: KeyWord_Set_Normal(); break;
        case ConditionAnd: KeyWord_Set_And(); break;
        case ConditionOr: KeyWord_Set_Or(); break;
        default: break;
        }
    });
}

void SearchQuery::setJapanRow(const QString &handlerName, SearchCondition condition)
{
    const bool completed = Guarded(moduleName, handlerName, [this, condition] {
        const KeyWordForms forms{strKeyWordSJIS, strKeyWordJIS, strKeyWordEUC};
        for (int i = 0; i < JapanEngineCount; ++i) {
            const EngineQuery &engine = m_definitions.slot(EngineGroup::Japan, i).query[condition];
            const QString text = engine.needsText() ? m_keyBar.keyWordText() : QString();
            const QString host = engine.relative ? searchHost(EngineGroup::Japan, i) : QString();
            strSearchURL[0][i] = engine.build(forms, text, host);
        }
    });
    if (completed)
        KeyWord_Set_World();
}

void SearchQuery::KeyWord_Set_Normal()
{
    setJapanRow(u"KeyWord_Set_Normal"_s, ConditionNone);
}

void SearchQuery::KeyWord_Set_And()
{
    setJapanRow(u"KeyWord_Set_And"_s, ConditionAnd);
}

void SearchQuery::KeyWord_Set_Or()
{
    setJapanRow(u"KeyWord_Set_Or"_s, ConditionOr);
}

void SearchQuery::KeyWord_Set_World()
{
    Guarded(moduleName, u"KeyWord_Set_World"_s, [this] {
        const KeyWordForms forms{strKeyWordSJIS, strKeyWordJIS, strKeyWordEUC};
        for (int i = 0; i < WorldEngineCount; ++i) {
            const EngineQuery &engine = m_definitions.slot(EngineGroup::World, i).query[ConditionNone];
            const QString text = m_keyBar.keyWordText();
            const QString host = engine.relative ? searchHost(EngineGroup::World, i) : QString();
            strSearchURL[1][i] = engine.build(forms, text, host);
        }
    });
}

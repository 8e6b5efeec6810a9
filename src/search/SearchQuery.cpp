#include "SearchQuery.h"

#include "KeyWordEncode.h"
#include "app/mdlMain.h"

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {
const QString moduleName = u"frmMain"_s;
}

SearchQuery::SearchQuery(const KeyBarSource &keyBar) : m_keyBar(keyBar) {}

QString SearchQuery::searchHost(EngineGroup group, int index) const
{
    return engineHosts(group, index).search.toString();
}

void SearchQuery::HomePage_Set()
{
    Guarded(moduleName, u"HomePage_Set"_s, [this] {
        for (int i = 0; i < JapanEngineCount; ++i)
            strSearchURL[0][i] = homePageUrl(EngineGroup::Japan, i);
        for (int i = 0; i < WorldEngineCount; ++i)
            strSearchURL[1][i] = homePageUrl(EngineGroup::World, i);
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
        for (int i = 0; i < JapanEngineCount; ++i)
            strSearchURL[0][i] = japanQueryUrl(i, condition, forms, searchHost(EngineGroup::Japan, i));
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
        for (int i = 0; i < WorldEngineCount; ++i)
            strSearchURL[1][i] = worldQueryUrl(i, m_keyBar.keyWordText(), searchHost(EngineGroup::World, i));
    });
}

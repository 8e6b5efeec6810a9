#include "core/search/SearchQuery.h"

#include "core/mdlMain.h"
#include "core/search/KeyWordEncode.h"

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

SearchQuery::SearchQuery(const EngineDefinitions *definitions)
    : m_definitions(definitions ? *definitions : builtInDefinitions())
{
}

QString SearchQuery::searchHost(EngineGroup group, int index) const
{
    return engineHosts(group, index).search.toString();
}

QString SearchQuery::encode(const QString &keyWord, const QString &option) const
{
    return KeyWord_Encode(keyWord, option);
}

void SearchQuery::HomePage_Set()
{
    Guarded(moduleName, u"HomePage_Set"_s, [this] {
        for (const EngineGroup group : EngineGroups) {
            for (int i = 0; i < engineCount(group); ++i)
                strSearchURL[int(group)][i] = m_definitions.slot(group, i).home;
        }
    });
}

QString SearchQuery::joinedForm(const QString &text, const QString &option)
{
    const QString key = option + u'\n' + text;
    const auto known = m_joinedForms.constFind(key);
    if (known != m_joinedForms.cend())
        return *known;
    return *m_joinedForms.insert(key, encode(text, option));
}

void SearchQuery::KeyWord_Set(const QString &keyWord, int condition)
{
    Guarded(moduleName, u"KeyWord_Set"_s, [&] {
        m_joinedForms.clear();
        strKeyWordSJIS = encode(keyWord, u"s"_s);
        strKeyWordJIS = encode(keyWord, u"j"_s);
        strKeyWordEUC = encode(keyWord, u"e"_s);
        switch (condition) {
        case ConditionNone: KeyWord_Set_Normal(keyWord); break;
        case ConditionAnd: KeyWord_Set_And(keyWord); break;
        case ConditionOr: KeyWord_Set_Or(keyWord); break;
        default: break;
        }
    });
}

void SearchQuery::setJapanRow(const QString &handlerName, SearchCondition condition, const QString &keyWord)
{
    const bool completed = Guarded(moduleName, handlerName, [&] {
        const KeyWordForms forms{strKeyWordSJIS, strKeyWordJIS, strKeyWordEUC};
        const KeyWordEncoder joined = [this](const QString &text, const QString &option) {
            return joinedForm(text, option);
        };
        for (int i = 0; i < JapanEngineCount; ++i) {
            const EngineQuery &engine = m_definitions.slot(EngineGroup::Japan, i).query[condition];
            const QString host = engine.relative ? searchHost(EngineGroup::Japan, i) : QString();
            strSearchURL[0][i] = engine.build(forms, keyWord, host, joined);
        }
    });
    if (completed)
        setWorldRow(condition, keyWord);
}

void SearchQuery::KeyWord_Set_Normal(const QString &keyWord)
{
    setJapanRow(u"KeyWord_Set_Normal"_s, ConditionNone, keyWord);
}

void SearchQuery::KeyWord_Set_And(const QString &keyWord)
{
    setJapanRow(u"KeyWord_Set_And"_s, ConditionAnd, keyWord);
}

void SearchQuery::KeyWord_Set_Or(const QString &keyWord)
{
    setJapanRow(u"KeyWord_Set_Or"_s, ConditionOr, keyWord);
}

void SearchQuery::KeyWord_Set_World(const QString &keyWord)
{
    setWorldRow(ConditionNone, keyWord);
}

void SearchQuery::setWorldRow(SearchCondition condition, const QString &keyWord)
{
    Guarded(moduleName, u"KeyWord_Set_World"_s, [&] {
        const KeyWordForms forms{strKeyWordSJIS, strKeyWordJIS, strKeyWordEUC};
        const KeyWordEncoder joined = [this](const QString &text, const QString &option) {
            return joinedForm(text, option);
        };
        // A built-in overseas engine has one query for every condition.
        for (int i = 0; i < WorldEngineCount; ++i) {
            const EngineQuery &engine = m_definitions.slot(EngineGroup::World, i).query[condition];
            const QString host = engine.relative ? searchHost(EngineGroup::World, i) : QString();
            strSearchURL[1][i] = engine.build(forms, keyWord, host, joined);
        }
    });
}

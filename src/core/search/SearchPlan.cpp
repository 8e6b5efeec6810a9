#include "core/search/SearchPlan.h"

#include "core/search/EngineSelection.h"
#include "core/search/KeyWordEncode.h"
#include "core/search/SearchQuery.h"

SearchPlan PlanSearch(const SearchRequest &request, const EngineSelection &selection, SearchQuery &urls)
{
    if (request.keyWord.isEmpty())
        urls.HomePage_Set();
    else
        urls.KeyWord_Set(request.keyWord, request.condition);

    const bool knownCondition = request.condition >= ConditionNone && request.condition <= ConditionOr;
    const QStringList outside = request.keyWord.isEmpty() || !knownCondition
        ? QStringList()
        : CharactersOutsideCodePage932(request.keyWord);
    SearchPlan plan;
    for (const EngineGroup group : EngineGroups) {
        if (!request.targets.at(int(group)))
            continue;
        for (int i = 0; i < engineCount(group); ++i) {
            if (!selection.isSelected(group, i))
                continue;
            const bool loses = !outside.isEmpty()
                && urls.definitions().slot(group, i).query[request.condition].japaneseCharset();
            plan.windows.append({group, i, urls.strSearchURL[int(group)][i], loses});
            if (loses)
                plan.lostCharacters = outside;
        }
    }
    return plan;
}

// KeyWord_Set and the query builders for a 21-character Japanese keyword:
// the built-in templates, and every slot repointed by a user's template.
#include "core/search/SearchQuery.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {
const QString keyword = QStringLiteral("日本の検索エンジンでｶﾀｶﾅと漢字を探す語");

// engines.ini overriding all 32 slots, each placeholder in turn.
QByteArray everySlotRepointed()
{
    const char *forms[] = {"{S}", "{S+}", "{J}", "{J+}", "{E}", "{E+}", "{T}", "{searchTerms}"};
    const char *charsets[] = {"UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP"};
    QByteArray ini;
    int n = 0;
    for (int i = 0; i < JapanEngineCount + WorldEngineCount; ++i, ++n) {
        const bool japan = i < JapanEngineCount;
        ini += QByteArray(japan ? "[Japan" : "[World") + QByteArray::number(japan ? i : i - JapanEngineCount) + "]\n";
        const QByteArray url = "https://engine" + QByteArray::number(i) + ".example.test/search?q=" + forms[n % 8]
            + "&lang=ja&n=100\n";
        if (japan)
            ini += "QueryNone=" + url + "QueryAnd=" + url + "QueryOr=" + url;
        else
            ini += "Query=" + url;
        ini += "Charset=" + QByteArray(charsets[n % 4]) + "\n";
    }
    return ini;
}

double microseconds(SearchQuery &query)
{
    constexpr int iterations = 20000;
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < iterations; ++i)
            query.KeyWord_Set(keyword, ConditionAnd);
        best = std::min(best, double(clock.nsecsElapsed()) / iterations / 1000.0);
    }
    return best;
}
} // namespace

int main()
{
    SearchQuery builtIn;
    EngineDefinitions definitions;
    definitions.parse(everySlotRepointed());
    SearchQuery repointed(&definitions);
    const qlonglong characters = keyword.size();
    std::printf("keyword_set characters=%lld best_us=%.2f\n", characters, microseconds(builtIn));
    std::printf("keyword_set_user_templates characters=%lld best_us=%.2f\n", characters, microseconds(repointed));
    return builtIn.strSearchURL[0][0].isEmpty() || !repointed.strSearchURL[1][13].startsWith(QStringLiteral("https://"));
}

// KeyWord_Set and the query builders for a 20-character Japanese keyword.
#include "search/SearchQuery.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {
class Keyword : public KeyBarSource
{
public:
    QString keyWordText() const override { return QStringLiteral("日本の検索エンジンでｶﾀｶﾅと漢字を探す語"); }
    int conditionIndex() const override { return 1; }
};
} // namespace

int main()
{
    Keyword keyword;
    SearchQuery query(keyword);
    constexpr int iterations = 20000;
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < iterations; ++i)
            query.KeyWord_Set();
        best = std::min(best, double(clock.nsecsElapsed()) / iterations / 1000.0);
    }
    std::printf("keyword_set characters=%lld best_us=%.2f\n", qlonglong(keyword.keyWordText().size()), best);
    return query.strSearchURL[0][0].isEmpty();
}

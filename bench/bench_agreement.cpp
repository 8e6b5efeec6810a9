// The core's part of the badges, as the windows' links arrive one page after
// another: each page's links picked (PickResultLinks), then the agreement and
// every page's badges again (SearchAgreement), for 32 pages of 10, 100 and
// 1000 results each (with navigation links beside them), best of several
// rounds. Per result the time stays flat where the work is linear in the links.
#include "core/search/SearchAgreement.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int pages = 32;

// Page k's links as a window collects them: navigation, then the results in
// the forms engines write them, then links to the engine's own pages.
QList<LinkCandidate> pageLinks(int k, int results)
{
    QList<LinkCandidate> links;
    for (int i = 0; i < 8; ++i)
        links.append({u"http://www.engine%1.test/menu%2"_s.arg(k).arg(i), u"menu"_s, true});
    const int targets = 2 * results + 3;
    for (int j = 0; j < results; ++j) {
        const QString site = j == 0 ? u"common"_s : u"r%1"_s.arg((k * 7 + j * 5) % targets);
        QString url;
        switch ((k + j) % 4) {
        case 0: url = u"https://%1.example.test/page"_s.arg(site); break;
        case 1:
            url = u"http://www.engine"_s + QString::number(k) + u".test/url?q=https%3A%2F%2F"_s + site
                + u".example.test%2Fpage&sa=U"_s;
            break;
        case 2: url = u"http://www.%1.example.test/page?utm_source=bench"_s.arg(site); break;
        default: url = u"https://%1.example.test/page/#top"_s.arg(site); break;
        }
        links.append({url, u"検索結果 "_s + site});
    }
    for (int i = 0; i < 5; ++i)
        links.append({u"http://www.engine%1.test/about%2"_s.arg(k).arg(i), u"about"_s});
    return links;
}

struct Timing
{
    double allMs = 0;  // the 32 pages arriving one after another
    double lastMs = 0; // the last of them: what follows the last load
    int badges = 0;
};

Timing arrivals(const QList<QList<LinkCandidate>> &collected)
{
    SearchAgreement agreement;
    QList<PageLinks> windows;
    for (int k = 0; k < pages; ++k)
        windows.append({EngineGroup::World, k % WorldEngineCount, u"engine %1"_s.arg(k), {}});
    // 32 windows need slots of both groups.
    for (int k = 0; k < pages; ++k) {
        windows[k].group = k < JapanEngineCount ? EngineGroup::Japan : EngineGroup::World;
        windows[k].index = k < JapanEngineCount ? k : k - JapanEngineCount;
    }
    agreement.start(windows);
    Timing timing;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < pages; ++k) {
        const qint64 before = clock.nsecsElapsed();
        const QStringList site{u"www.engine%1.test"_s.arg(k)};
        agreement.setLinks(windows[k].group, windows[k].index, PickResultLinks(collected[k], site, false), k);
        timing.lastMs = (clock.nsecsElapsed() - before) / 1e6;
    }
    timing.allMs = clock.nsecsElapsed() / 1e6;
    for (const PageLinks &page : agreement.pages())
        timing.badges += int(agreement.marks(page.group, page.index).size());
    return timing;
}
} // namespace

int main()
{
    int failed = 0;
    for (const int results : {10, 100, 1000}) {
        QList<QList<LinkCandidate>> collected;
        for (int k = 0; k < pages; ++k)
            collected.append(pageLinks(k, results));
        Timing best{1e300, 1e300, 0};
        for (int round = 0; round < (results < 1000 ? 7 : 3); ++round) {
            const Timing timing = arrivals(collected);
            best = {std::min(best.allMs, timing.allMs), std::min(best.lastMs, timing.lastMs), timing.badges};
        }
        const qsizetype links = collected.first().size();
        // The last arrival goes over every page's results once (navigation links are dropped first).
        std::printf("agreement pages=%d results=%d links_per_page=%lld last_arrival_ms=%.2f "
                    "per_result_us=%.3f all_arrivals_ms=%.1f badges=%d\n",
                    pages, results, links, best.lastMs, best.lastMs * 1000.0 / double(pages * results), best.allMs,
                    best.badges);
        failed += best.badges == 0;
    }
    return failed;
}

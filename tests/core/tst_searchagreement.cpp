#include "core/search/SearchAgreement.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
ResultLink link(const QString &url, int rank, int anchor)
{
    return {url, {}, rank, anchor};
}

// goo, YAHOO and WebCrawler searched.
void startThree(SearchAgreement &agreement)
{
    agreement.start({{EngineGroup::Japan, 0, u"goo"_s, {}},
                     {EngineGroup::Japan, 1, u"YAHOO"_s, {}},
                     {EngineGroup::World, 0, u"WebCrawler"_s, {}}});
}
} // namespace

// The agreement of one search's windows as their links arrive.
class tst_SearchAgreement : public QObject
{
    Q_OBJECT

private slots:
    void linksArriveWindowByWindow()
    {
        SearchAgreement agreement;
        QSignalSpy changed(&agreement, &SearchAgreement::changed);
        startThree(agreement);
        QCOMPARE(agreement.windowCount(), 3);
        QCOMPARE(agreement.serial(EngineGroup::Japan, 0), -1);

        agreement.setLinks(EngineGroup::Japan, 0, {link(u"https://one.test/"_s, 1, 3)}, 7);
        QVERIFY(agreement.agreed().isEmpty());
        agreement.setLinks(EngineGroup::World, 0, {link(u"https://www.one.test"_s, 2, 0)}, 2);
        QCOMPARE(agreement.agreed().size(), 1);
        QCOMPARE(agreement.marks(EngineGroup::Japan, 0),
                 QList<LinkMark>({{3, u"2/3"_s, u"goo: 1位\nWebCrawler: 2位"_s}}));
        QCOMPARE(agreement.marks(EngineGroup::World, 0),
                 QList<LinkMark>({{0, u"2/3"_s, u"goo: 1位\nWebCrawler: 2位"_s}}));
        QVERIFY(agreement.marks(EngineGroup::Japan, 1).isEmpty());
        QCOMPARE(agreement.serial(EngineGroup::Japan, 0), 7);

        // A window's next page replaces what it had.
        agreement.setLinks(EngineGroup::World, 0, {link(u"https://two.test"_s, 1, 0)}, 3);
        QVERIFY(agreement.agreed().isEmpty());
        QVERIFY(agreement.marks(EngineGroup::Japan, 0).isEmpty());
        QCOMPARE(changed.size(), 4);
    }

    // A window of no search of this one, or an engine not searched, changes nothing.
    void otherWindowsAreIgnored()
    {
        SearchAgreement agreement;
        startThree(agreement);
        agreement.setLinks(EngineGroup::Japan, 0, {link(u"https://one.test/"_s, 1, 0)}, 1);
        QSignalSpy changed(&agreement, &SearchAgreement::changed);
        agreement.setLinks(EngineGroup::World, 1, {link(u"https://one.test/"_s, 1, 0)}, 1);
        QVERIFY(agreement.agreed().isEmpty());
        QCOMPARE(changed.size(), 0);
        QVERIFY(agreement.marks(EngineGroup::World, 1).isEmpty());
        QCOMPARE(agreement.serial(EngineGroup::World, 1), -1);
    }

    // A new search starts from nothing; forgetting keeps the windows.
    void startAndForget()
    {
        SearchAgreement agreement;
        startThree(agreement);
        agreement.setLinks(EngineGroup::Japan, 0, {link(u"https://one.test/"_s, 1, 0)}, 1);
        agreement.setLinks(EngineGroup::Japan, 1, {link(u"https://one.test/"_s, 1, 0)}, 1);
        QCOMPARE(agreement.agreed().size(), 1);
        agreement.forgetLinks();
        QVERIFY(agreement.agreed().isEmpty());
        QCOMPARE(agreement.windowCount(), 3);
        QCOMPARE(agreement.serial(EngineGroup::Japan, 0), -1);

        agreement.setLinks(EngineGroup::Japan, 0, {link(u"https://one.test/"_s, 1, 0)}, 2);
        agreement.setLinks(EngineGroup::Japan, 1, {link(u"https://one.test/"_s, 1, 0)}, 2);
        agreement.start({{EngineGroup::Japan, 1, u"YAHOO"_s, {link(u"https://one.test/"_s, 1, 0)}}});
        QVERIFY(agreement.agreed().isEmpty());
        QVERIFY(agreement.pages().at(0).links.isEmpty());
        QCOMPARE(agreement.windowCount(), 1);
    }

    // The window that ranks a link highest, the first one on a tie, and the link there.
    void bestPlace_data()
    {
        QTest::addColumn<QList<int>>("ranks"); // of one.test on goo, YAHOO, WebCrawler (0: absent)
        QTest::addColumn<int>("window");       // 0 goo, 1 YAHOO, 2 WebCrawler
        QTest::newRow("the best rank") << QList<int>{3, 1, 2} << 1;
        QTest::newRow("a tie: the first window") << QList<int>{0, 2, 2} << 1;
        QTest::newRow("first window best") << QList<int>{1, 4, 0} << 0;
    }
    void bestPlace()
    {
        QFETCH(QList<int>, ranks);
        QFETCH(int, window);
        SearchAgreement agreement;
        startThree(agreement);
        const QList<QPair<EngineGroup, int>> places{{EngineGroup::Japan, 0}, {EngineGroup::Japan, 1}, {EngineGroup::World, 0}};
        for (int w = 0; w < 3; ++w) {
            QList<ResultLink> links;
            // Fillers before it, so that its anchor tells the window apart.
            for (int r = 1; r < ranks[w]; ++r)
                links.append(link(u"https://filler%1-%2.test/"_s.arg(w).arg(r), r, r - 1));
            if (ranks[w] > 0)
                links.append(link(u"http://www.one.test/#w%1"_s.arg(w), ranks[w], 10 * w + ranks[w]));
            agreement.setLinks(places[w].first, places[w].second, links, 100 + w);
        }
        QCOMPARE(agreement.agreed().size(), 1);
        const auto place = agreement.bestPlace(agreement.agreed().first());
        QVERIFY(place);
        QCOMPARE(place->group, places[window].first);
        QCOMPARE(place->index, places[window].second);
        QCOMPARE(place->anchor, 10 * window + ranks[window]);
        QCOMPARE(place->serial, 100 + window);
    }
};

QTEST_APPLESS_MAIN(tst_SearchAgreement)
#include "tst_searchagreement.moc"

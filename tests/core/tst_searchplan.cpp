#include "core/engines/EngineDefinitions.h"
#include "core/search/EngineSelection.h"
#include "core/search/SearchPlan.h"
#include "core/search/SearchQuery.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(EngineGroup)

namespace {
using Engines = QList<QPair<int, int>>; // (group, index)

EngineSelection *selecting(const QString &japan, const QString &world)
{
    auto *selection = new EngineSelection;
    selection->setFromDigits(EngineGroup::Japan, japan);
    selection->setFromDigits(EngineGroup::World, world);
    return selection;
}
} // namespace

class tst_SearchPlan : public QObject
{
    Q_OBJECT

private slots:
    // keyword + condition + targets + selection → the windows and their URLs,
    // checked against the URL table built for the same keyword.
    void plan_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("japan");
        QTest::addColumn<bool>("world");
        QTest::addColumn<Engines>("windows");
        QTest::addColumn<Engines>("losing");
        QTest::addColumn<QStringList>("lost");
        // Selected: Japanese 0, 2, 17 and overseas 1, 13 (goo and YAHOO take EUC-JP, NTT DIRECTORY too).
        QTest::newRow("both targets, in index order") << u"abc"_s << 0 << true << true
                                                      << Engines{{0, 0}, {0, 2}, {0, 17}, {1, 1}, {1, 13}}
                                                      << Engines{} << QStringList();
        QTest::newRow("Japanese target only") << u"abc"_s << 1 << true << false
                                              << Engines{{0, 0}, {0, 2}, {0, 17}} << Engines{} << QStringList();
        QTest::newRow("overseas target only") << u"abc"_s << 2 << false << true << Engines{{1, 1}, {1, 13}}
                                              << Engines{} << QStringList();
        QTest::newRow("no target") << u"abc"_s << 0 << false << false << Engines{} << Engines{} << QStringList();
        QTest::newRow("home pages") << QString() << 0 << true << true
                                    << Engines{{0, 0}, {0, 2}, {0, 17}, {1, 1}, {1, 13}} << Engines{}
                                    << QStringList();
        QTest::newRow("emoji lost by the Japanese engines")
            << u"a😀b"_s << 0 << true << true << Engines{{0, 0}, {0, 2}, {0, 17}, {1, 1}, {1, 13}}
            << Engines{{0, 0}, {0, 2}, {0, 17}} << QStringList{u"😀"_s};
        QTest::newRow("overseas engines lose nothing") << u"a😀b"_s << 0 << false << true
                                                       << Engines{{1, 1}, {1, 13}} << Engines{} << QStringList();
        QTest::newRow("unknown condition loses nothing") << u"a😀b"_s << 3 << true << false
                                                         << Engines{{0, 0}, {0, 2}, {0, 17}} << Engines{}
                                                         << QStringList();
    }
    void plan()
    {
        QFETCH(QString, keyword);
        QFETCH(int, condition);
        QFETCH(bool, japan);
        QFETCH(bool, world);
        QFETCH(Engines, windows);
        QFETCH(Engines, losing);
        QFETCH(QStringList, lost);
        const std::unique_ptr<EngineSelection> selection(
            selecting(u"101000000000000001"_s, u"01000000000001"_s));
        SearchQuery expected;
        if (keyword.isEmpty())
            expected.HomePage_Set();
        else
            expected.KeyWord_Set(keyword, condition);

        SearchQuery urls;
        const SearchPlan plan = PlanSearch({keyword, condition, {japan, world}}, *selection, urls);

        QList<PlannedWindow> wanted;
        for (const auto &[group, index] : windows)
            wanted.append({EngineGroup(group), index, expected.strSearchURL[group][index],
                           losing.contains(qMakePair(group, index))});
        QCOMPARE(plan.windows, wanted);
        QCOMPARE(plan.lostCharacters, lost);
        QCOMPARE(urls.strSearchURL, expected.strSearchURL);
    }

    // Only a change is announced: the lists and the menus that follow the
    // selection also change it, and must not hear their own echo.
    void selectionAnnouncesChanges()
    {
        EngineSelection selection;
        QSignalSpy changed(&selection, &EngineSelection::changed);
        selection.setSelected(EngineGroup::World, 3, true);
        selection.setSelected(EngineGroup::World, 3, true);
        selection.setFromDigits(EngineGroup::World, u"0001"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<EngineGroup>(), EngineGroup::World);
        selection.setFromDigits(EngineGroup::Japan, u"1x1"_s); // a non-digit counts as 0
        QCOMPARE(changed.count(), 2);
        QVERIFY(selection.isSelected(EngineGroup::Japan, 0));
        QVERIFY(!selection.isSelected(EngineGroup::Japan, 1));
        QVERIFY(selection.isSelected(EngineGroup::Japan, 2));
        // An index outside the group changes nothing.
        selection.setSelected(EngineGroup::World, WorldEngineCount, true);
        QVERIFY(!selection.isSelected(EngineGroup::World, WorldEngineCount));
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_APPLESS_MAIN(tst_SearchPlan)
#include "tst_searchplan.moc"

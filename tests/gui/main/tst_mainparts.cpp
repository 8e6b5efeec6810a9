#include "../../common/Find.h"
#include "../../common/UserInput.h"
#include "core/settings/KeyWordHistory.h"
#include "gui/main/KeyBar.h"
#include "gui/main/StatusPanels.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The main window's parts, each on its own.
class tst_MainParts : public QObject
{
    Q_OBJECT

private slots:
    // The key bar asks for a search with what the person typed and chose.
    void keyBarRequestsWhatWasTyped()
    {
        KeyWordHistory history;
        history.setEntries({u"older"_s});
        KeyBar bar(history);
        bar.setTarget(EngineGroup::Japan, 1); // as the main window's load sets them
        bar.setTarget(EngineGroup::World, 0);
        QSignalSpy searched(&bar, &KeyBar::searchRequested);
        QSignalSpy hints(&bar, &KeyBar::focusHint);
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        QCOMPARE(bar.keyWord(), u"older"_s);

        UserInput::click(child<QComboBox>(&bar, "cboKeyWord")->lineEdit());
        UserInput::key(&bar, Qt::Key_Escape);
        QCOMPARE(bar.keyWord(), QString());
        UserInput::type(&bar, u"abc"_s);
        UserInput::key(&bar, Qt::Key_Tab);
        UserInput::key(&bar, Qt::Key_Down); // the condition box: すべてを含む
        UserInput::key(&bar, Qt::Key_Tab);
        QCOMPARE(hints.last().at(0).toString(), u"日本のサーチエンジンを検索の対象します。"_s);
        UserInput::key(&bar, Qt::Key_Tab);
        UserInput::key(&bar, Qt::Key_Space); // 海外 on
        UserInput::key(&bar, Qt::Key_Return);
        QCOMPARE(searched.count(), 1);
        const SearchRequest request = bar.request();
        QCOMPARE(request.keyWord, u"abc"_s);
        QCOMPARE(request.condition, 1);
        QCOMPARE(request.targets, (std::array<bool, 2>{true, true}));

        // The history is what the box offers; after a search the box shows its top.
        history.use(u"abc"_s);
        bar.showSearched();
        QCOMPARE(child<QComboBox>(&bar, "cboKeyWord")->count(), 2);
        QCOMPARE(bar.keyWord(), u"abc"_s);
    }

    // A notice holds the first panel against focus hints until it ends.
    void noticeHoldsTheFirstPanel()
    {
        StatusPanels bar;
        bar.show();
        bar.showHint(u"hint"_s);
        QCOMPARE(bar.panelText(0), u"hint"_s);
        bar.showNotice(u"notice"_s);
        bar.showHint(u"other hint"_s);
        bar.showHint(QString());
        QCOMPARE(bar.panelText(0), u"notice"_s);
        bar.endNotice(u"keyword hint"_s);
        QCOMPARE(bar.panelText(0), u"keyword hint"_s);
        bar.endNotice(u"again"_s); // no notice: nothing changes
        QCOMPARE(bar.panelText(0), u"keyword hint"_s);
    }

    // The clock runs exactly while the bar is shown.
    void clockRunsWhileShown()
    {
        StatusPanels bar;
        bar.show();
        bar.startClock();
        QVERIFY(bar.clockRunning());
        QTRY_VERIFY(!child<QLabel>(&bar, "picTime")->text().isEmpty());
        bar.setShown(false);
        QVERIFY(!bar.clockRunning());
        QVERIFY(bar.isHidden());
        bar.setShown(true);
        QVERIFY(bar.clockRunning());
    }
};

QTEST_MAIN(tst_MainParts)
#include "tst_mainparts.moc"

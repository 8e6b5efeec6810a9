#include "../../common/MainWindowFixture.h"
#include "../../common/UserInput.h"
#include "gui/common/Twips.h"
#include "gui/enginelist/HealthMark.h"
#include "gui/enginelist/frmSearch.h"

#include <QFile>
#include <QFrame>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;

class tst_frmSearch : public QObject
{
    Q_OBJECT

private:
    static frmSearch *started(MainWindowFixture &f)
    {
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        if (!QTest::qWaitForWindowExposed(search))
            qWarning("engine list not exposed");
        return search;
    }

private slots:
    void toolWindow()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        QCOMPARE(search->windowTitle(), u"ｻｰﾁｴﾝｼﾞﾝ"_s);
        QCOMPARE(search->parentWidget(), f.window.get());
        QVERIFY(search->windowFlags() & Qt::Tool);
        QVERIFY(!(search->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->count(), 18);
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->count(), 14);
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->item(8)->text(), u"Excite"_s);
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->item(4)->text(), u"excite"_s);
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->selectionMode(), QAbstractItemView::MultiSelection);
        // The user cannot close it.
        search->close();
        QVERIFY(search->isVisible());
    }

    void bothListsLayout()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        QListWidget *japan = child<QListWidget>(search, "lstSearchJ");
        QListWidget *world = child<QListWidget>(search, "lstSearchW");
        QCOMPARE(japan->y(), 0);
        QCOMPARE(child<QWidget>(search, "imgSplitter")->y(), japan->height());
        QCOMPARE(world->y(), japan->height() + Twips::toPixels(60));
        QCOMPARE(world->geometry().bottom(), search->height() - 1);
        QCOMPARE(japan->width(), search->width());
        QCOMPARE(world->width(), search->width());
        QCOMPARE(child<QWidget>(search, "imgSplitter")->cursor().shape(), Qt::SizeVerCursor);
        // Defaults: the splitter at ten lines, the window twenty lines high.
        QCOMPARE(search->HandleTop(), Twips::fromPixels(Twips::toPixels(search->lngLineHeight * 10)));
    }

    void minimumSizes()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        search->resize(2, search->height());
        QTRY_COMPARE(search->width(), Twips::toPixels(search->lngListWidth * 0.7));
        child<QAction>(f.window.get(), "mnuViewSearchWWin")->trigger(); // Japanese list only
        search->resize(search->width(), 3);
        QTRY_COMPARE(search->height(), Twips::toPixels(search->lngLineHeight * 12));
    }

    void dragLimits_data()
    {
        QTest::addColumn<int>("pointer");   // relative to the handle, pixels
        QTest::addColumn<QString>("where");
        QTest::newRow("far above") << -5000 << u"top"_s;
        QTest::newRow("far below") << 5000 << u"bottom"_s;
        QTest::newRow("inside") << 20 << u"pointer"_s;
    }
    void dragLimits()
    {
        QFETCH(int, pointer);
        QFETCH(QString, where);
        MainWindowFixture f;
        frmSearch *search = started(f);
        search->resize(search->width(), Twips::toPixels(6000));
        QWidget *handle = child<QWidget>(search, "imgSplitter");
        const int handleTop = handle->y();

        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 1));
        QVERIFY(search->blnMoving);
        QVERIFY(child<QFrame>(search, "picSplitter")->isVisible());
        QMouseEvent move(QEvent::MouseMove, QPointF(5, pointer), handle->mapToGlobal(QPointF(5, pointer)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        const double client = search->ClientHeight();
        double expected = Twips::fromPixels(handleTop + pointer);
        if (where == u"top")
            expected = 500;
        else if (where == u"bottom")
            expected = client - 500;
        QCOMPARE(child<QFrame>(search, "picSplitter")->y(), Twips::toPixels(expected));
        // The lists wait for the release.
        QCOMPARE(handle->y(), handleTop);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, pointer));
        QVERIFY(!search->blnMoving);
        QVERIFY(!child<QFrame>(search, "picSplitter")->isVisible());
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->height(), Twips::toPixels(expected));
        QCOMPARE(handle->y(), child<QListWidget>(search, "lstSearchJ")->height());
    }

    void splitterBarTop_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("expected");
        QTest::newRow("above the top limit") << 499.0 << 500.0;
        QTest::newRow("on the top limit") << 500.0 << 500.0;
        QTest::newRow("between") << 1234.0 << 1234.0;
        QTest::newRow("on the bottom limit") << 2500.0 << 2500.0;
        QTest::newRow("below the bottom limit") << 2501.0 << 2500.0;
    }
    void splitterBarTop()
    {
        QFETCH(double, y);
        QFETCH(double, expected);
        QCOMPARE(SplitterBarTop(y, 3000), expected);
    }

    void doubleClickHalves()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        const int barTop = child<QFrame>(search, "picSplitter")->y();
        // As a person double-clicks: press, release, press (the double click), release.
        UserInput::doubleClick(child<QWidget>(search, "imgSplitter"), QPoint(5, 1));
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->height(), Twips::toPixels(search->ClientHeight() / 2));
        QCOMPARE(child<QWidget>(search, "imgSplitter")->y(), child<QListWidget>(search, "lstSearchJ")->height());
        QCOMPARE(child<QFrame>(search, "picSplitter")->y(), barTop);
    }

    void everyRowsMarkFollowsItsSelection_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("drag across rows") << u"drag"_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("Ctrl+A") << u"ctrl+a"_s << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        QTest::newRow("Ctrl+A, then a drag back over selected rows")
            << u"ctrl+a drag"_s << QList<int>{0, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    }
    void everyRowsMarkFollowsItsSelection()
    {
        QFETCH(QString, gesture);
        QFETCH(QList<int>, selected);
        MainWindowFixture f;
        frmSearch *search = started(f);
        search->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(search));
        QListWidget *list = child<QListWidget>(search, "lstSearchW");
        QWidget *rows = list->viewport();
        const auto row = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
        if (gesture.startsWith(u"ctrl+a"_s)) {
            UserInput::click(rows, row(0));
            UserInput::key(rows, Qt::Key_A, Qt::ControlModifier);
        }
        if (gesture.endsWith(u"drag"_s))
            UserInput::drag(rows, row(1), {row(2), row(3), row(4)});
        QCOMPARE(selectedRows(list), selected);
        QList<int> checked;
        for (int i = 0; i < engineItems(f.window.get(), EngineGroup::World).size(); ++i)
            if (engineItems(f.window.get(), EngineGroup::World)[i]->isChecked())
                checked.append(i);
        QCOMPARE(checked, selected);
    }

    void oneListIgnoresTheHandle()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        child<QAction>(f.window.get(), "mnuViewSearchJWin")->trigger();
        const int worldHeight = child<QListWidget>(search, "lstSearchW")->height();
        QTest::mousePress(child<QWidget>(search, "imgSplitter"), Qt::LeftButton, {}, QPoint(5, 1));
        QVERIFY(!search->blnMoving);
        QVERIFY(!child<QFrame>(search, "picSplitter")->isVisible());
        UserInput::doubleClick(child<QWidget>(search, "imgSplitter"), QPoint(5, 1));
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->height(), worldHeight);
        QCOMPARE(child<QWidget>(search, "imgSplitter")->cursor().shape(), Qt::ArrowCursor);
    }

    void storedSplitterBelowTheClientArea()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/frmSearchSplitter"_s, u"90000"_s}, {u"Settings/frmSearchHeight"_s, u"4500"_s}};
        frmSearch *search = started(f);
        QVERIFY(search->HandleTop() < search->ClientHeight());
        QVERIFY(child<QListWidget>(search, "lstSearchW")->height() >= Twips::toPixels(500) - 1);
    }

    void geometryRoundTrip()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/frmSearchLeft"_s, u"1500"_s}, {u"Settings/frmSearchTop"_s, u"750"_s},
                          {u"Settings/frmSearchWidth"_s, u"3000"_s}, {u"Settings/frmSearchHeight"_s, u"6000"_s},
                          {u"Settings/frmSearchSplitter"_s, u"2400"_s}};
        started(f);
        QCOMPARE(f.store.reads.mid(4 + 15 + 1, 5),
                 QStringList({u"Settings/frmSearchSplitter"_s, u"Settings/frmSearchLeft"_s, u"Settings/frmSearchTop"_s,
                              u"Settings/frmSearchWidth"_s, u"Settings/frmSearchHeight"_s}));
        f.window->close();
        QCOMPARE(f.store.writes.mid(0, 5),
                 QStringList({u"Settings/frmSearchLeft=1500"_s, u"Settings/frmSearchTop=750"_s,
                              u"Settings/frmSearchWidth=3000"_s, u"Settings/frmSearchHeight=6000"_s,
                              u"Settings/frmSearchSplitter=2400"_s}));
    }

    // Without engines.ini every row and menu item is as built in: no mark, no tooltip.
    void rowsAsBuiltWithoutEnginesIni()
    {
        MainWindowFixture f;
        frmSearch *search = started(f);
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            for (int i = 0; i < engineCount(group); ++i) {
                const QListWidgetItem *row = child<QListWidget>(search, group == EngineGroup::Japan ? "lstSearchJ" : "lstSearchW")->item(i);
                QCOMPARE(row->text(), engineCaptions(group, i).list.toString());
                QVERIFY(row->toolTip().isEmpty());
                QVERIFY(row->icon().isNull());
                QVERIFY(!row->font().italic());
                const QAction *item = (group == EngineGroup::Japan ? engineItems(f.window.get(), EngineGroup::Japan)
                                                                   : engineItems(f.window.get(), EngineGroup::World)).at(i);
                QCOMPARE(item->text(), engineCaptions(group, i).menu.toString());
            }
        }
        QVERIFY(!QFile::exists(f.enginesFile()));
    }

    // engines.ini: overridden rows in italics with their captions, ignored
    // values and the last check in the tooltip, a mark for the check.
    void rowsShowEnginesIni()
    {
        MainWindowFixture f;
        QFile fixture(QDir::cleanPath(QStringLiteral(QUORBIS_TEST_DATA "/engines/mixed.ini")));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        f.writeEngines(fixture.readAll()
                       + "[Check.Japan7]\nDate=2026-03-04T05:06:07\nHome=ok 200\nQuery=moved 301 http://new.example.test/\n"
                         "[Check.World0]\nDate=2026-03-04T05:06:08\nHome=timeout\nQuery=timeout\n");
        frmSearch *search = started(f);
        const QListWidgetItem *example = child<QListWidget>(search, "lstSearchJ")->item(0);
        QCOMPARE(example->text(), u"Example"_s);
        QVERIFY(example->font().italic());
        QVERIFY(example->toolTip().startsWith(u"engines.ini で変更: MenuCaption"_s));
        QVERIFY(example->icon().isNull());
        QCOMPARE(engineItems(f.window.get(), EngineGroup::Japan).at(0)->text(), u"Example(&X)"_s);
        QVERIFY(child<QListWidget>(search, "lstSearchJ")->item(4)->font().italic());

        const QListWidgetItem *invalid = child<QListWidget>(search, "lstSearchJ")->item(7);
        QCOMPARE(invalid->text(), u"iNETGuide"_s);
        QVERIFY(!invalid->font().italic());
        QVERIFY(invalid->toolTip().startsWith(u"QueryNone を無視しました"_s));
        QVERIFY(invalid->toolTip().contains(u"\n点検 2026/03/04 05:06: 移転\nﾎｰﾑ: 正常 (200)\n検索: 移転 (301) → http://new.example.test/"_s));
        QCOMPARE(invalid->icon().pixmap(16).toImage().pixelColor(8, 8), HealthMark(HealthClass::Moved).pixmap(16).toImage().pixelColor(8, 8));
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->item(0)->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(0xd0, 0x30, 0x30));
        QVERIFY(child<QListWidget>(search, "lstSearchW")->item(3)->font().italic());
        QVERIFY(child<QListWidget>(search, "lstSearchJ")->item(1)->toolTip().isEmpty());
    }
};

QTEST_MAIN(tst_frmSearch)
#include "tst_frmsearch.moc"

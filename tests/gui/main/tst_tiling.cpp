#include "../../common/FakeBrowser.h"
#include "../../common/MainWindowFixture.h"
#include "core/layout/TileGrid.h"
#include "gui/main/ResultArea.h"

#include <QMdiSubWindow>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {
// The first `n` engines, Japanese first: what the search opens, in arrangement order.
QList<QPair<EngineGroup, int>> firstEngines(int n)
{
    QList<QPair<EngineGroup, int>> engines;
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group) && engines.size() < n; ++i)
            engines.append({group, i});
    }
    return engines;
}

QString digits(int selected, int count)
{
    return QString(std::clamp(selected, 0, count), u'1') + QString(count - std::clamp(selected, 0, count), u'0');
}

// Why the windows do not stand in the grid, or an empty text.
QString misfit(const frmMain *w, const QList<QMdiSubWindow *> &windows, Qt::Orientation side, bool iconStrip)
{
    const QMdiArea *area = child<QMdiArea>(w, "mdiArea");
    QRect grid = area->viewport()->rect();
    QString problem;
    QDebug debug(&problem);
    if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
        debug << "scroll bars show;";
    QList<QMdiSubWindow *> tiled;
    for (QMdiSubWindow *sub : windows) {
        if (!sub->isMinimized())
            tiled.append(sub);
        else if (sub->geometry().bottom() != grid.bottom() || sub->x() != 0)
            debug << "icon not at the bottom left:" << sub->geometry();
        else if (iconStrip)
            grid.setBottom(sub->y() - 1);
    }
    const QList<QRect> cells = TileGrid(int(tiled.size()), grid, side);
    for (int i = 0; i < tiled.size(); ++i) {
        if (tiled[i]->geometry() != cells[i])
            debug << "window" << i << tiled[i]->geometry() << "not" << cells[i] << ";";
    }
    return problem;
}
} // namespace

// The grid arrangement through the real search and the real Window menu, at
// the dpi that CTest sets (QT_FONT_DPI).
class tst_Tiling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setBrowserWindowFactory(&createFake); }

    void grid_data()
    {
        QTest::addColumn<int>("engines");
        QTest::addColumn<int>("side"); // Qt::Horizontal: side by side (WindowStyle 2)
        QTest::addColumn<bool>("minimise");
        for (const int n : {1, 2, 3, 4, 5, 9, 16, 32}) {
            for (const bool minimise : {false, true}) {
                if (minimise && n == 1)
                    continue;
                const char *how = minimise ? ", one minimised" : "";
                QTest::addRow("%d side by side%s", n, how) << n << int(Qt::Horizontal) << minimise;
                QTest::addRow("%d stacked%s", n, how) << n << int(Qt::Vertical) << minimise;
            }
        }
    }
    void grid()
    {
        QFETCH(int, engines);
        QFETCH(int, side);
        QFETCH(bool, minimise);
        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, digits(engines, JapanEngineCount)},
                          {u"Settings/SEngineW"_s, digits(engines - JapanEngineCount, WorldEngineCount)},
                          {u"Settings/TargetW"_s, u"1"_s},
                          {u"Settings/WindowStyle"_s, side == Qt::Horizontal ? u"2"_s : u"1"_s}};
        frmMain *w = f.start();
        searchFor(w, u"grid"_s);
        QList<QMdiSubWindow *> windows;
        for (const auto &[group, index] : firstEngines(engines))
            windows.append(resultWindow(w, group, index)->subWindow());
        QCOMPARE(FakeBrowser::created.size(), engines);
        QTRY_COMPARE(misfit(w, windows, Qt::Orientation(side), false), QString());

        if (minimise) {
            windows[1]->showMinimized();
            QTRY_VERIFY(windows[1]->isMinimized());
            // The repeat search arranges again, and the Window menu's tile too.
            searchFor(w, u"again"_s);
            QTRY_COMPARE(misfit(w, windows, Qt::Orientation(side), true), QString());
        }
        // The other direction from the Window menu, and back.
        const Qt::Orientation other = side == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
        child<QAction>(w, other == Qt::Horizontal ? "mnuWindowTileVertical" : "mnuWindowTileHorizontal")->trigger();
        QTRY_COMPARE(misfit(w, windows, other, minimise), QString());
        // A window maximised inside the area goes back into the grid.
        windows.last()->showMaximized();
        QCOMPARE(windows.last()->geometry(), child<QMdiArea>(w, "mdiArea")->viewport()->rect());
        child<QAction>(w, side == Qt::Horizontal ? "mnuWindowTileVertical" : "mnuWindowTileHorizontal")->trigger();
        QTRY_COMPARE(misfit(w, windows, Qt::Orientation(side), minimise), QString());
    }

    // The grid itself, by its rule: where each window goes for n windows.
    void cells_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("perColumn");
        QTest::newRow("1") << 1 << int(Qt::Horizontal) << QList<int>{1};
        QTest::newRow("3 side by side") << 3 << int(Qt::Horizontal) << QList<int>{1, 1, 1};
        QTest::newRow("3 stacked") << 3 << int(Qt::Vertical) << QList<int>{3};
        QTest::newRow("4") << 4 << int(Qt::Horizontal) << QList<int>{2, 2};
        QTest::newRow("5: two, then three") << 5 << int(Qt::Horizontal) << QList<int>{2, 3};
        QTest::newRow("8 side by side") << 8 << int(Qt::Horizontal) << QList<int>{2, 2, 2, 2};
        QTest::newRow("8 stacked") << 8 << int(Qt::Vertical) << QList<int>{4, 4};
        QTest::newRow("32 side by side") << 32 << int(Qt::Horizontal) << QList<int>{5, 5, 5, 5, 5, 7};
        QTest::newRow("32 stacked") << 32 << int(Qt::Vertical) << QList<int>{6, 6, 6, 6, 8};
    }
    void cells()
    {
        QFETCH(int, count);
        QFETCH(int, side);
        QFETCH(QList<int>, perColumn);
        const QRect area(3, 7, 1001, 503);
        const QList<QRect> cells = TileGrid(count, area, Qt::Orientation(side));
        QCOMPARE(cells.size(), count);
        // Columns left to right, each filled top to bottom, covering the area exactly.
        int i = 0;
        int left = area.left();
        for (const int rows : perColumn) {
            int top = area.top();
            const int width = cells[i].width();
            for (int row = 0; row < rows; ++row, ++i) {
                QCOMPARE(cells[i].left(), left);
                QCOMPARE(cells[i].top(), top);
                QCOMPARE(cells[i].width(), width);
                QVERIFY(std::abs(cells[i].height() - area.height() / rows) <= 1);
                top = cells[i].bottom() + 1;
            }
            QCOMPARE(top, area.bottom() + 1);
            left += width;
        }
        QCOMPARE(left, area.right() + 1);
    }
};

QTEST_MAIN(tst_Tiling)
#include "tst_tiling.moc"

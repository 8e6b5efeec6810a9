#include "../../common/HttpServer.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/UserInput.h"
#include "../../e2e/Desktop.h"
#include "../../e2e/XDoTool.h"
#include "gui/common/BrowserWindow.h"
#include "core/layout/TileGrid.h"
#include "gui/main/ResultArea.h"
#include "modules/browser/frmBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The Window menu's arrangements of real browser windows on an X desktop with
// a window manager, at the dpi that CTest sets (QT_FONT_DPI).
namespace {

enum class Arranged { SideBySide, Stacked, Cascade, Icons };

QList<QMdiSubWindow *> engineWindows(const frmMain *w)
{
    QList<QMdiSubWindow *> windows;
    const ResultArea *area = child<ResultArea>(w, "mdiArea");
    for (int i = 0; i < JapanEngineCount; ++i) {
        const BrowserWindow *window = area->window(EngineGroup::Japan, i);
        if (window && window->subWindow() && !window->subWindow()->isHidden())
            windows.append(window->subWindow());
    }
    return windows;
}

// Why `windows` do not stand in the tile grid of `area`, or an empty text.
QString offGrid(const QList<QMdiSubWindow *> &windows, const QRect &area, Qt::Orientation side)
{
    const QList<QRect> cells = TileGrid(int(windows.size()), area, side);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->geometry() != cells[i]) {
            QString problem;
            QDebug(&problem) << "window" << i << windows[i]->geometry() << "not" << cells[i] << "in" << area;
            return problem;
        }
    }
    return {};
}

QString misfit(const frmMain *w, Arranged arranged)
{
    const QMdiArea *area = child<QMdiArea>(w, "mdiArea");
    const QRect viewport = area->viewport()->rect();
    const QList<QMdiSubWindow *> windows = engineWindows(w);
    if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()) {
        QString problem;
        QDebug(&problem) << "scroll bars show: area" << viewport << "windows";
        for (const QMdiSubWindow *sub : windows)
            QDebug(&problem) << sub->geometry();
        return problem;
    }
    switch (arranged) {
    case Arranged::SideBySide:
        return offGrid(windows, viewport, Qt::Horizontal);
    case Arranged::Stacked:
        return offGrid(windows, viewport, Qt::Vertical);
    case Arranged::Cascade:
        for (int i = 0; i < windows.size(); ++i) {
            const QPoint corner = windows[i]->geometry().topLeft();
            if (!viewport.contains(windows[i]->geometry())
                || (i > 0 && corner.manhattanLength() <= windows[i - 1]->geometry().topLeft().manhattanLength()))
                return u"not cascaded inside the area"_s;
        }
        return {};
    case Arranged::Icons: {
        int left = 0;
        for (const QMdiSubWindow *sub : windows) {
            if (!sub->isMinimized() || sub->x() != left || sub->geometry().bottom() != viewport.bottom())
                return u"icons not lined up along the bottom"_s;
            left += sub->width();
        }
        return {};
    }
    }
    return {};
}

// Where a person clicks to minimise a child window: its title bar's minimise button.
QPoint minimiseButton(QMdiSubWindow *sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = int(sub->windowState());
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border,
                        sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub) - border);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarMinButton, sub).center();
}

} // namespace

class tst_Arrange : public QObject
{
    Q_OBJECT

    HttpServer m_proxy;
    std::unique_ptr<E2e::Helper> m_windowManager;

private slots:
    void initTestCase()
    {
        QVERIFY2(qgetenv("DISPLAY").startsWith(':'), "no X server");
        m_windowManager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        // Engine hosts reach the local server only.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:" + QByteArray::number(m_proxy.port()));
        setBrowserWindowFactory(&quorbis_createBrowserWindow);
    }

    void arrangement_data()
    {
        QTest::addColumn<int>("engines");
        QTest::addColumn<QString>("windowStyle");
        QTest::addColumn<QString>("browserHeight");
        QTest::addColumn<QString>("mainWidth"); // twips
        QTest::addColumn<int>("menuKey"); // the Window menu item chosen after the search, 0 none
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<Arranged>("arranged");

        const QString width = u"12000"_s; // the first run's main window
        QTest::newRow("search: five in the grid") << 5 << u"2"_s << u"5000"_s << width << 0 << false << Arranged::SideBySide;
        QTest::newRow("search: three side by side") << 3 << u"2"_s << u"5000"_s << width << 0 << false << Arranged::SideBySide;
        QTest::newRow("search: three stacked") << 3 << u"1"_s << u"5000"_s << width << 0 << false << Arranged::Stacked;
        QTest::newRow("search: five cascaded") << 5 << u"0"_s << u"5000"_s << width << 0 << false << Arranged::Cascade;
        // Cells narrower and lower than a result window's minimum: the windows give way.
        QTest::newRow("search: nine in a narrow window")
            << 9 << u"2"_s << u"5000"_s << u"5000"_s << 0 << false << Arranged::SideBySide;
        // Windows opened taller than the area, left where they open: scroll bars show until arranged.
        QTest::newRow("menu: side by side")
            << 5 << u"3"_s << u"9000"_s << width << int(Qt::Key_V) << false << Arranged::SideBySide;
        QTest::newRow("menu: stacked") << 3 << u"3"_s << u"9000"_s << width << int(Qt::Key_H) << false << Arranged::Stacked;
        QTest::newRow("menu: cascade") << 5 << u"3"_s << u"9000"_s << width << int(Qt::Key_C) << false << Arranged::Cascade;
        // Side by side first, so that every title bar can be clicked.
        QTest::newRow("menu: icons") << 3 << u"2"_s << u"5000"_s << width << int(Qt::Key_A) << true << Arranged::Icons;
    }

    void arrangement()
    {
        QFETCH(int, engines);
        QFETCH(QString, windowStyle);
        QFETCH(QString, browserHeight);
        QFETCH(QString, mainWidth);
        QFETCH(int, menuKey);
        QFETCH(bool, minimise);
        QFETCH(Arranged, arranged);

        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, QString(engines, u'1')},
                          {u"Settings/TargetJ"_s, u"1"_s},
                          {u"Settings/TargetW"_s, u"0"_s},
                          {u"Settings/WindowStyle"_s, windowStyle},
                          {u"Settings/BrowserHeight"_s, browserHeight},
                          {u"Settings/MainWidth"_s, mainWidth}};
        frmMain *w = f.start();
        // On a busy machine the engine list, mapped later, can take the focus
        // with a newer time than the program's own request for it, which the
        // window manager then refuses. Ask as a task bar does, once a second.
        QElapsedTimer asked;
        QVERIFY(QTest::qWaitFor(
            [w, &asked] {
                if (!asked.isValid() || asked.elapsed() > 1000) {
                    XDoTool::run({u"windowactivate"_s, QString::number(w->winId())});
                    asked.start();
                }
                return w->isActiveWindow();
            },
            20000));
        const WId before = w->winId();

        UserInput::click(child<QComboBox>(w, "cboKeyWord")->lineEdit());
        UserInput::type(w, u"dpi"_s);
        UserInput::key(w, Qt::Key_Return);
        QTRY_COMPARE(engineWindows(w).size(), engines);
        // The first web view makes Qt re-create the main window's native
        // window; the window manager then gives it its size afresh.
        if (QTest::qWaitFor([&] { return w->winId() != before; }, 5000))
            QVERIFY(QTest::qWaitForWindowExposed(w));

        if (minimise) {
            for (QMdiSubWindow *sub : engineWindows(w)) {
                // The title bar acts on the button the pointer came to rest on.
                const QPoint button = minimiseButton(sub);
                QTest::mouseMove(UserInput::windowOf(sub), UserInput::at(sub, button));
                UserInput::click(sub, button);
                QTRY_VERIFY(sub->isMinimized());
            }
        }
        if (menuKey) {
            UserInput::key(w, Qt::Key_W, Qt::AltModifier);
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            UserInput::key(QApplication::activePopupWidget(), Qt::Key(menuKey));
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        QTRY_COMPARE(misfit(w, arranged), QString());
    }
};

int main(int argc, char *argv[])
{
    E2e::XServer x;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    tst_Arrange test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_arrange.moc"

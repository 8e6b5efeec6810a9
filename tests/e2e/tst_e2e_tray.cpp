#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's WM_STATE as the window manager set it ("Normal", "Iconic").
bool windowState(const QString &id, const char *state)
{
    return E2e::xprop({u"-id"_s, id, u"WM_STATE"_s}).contains(state);
}

bool trayPanelShown()
{
    return !XDoTool::windows(u"^panel$"_s).isEmpty();
}

// Starts the program; returns its main window once the window manager has
// taken it over (only then does it act on a minimise request).
QString startManaged(QuorbisProcess &quorbis, const QByteArray &settings)
{
    quorbis.writeSettings(settings);
    quorbis.start();
    QStringList main;
    if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
        return {};
    if (!QTest::qWaitFor([&] { return windowState(main.first(), "Normal"); }, 20000))
        return {};
    return main.first();
}

// The tray icon's place on the screen: a small window of the program inside the panel.
QRect trayIcon()
{
    const QByteArray out = XDoTool::run({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"quorbis"_s});
    for (const QByteArray &id : out.split('\n')) {
        if (id.isEmpty())
            continue;
        const QRect r = XDoTool::geometry(QString::fromLatin1(id));
        if (r.width() > 0 && r.width() <= 64 && r.height() <= 64)
            return r;
    }
    return {};
}

void clickIcon(const QRect &icon, const QString &button)
{
    XDoTool::run({u"mousemove"_s, QString::number(icon.center().x()), QString::number(icon.center().y())});
    XDoTool::run({u"click"_s, button});
}

// Right-clicks the icon and picks a tray menu item by its access keys. Qt
// swallows a click that comes within moments of a window closing, as a
// person's second click does not: click again then.
void trayMenu(const QRect &icon, const QStringList &keys)
{
    const qsizetype shown = XDoTool::programWindows().size();
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        clickIcon(icon, u"3"_s);
        opened = QTest::qWaitFor([&] { return XDoTool::programWindows().size() > shown; }, 3000);
    }
    if (!opened)
        qWarning("the tray menu did not open");
    for (const QString &key : keys) {
        // A submenu opens before its item can be picked.
        const qsizetype before = XDoTool::programWindows().size();
        XDoTool::run({u"key"_s, key});
        if (&key != &keys.last())
            if (!QTest::qWaitFor([&] { return XDoTool::programWindows().size() > before; }, 5000))
                qWarning("no submenu opened for %s", qPrintable(key));
    }
}

bool engineListAboveMain(QStringList *order)
{
    *order = E2e::stackingOrder();
    const qsizetype main = order->indexOf(u"Quorbis"_s);
    const qsizetype list = order->indexOf(u"ｻｰﾁｴﾝｼﾞﾝ"_s);
    return main >= 0 && list > main;
}

} // namespace

class tst_E2eTray : public QObject
{
    Q_OBJECT

private slots:
    void minimiseIntoTheTrayAndBack()
    {
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        const auto trayHost = E2e::startTrayHost(trayPanelShown);
        QVERIFY(trayPanelShown());

        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis, "[Settings]\nTTray=1\n");
        QVERIFY(!main.isEmpty());

        XDoTool::run({u"windowminimize"_s, main});
        // Hidden: no visible window of that name is left; the icon sits in the tray.
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^ｻｰﾁｴﾝｼﾞﾝ$"_s).isEmpty(), 10000);
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = trayIcon()).isNull(), 20000);

        clickIcon(icon, u"1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(trayIcon().isNull(), 20000);
        // Restored, the owned engine list stands above its owner again.
        QStringList order;
        if (!QTest::qWaitFor([&] { return engineListAboveMain(&order); }, 10000))
            QFAIL(qPrintable(u"stacking, bottom to top: "_s + order.join(u", "_s)));
    }

    // The agreement list, open when the program goes into the tray, goes with
    // it and comes back with it.
    void agreementListGoesWithItsOwner()
    {
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        const auto trayHost = E2e::startTrayHost(trayPanelShown);
        QVERIFY(trayPanelShown());
        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis, "[Settings]\nTTray=1\n");
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        const qsizetype shown = XDoTool::programWindows().size();
        XDoTool::run({u"key"_s, u"alt+v"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows().size() > shown, 10000);
        XDoTool::run({u"key"_s, u"l"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^一致一覧$"_s).isEmpty(), 10000);

        XDoTool::run({u"windowminimize"_s, main});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^一致一覧$"_s).isEmpty(), 10000);
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = trayIcon()).isNull(), 20000);
        // One click: the list was minimised with its owner, and mapped minimised
        // again it would take its owner back into the tray.
        clickIcon(icon, u"1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^一致一覧$"_s).isEmpty(), 10000);
        QVERIFY(!QTest::qWaitFor([] { return XDoTool::windows(u"^Quorbis$"_s).isEmpty(); }, 3000));
    }

    void trayDialogsLeaveTheProgramRunning()
    {
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        const auto trayHost = E2e::startTrayHost(trayPanelShown);
        QVERIFY(trayPanelShown());
        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis, "[Settings]\nTTray=1\n[Data]\nKeyWord=kept\n");
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowminimize"_s, main});
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = trayIcon()).isNull(), 20000);

        // ﾍﾙﾌﾟ(&H) > ﾊﾞｰｼﾞｮﾝ情報(&A)..., then closed with Esc.
        trayMenu(icon, {u"h"_s, u"a"_s});
        QStringList about;
        QTRY_VERIFY_WITH_TIMEOUT(!(about = XDoTool::windows(u"のﾊﾞｰｼﾞｮﾝ情報$"_s)).isEmpty(), 10000);
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, about.first()});
        XDoTool::run({u"key"_s, u"Escape"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"のﾊﾞｰｼﾞｮﾝ情報$"_s).isEmpty(), 10000);
        QVERIFY2(quorbis.running(), "closing the about box ended the program");

        // ｵﾌﾟｼｮﾝ(&O)..., then closed with Esc.
        trayMenu(icon, {u"o"_s});
        QStringList options;
        QTRY_VERIFY_WITH_TIMEOUT(!(options = XDoTool::windows(u"^ｵﾌﾟｼｮﾝ$"_s)).isEmpty(), 10000);
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, options.first()});
        XDoTool::run({u"key"_s, u"Escape"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^ｵﾌﾟｼｮﾝ$"_s).isEmpty(), 10000);
        QVERIFY2(quorbis.running(), "closing the options dialog ended the program");
        QVERIFY(XDoTool::windows(u"^Quorbis$"_s).isEmpty()); // still in the tray

        // 終了(&X): the unload writes the store, then the process ends.
        trayMenu(icon, {u"x"_s});
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"kept"_s);
        QVERIFY(!quorbis.stored(u"Settings/frmSearchSplitter"_s).isEmpty());
    }

    void ordinaryMinimise_data()
    {
        QTest::addColumn<bool>("trayHost");
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("TTray 0, a tray host running") << true << QByteArray("[Settings]\nTTray=0\n");
        QTest::newRow("TTray 1, no tray host") << false << QByteArray("[Settings]\nTTray=1\n");
    }
    void ordinaryMinimise()
    {
        QFETCH(bool, trayHost);
        QFETCH(QByteArray, settings);
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        std::unique_ptr<E2e::Helper> host;
        if (trayHost) {
            host = E2e::startTrayHost(trayPanelShown);
            QVERIFY(trayPanelShown());
        }
        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis, settings);
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowminimize"_s, main});
        QTRY_VERIFY_WITH_TIMEOUT(windowState(main, "Iconic"), 20000);
        QVERIFY(trayIcon().isNull());
        // The window manager can bring it back: the program did not withdraw it.
        XDoTool::run({u"windowactivate"_s, main});
        QTRY_VERIFY_WITH_TIMEOUT(windowState(main, "Normal"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
    }
};

QTEST_GUILESS_MAIN(tst_E2eTray)
#include "tst_e2e_tray.moc"

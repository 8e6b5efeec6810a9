#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keys as xdotool names them, each sent once what it opens is up.
using Keys = QStringList;

QString mainWindow()
{
    QStringList main;
    if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
        return {};
    return main.first();
}
} // namespace

// However the program is ended with a dialog, a message box or a menu open,
// it ends with exit code 0 and writes the session once.
class tst_E2eEnding : public QObject
{
    Q_OBJECT

    HttpServer m_proxy; // the engines' and the health check's hosts, answered here

private slots:
    void endsCleanlyWhateverIsOpen_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("shows"); // the title of what opens; empty: a menu
        QTest::addColumn<int>("signal");
        QTest::newRow("ｵﾌﾟｼｮﾝ") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGTERM;
        QTest::newRow("ﾊﾞｰｼﾞｮﾝ情報") << Keys{u"alt+h"_s, u"a"_s} << u"ﾊﾞｰｼﾞｮﾝ情報$"_s << SIGTERM;
        QTest::newRow("ｴﾝｼﾞﾝの編集") << Keys{u"alt+s"_s, u"e"_s} << u"^ｴﾝｼﾞﾝの編集$"_s << SIGTERM;
        QTest::newRow("ｴﾝｼﾞﾝの点検") << Keys{u"alt+s"_s, u"k"_s} << u"^ｴﾝｼﾞﾝの点検$"_s << SIGTERM;
        // From the options dialog: six tabs reach its 編集 button.
        QTest::newRow("keyword history editor")
            << Keys{u"alt+v"_s, u"o"_s, u"Tab Tab Tab Tab Tab Tab space"_s} << u"^ｷｰﾜｰﾄﾞ編集$"_s << SIGTERM;
        // A changed option and OK: the question whether to update the windows.
        QTest::newRow("message box") << Keys{u"alt+v"_s, u"o"_s, u"Tab space Return"_s} << u"^設定情報更新$"_s << SIGTERM;
        QTest::newRow("menu") << Keys{u"alt+f"_s} << QString() << SIGTERM;
        QTest::newRow("ｵﾌﾟｼｮﾝ, SIGINT") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGINT;
        QTest::newRow("ｵﾌﾟｼｮﾝ, SIGHUP") << Keys{u"alt+v"_s, u"o"_s} << u"^ｵﾌﾟｼｮﾝ$"_s << SIGHUP;
    }
    void endsCleanlyWhateverIsOpen()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, shows);
        QFETCH(int, signal);
        E2e::XServer x;
        const auto manager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        env.insert(u"http_proxy"_s, m_proxy.base()); // the health check's requests
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\nSEngineJ=1\n[Data]\nKeyWord=older,oldest\n");
        quorbis.start();
        const QString main = mainWindow();
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
        for (const QString &key : keys) {
            // Each key opens (or swaps) a window of the program before the next goes.
            const QStringList before = XDoTool::programWindows();
            XDoTool::run(QStringList{u"key"_s} + key.split(u' '));
            if (&key != &keys.last() || shows.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows() != before, 10000);
        }
        if (!shows.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(shows).isEmpty(), 10000);

        ::kill(pid_t(quorbis.process.processId()), signal);
        QVERIFY(quorbis.endsCleanly());
        QCOMPARE(quorbis.stored(u"Data/KeyWord"_s), u"older,oldest"_s);
        QVERIFY(!quorbis.stored(u"Settings/MainWidth"_s).isEmpty());
        QVERIFY(!quorbis.stored(u"Settings/frmSearchSplitter"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_E2eEnding)
#include "tst_e2e_ending.moc"

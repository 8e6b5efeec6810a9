#include "../common/AgreementPages.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a menu of the main window with its access key and picks an item with its own.
void menu(const QString &main, const QString &menuKey, const QString &itemKey)
{
    XDoTool::run({u"windowactivate"_s, u"--sync"_s, main});
    const qsizetype shown = XDoTool::programWindows().size();
    XDoTool::run({u"key"_s, u"alt+"_s + menuKey});
    if (!QTest::qWaitFor([&] { return XDoTool::programWindows().size() > shown; }, 10000))
        qWarning("the menu did not open");
    XDoTool::run({u"key"_s, itemKey});
}

// A picture of the window for the documentation, when asked for, once it is drawn.
void picture(const QString &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORBIS_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QImage shot;
    const auto drawn = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
        const QRgb first = shot.pixel(0, 0);
        for (int y = 0; y < shot.height(); y += 3) {
            for (int x = 0; x < shot.width(); x += 3) {
                if (shot.pixel(x, y) != first)
                    return true;
            }
        }
        return false;
    };
    if (!QTest::qWaitFor(drawn, 10000))
        qWarning("%s: the window shows nothing", qPrintable(name));
    shot.save(folder + u'/' + name);
}

} // namespace

// Where the engines agree, in the real program: Enter searches five engines
// whose pages share eight results; 表示 > 一致を表示 marks exactly those, and
// the pages (one of which rewrites and rebuilds its links) say what they show.
class tst_E2eAgreement : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2e::Helper> m_windowManager;

private slots:
    void initTestCase()
    {
        m_windowManager = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
    }

    void marksFromTheViewMenu()
    {
        AgreementPages::Server server;
        QProcessEnvironment env;
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(server.proxy.port()));
        QuorbisProcess quorbis(env);
        quorbis.writeSettings("[Settings]\n" + AgreementPages::selectionSettings()
                              + "MainLeft=0\nMainTop=0\nMainWidth=24000\nMainHeight=15000\n"
                                "frmSearchLeft=24300\nfrmSearchTop=0\nWindowStyle=2\nSKeyWord=1\n"
                                "[Data]\nKeyWord=agreement\n");
        const QString main = quorbis.startAndPressEnter();
        QVERIFY(!main.isEmpty());

        // Off by default: the pages load and show no badge.
        const auto unmarked = [](int, const AgreementPages::Report &report) {
            return report.results > 0 && report.count == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(server.all(unmarked), 60000);
        QCOMPARE(quorbis.stored(u"Settings/ShowAgreement"_s), QString());

        // The first result window gave the main window a new native window: look it up again.
        QStringList windows;
        QTRY_VERIFY_WITH_TIMEOUT(!(windows = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(), 20000);
        menu(windows.first(), u"v"_s, u"m"_s);
        QTRY_COMPARE_WITH_TIMEOUT(server.badgeProblems(), QString(), 30000);
        QCOMPARE(quorbis.stored(u"Settings/ShowAgreement"_s), u"1"_s);
        picture(windows.first(), u"agreement-badges.png"_s);

        menu(windows.first(), u"v"_s, u"l"_s);
        QStringList list;
        QTRY_VERIFY_WITH_TIMEOUT(!(list = XDoTool::windows(u"^一致一覧$"_s)).isEmpty(), 20000);
        picture(list.first(), u"agreement-list.png"_s);

        menu(windows.first(), u"v"_s, u"m"_s);
        QTRY_VERIFY_WITH_TIMEOUT(server.all(unmarked), 30000);
        QCOMPARE(quorbis.stored(u"Settings/ShowAgreement"_s), u"0"_s);

        quorbis.process.terminate();
        QVERIFY(quorbis.endsCleanly(20000));
    }
};

int main(int argc, char *argv[])
{
    E2e::XServer x(QSize(1920, 1200));
    QApplication app(argc, argv);
    tst_E2eAgreement test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_agreement.moc"

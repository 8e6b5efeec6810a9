#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A desktop program started for the test and stopped with it.
class Helper
{
public:
    explicit Helper(const QString &program, const QStringList &arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Helper()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// The window's WM_STATE as the window manager set it ("Normal", "Iconic").
QByteArray windowState(const QString &id)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, id, u"WM_STATE"_s});
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput();
}

bool iconic(const QString &id)
{
    return windowState(id).contains("Iconic");
}

// A window the window manager has taken over: only then does it act on a minimise request.
bool managed(const QString &id)
{
    return windowState(id).contains("Normal");
}

// The window manager is up once its check window, named on the root window, exists
// (a killed one leaves a stale name behind).
bool windowManagerReady()
{
    QProcess root;
    root.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
    root.waitForFinished(5000);
    const QByteArray out = root.readAllStandardOutput();
    const qsizetype hash = out.indexOf("# ");
    if (hash < 0)
        return false;
    QProcess check;
    check.start(u"xprop"_s, {u"-id"_s, QString::fromLatin1(out.mid(hash + 2).trimmed()), u"_NET_WM_NAME"_s});
    check.waitForFinished(5000);
    return check.readAllStandardOutput().contains("Openbox");
}

// openbox, given three chances to come up.
std::unique_ptr<Helper> startWindowManager()
{
    std::unique_ptr<Helper> manager;
    for (int attempt = 0; attempt < 3 && !windowManagerReady(); ++attempt) {
        manager.reset();
        manager = std::make_unique<Helper>(u"openbox"_s);
        QTest::qWaitFor(windowManagerReady, 8000);
    }
    return manager;
}

// Starts the program with tray hiding on; returns its main window once the
// window manager has taken it over.
QString startManaged(QuorbisProcess &quorbis)
{
    quorbis.writeSettings("[Settings]\nTTray=1\n");
    quorbis.start();
    QStringList main;
    if (!QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000))
        return {};
    if (!QTest::qWaitFor([&] { return managed(main.first()); }, 20000))
        return {};
    return main.first();
}

} // namespace

class tst_E2eTray : public QObject
{
    Q_OBJECT

private slots:
    void minimiseIntoTheTrayAndBack()
    {
        const auto windowManager = startWindowManager();
        QVERIFY(windowManagerReady());
        // trayer now and then starts without ever showing its panel: give it three chances.
        std::unique_ptr<Helper> trayHost;
        for (int attempt = 0; attempt < 3 && XDoTool::windows(u"^panel$"_s).isEmpty(); ++attempt) {
            trayHost.reset();
            trayHost = std::make_unique<Helper>(u"trayer"_s,
                                                QStringList{u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s,
                                                            u"--widthtype"_s, u"pixel"_s, u"--width"_s, u"100"_s,
                                                            u"--height"_s, u"24"_s});
            QTest::qWaitFor([] { return !XDoTool::windows(u"^panel$"_s).isEmpty(); }, 8000);
        }
        QVERIFY(!XDoTool::windows(u"^panel$"_s).isEmpty());

        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis);
        QVERIFY(!main.isEmpty());

        XDoTool::run({u"windowminimize"_s, main});
        // Hidden: no visible window of that name is left; the icon sits in the tray.
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::windows(u"^ｻｰﾁｴﾝｼﾞﾝ$"_s).isEmpty(), 10000);
        QRect iconRect;
        const auto findIcon = [&] {
            const QByteArray out = XDoTool::run({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"quorbis"_s});
            for (const QByteArray &id : out.split('\n')) {
                if (id.isEmpty())
                    continue;
                const QRect r = XDoTool::geometry(QString::fromLatin1(id));
                if (r.width() > 0 && r.width() <= 64 && r.height() <= 64) {
                    iconRect = r;
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findIcon(), 20000);

        XDoTool::run({u"mousemove"_s, QString::number(iconRect.center().x()), QString::number(iconRect.center().y())});
        XDoTool::run({u"click"_s, u"1"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!findIcon(), 20000);
    }

    void withoutTrayHostMinimiseIsOrdinary()
    {
        const auto windowManager = startWindowManager();
        QVERIFY(windowManagerReady());
        QuorbisProcess quorbis;
        const QString main = startManaged(quorbis);
        QVERIFY(!main.isEmpty());
        XDoTool::run({u"windowminimize"_s, main});
        QTRY_VERIFY_WITH_TIMEOUT(iconic(main), 20000);
        // The window manager can bring it back: the program did not withdraw it.
        XDoTool::run({u"windowactivate"_s, main});
        QTRY_VERIFY_WITH_TIMEOUT(!iconic(main), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^Quorbis$"_s).isEmpty(), 20000);
    }
};

QTEST_GUILESS_MAIN(tst_E2eTray)
#include "tst_e2e_tray.moc"

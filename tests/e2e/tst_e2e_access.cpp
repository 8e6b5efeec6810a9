#include "../common/HttpServer.h"
#include "Desktop.h"
#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <QRegularExpression>

#include <memory>

#include <signal.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A D-Bus session bus of the test's own, with the desktop's accessibility
// turned on: the services it starts (the at-spi bus and registry) take its
// environment, so they see the test's display and a runtime folder of its own.
// Everything it started goes with it.
class AccessibilityBus
{
public:
    AccessibilityBus()
    {
        if (!m_runtime.isValid())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        // at-spi keeps the switch in GSettings: not in the person's own store.
        env.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!m_daemon.waitForStarted()
            || !QTest::qWaitFor([this] { return m_daemon.canReadLine() || m_daemon.waitForReadyRead(100); }, 10000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        m_environment = env;
        QProcess enable;
        enable.setProcessEnvironment(env);
        enable.start(u"dbus-send"_s, {u"--session"_s, u"--print-reply"_s, u"--dest=org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                                      u"org.freedesktop.DBus.Properties.Set"_s, u"string:org.a11y.Status"_s,
                                      u"string:IsEnabled"_s, u"variant:boolean:true"_s});
        m_enabled = enable.waitForFinished(20000) && enable.exitCode() == 0;
    }
    ~AccessibilityBus()
    {
        const qint64 group = m_daemon.processId();
        if (group <= 0)
            return;
        ::kill(-pid_t(group), SIGTERM);
        m_daemon.waitForFinished(5000);
        // The at-spi bus and registry end with the session bus; make sure.
        if (!QTest::qWaitFor([group] { return ::kill(-pid_t(group), 0) != 0; }, 5000))
            ::kill(-pid_t(group), SIGKILL);
    }

    bool enabled() const { return m_enabled; }
    // What a program on this bus and the test's runtime folder needs.
    QProcessEnvironment environment() const { return m_environment; }

private:
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QString m_address;
    QProcessEnvironment m_environment;
    bool m_enabled = false;
};

// The program's accessibility tree as a screen reader walks it (a11y_walk.py).
struct Tree
{
    QStringList lines;
    QStringList with(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                found.append(line.mid(prefix.size()));
        return found;
    }
    // Chromium's documents keep saying "focused" once they had the focus, and
    // so does the current row of a list without it: the first other object
    // that says so, down to the deepest of its own that do.
    QString focus() const
    {
        const QStringList all = with(u"focus "_s);
        QString found;
        for (const QString &path : all) {
            if (path.contains(u"/document web"_s))
                continue;
            if (found.isEmpty() || path.startsWith(found + u'/'))
                found = path;
        }
        return found.isEmpty() ? all.value(0) : found;
    }
    // The result window (its frame's name) the focus is in; empty when outside them.
    QString focusWindow() const
    {
        static const QRegularExpression frame(u"/layered pane/(?:internal )?frame\\[([^\\]]*)\\]"_s);
        const QRegularExpressionMatch match = frame.match(focus());
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The names of the result windows open.
    QStringList windows() const
    {
        static const QRegularExpression frame(u"/layered pane/(?:internal )?frame\\[([^\\]]*)\\]$"_s);
        QStringList found;
        for (const QString &path : with(u"named "_s))
            if (const auto match = frame.match(path); match.hasMatch())
                found.append(match.captured(1));
        return found;
    }
};

} // namespace

// The real program to a screen reader and to a person who uses the keyboard
// alone: an at-spi desktop of the test's own, pages from a local server.
class tst_E2eAccess : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<E2e::XServer> m_x;
    std::unique_ptr<E2e::Helper> m_wm;
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<QuorbisProcess> m_quorbis;
    HttpServer m_proxy;
    QString m_main;
    Tree m_tree;

    Tree walk() const
    {
        QProcess walker;
        walker.setProcessEnvironment(m_bus->environment());
        walker.start(u"/usr/bin/python3"_s, {QStringLiteral(A11Y_WALKER), u"quorbis"_s, u"--every"_s});
        if (!walker.waitForFinished(60000)) {
            walker.kill();
            walker.waitForFinished();
            return {};
        }
        return Tree{QString::fromUtf8(walker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
    }
    // Walks the tree until `ready` holds for it; the last walk stays in m_tree.
    bool walkUntil(const std::function<bool(const Tree &)> &ready, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return ready(m_tree = walk()); }, timeoutMs);
    }
    // Keys as xdotool names them, separated by spaces.
    static void key(const QString &keys)
    {
        XDoTool::run(QStringList{u"key"_s, u"--delay"_s, u"150"_s} + keys.split(u' '));
    }
    QStringList hostsSearched() const
    {
        QStringList hosts;
        for (const QByteArray &target : m_proxy.requests) {
            const QString host = QUrl(QString::fromLatin1(target)).host();
            if (!target.endsWith("favicon.ico") && !hosts.contains(host))
                hosts.append(host);
        }
        return hosts;
    }

private slots:
    void initTestCase()
    {
        m_proxy.handler = [](const QByteArray &target) -> std::optional<HttpServer::Page> {
            const QByteArray host = QUrl(QString::fromLatin1(target)).host().toLatin1();
            if (target.endsWith("favicon.ico"))
                return std::nullopt;
            return HttpServer::html("<html><head><title>" + host + "</title></head><body><h1>Results " + host
                                    + "</h1><p><a href='/next'>next page</a></p></body></html>");
        };
        m_x = std::make_unique<E2e::XServer>();
        QVERIFY(m_x->accepts());
        m_wm = E2e::startWindowManager();
        QVERIFY(E2e::windowManagerReady());
        m_bus = std::make_unique<AccessibilityBus>();
        QVERIFY2(m_bus->enabled(), "the at-spi bus did not come up");

        QProcessEnvironment env = m_bus->environment();
        env.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--proxy-server=http://127.0.0.1:%1"_s.arg(m_proxy.port()));
        m_quorbis = std::make_unique<QuorbisProcess>(env);
        // The first Japanese engine selected; the person picks two more.
        m_quorbis->writeSettings("[Settings]\nSEngineJ=1\nTargetJ=1\nTargetW=0\nSKeyWord=1\n[Data]\nKeyWord=abc\n");
        m_quorbis->start();
        QStringList main;
        QVERIFY(QTest::qWaitFor([&] { return !(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(); }, 20000));
        m_main = main.first();
        XDoTool::run({u"windowfocus"_s, u"--sync"_s, m_main});
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"ｷｰﾜｰﾄﾞ"_s); }),
                 qPrintable(m_tree.focus()));
    }
    void cleanupTestCase()
    {
        m_quorbis.reset();
        m_bus.reset();
        m_wm.reset();
        m_x.reset();
    }

    // Search, pick engines, go through the result windows, back to the key
    // bar, maximise and close one: keys only.
    void keysAlone()
    {
        // F6 from the key bar: no result window yet, so the engine list.
        key(u"F6"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"list[ｻｰﾁｴﾝｼﾞﾝ(日本)]"_s); }),
                 qPrintable(m_tree.focus()));
        key(u"Down space Down space"_s);
        key(u"F6"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"ｷｰﾜｰﾄﾞ"_s); }),
                 qPrintable(m_tree.focus()));
        key(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(hostsSearched().size(), 3, 60000);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.with(u"heading "_s).size() == 3; }, 60000),
                 qPrintable(m_tree.lines.join(u'\n')));

        // Through the three windows from the key bar and back to it.
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            key(u"ctrl+Tab"_s);
            QVERIFY2(walkUntil([&](const Tree &tree) {
                         return !tree.focusWindow().isEmpty() && !visited.contains(tree.focusWindow());
                     }),
                     qPrintable(visited.join(u", "_s) + u'\n' + m_tree.with(u"focus "_s).join(u'\n')));
            visited.append(m_tree.focusWindow());
        }
        key(u"ctrl+F6"_s);
        QVERIFY2(walkUntil([&](const Tree &tree) { return tree.focusWindow() == visited.first(); }),
                 qPrintable(m_tree.focus()));
        // The address box and back to the page; Alt+- types nothing there.
        key(u"ctrl+l"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"combo box[ｱﾄﾞﾚｽ]"_s); }),
                 qPrintable(m_tree.focus()));
        key(u"Escape"_s);
        QVERIFY2(walkUntil([&](const Tree &tree) {
                     return !tree.focus().contains(u"ｱﾄﾞﾚｽ"_s) && tree.focusWindow() == visited.first();
                 }),
                 qPrintable(m_tree.focus()));
        key(u"F6"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"list[ｻｰﾁｴﾝｼﾞﾝ"_s); }),
                 qPrintable(m_tree.focus()));
        key(u"F6"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"ｷｰﾜｰﾄﾞ"_s); }),
                 qPrintable(m_tree.focus()));

        // A dialog and back: the focus, and what a screen reader says, is the
        // named control it left.
        key(u"alt+h"_s);
        key(u"a"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"ﾊﾞｰｼﾞｮﾝ情報"_s); }),
                 qPrintable(m_tree.focus()));
        key(u"Escape"_s);
        QVERIFY2(walkUntil([](const Tree &tree) {
                     return tree.focus().contains(u"ｷｰﾜｰﾄﾞ"_s) && !tree.focus().contains(u"ﾊﾞｰｼﾞｮﾝ情報"_s);
                 }),
                 qPrintable(m_tree.focus()));

        // The window menu of the active result window: maximise.
        const qsizetype shown = XDoTool::programWindows().size();
        key(u"alt+minus"_s);
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows().size() > shown, 10000);
        key(u"x"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^Quorbis - \\[.+\\]$"_s).isEmpty(), 10000);

        key(u"ctrl+F4"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.windows().size() == 2; }),
                 qPrintable(m_tree.windows().join(u", "_s)));
        // A result window's find bar, for the names below.
        key(u"ctrl+Tab ctrl+f"_s);
        QVERIFY2(walkUntil([](const Tree &tree) { return tree.focus().contains(u"検索する文字列"_s); }),
                 qPrintable(m_tree.focus()));
        QVERIFY(m_quorbis->running());
    }

    // Every object a person acts on has a name; the pages say what they hold.
    void names_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("keyword box by its label") << u"named .*/combo box\\[ｷｰﾜｰﾄﾞ\\]$"_s;
        QTest::newRow("keyword edit field") << u"named .*/combo box\\[ｷｰﾜｰﾄﾞ\\]/text\\[ｷｰﾜｰﾄﾞ\\]$"_s;
        QTest::newRow("condition by its label, not its text") << u"named .*/combo box\\[検索条件\\]$"_s;
        QTest::newRow("Japanese engine list") << u"named .*/list\\[ｻｰﾁｴﾝｼﾞﾝ\\(日本\\)\\]$"_s;
        QTest::newRow("overseas engine list") << u"named .*/list\\[ｻｰﾁｴﾝｼﾞﾝ\\(海外\\)\\]$"_s;
        QTest::newRow("address box") << u"named .*/combo box\\[ｱﾄﾞﾚｽ\\]/text\\[ｱﾄﾞﾚｽ\\]$"_s;
        QTest::newRow("tool bar button") << u"named .*/tool bar/push button\\[戻る\\]$"_s;
        QTest::newRow("find bar: next") << u"named .*/push button\\[次を検索\\]$"_s;
        QTest::newRow("find bar: text") << u"named .*/text\\[検索する文字列\\]$"_s;
        QTest::newRow("page") << u"page .+"_s;
        QTest::newRow("page heading") << u"heading Results .+"_s;
        QTest::newRow("page link") << u"link next page$"_s;
    }
    void names()
    {
        QFETCH(QString, line);
        QVERIFY2(m_tree.with(u"unnamed "_s).isEmpty(), qPrintable(m_tree.with(u"unnamed "_s).join(u'\n')));
        const QRegularExpression wanted(u'^' + line);
        QVERIFY2(!m_tree.lines.filter(wanted).isEmpty(), qPrintable(m_tree.lines.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_E2eAccess)
#include "tst_e2e_access.moc"

#include "../../common/HttpServer.h"
#include "../../common/ModalDriver.h"
#include "../../common/RecordingStore.h"
#include "../../common/UserInput.h"
#include "BrowserWindows.h"
#include "core/mdlMain.h"
#include "modules/browser/BrowserProfile.h"
#include "core/browser/BrowsingData.h"
#include "modules/browser/FindBar.h"
#include "modules/browser/FullScreenWindow.h"
#include "modules/browser/PageDialogs.h"
#include "core/settings/SettingsRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineProfile>
#include <QWheelEvent>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace BrowserWindows;

namespace {

QByteArray page(const QByteArray &title, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" + body
        + "</body></html>";
}

QString statusText(frmBrowser *b)
{
    return child<QLabel>(b, "sbPanel2")->text();
}

// Acts on the question a window's page asks, once it shows, from the event
// loop that waits for the answer (a script's dialog holds one); the flag tells
// whether it ran.
template<typename Act>
std::shared_ptr<bool> whenAsked(frmBrowser *b, Act act, int timeoutMs = 20000)
{
    auto acted = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    QPointer<frmBrowser> window = b;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *bar = window ? window->findChild<QWidget *>(u"picPageDialog"_s) : nullptr;
        if (bar && bar->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *acted = true;
            act(bar);
        } else if (deadline.hasExpired() || !window) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return acted;
}

} // namespace

// What a person does in a result window beyond the bars: find, zoom, keys,
// downloads, certificates, pop-ups, crashes, full screen.
class tst_Browsing : public QObject
{
    Q_OBJECT

private:
    HttpServer *m_server = nullptr;
    QMdiArea *m_area = nullptr;
    RecordingStore m_store;
    QTemporaryDir m_home;

    QString url(const char *path) const { return m_server->base() + QLatin1String(path); }
    frmBrowser *openLoaded(const char *path)
    {
        // The pointer rests away from the pages: a link under it would take the status bar.
        QTest::mouseMove(m_area->windowHandle(), QPoint(m_area->width() - 2, m_area->height() - 2));
        frmBrowser *b = open(m_area, url(path));
        if (!loaded(b, url(path)))
            qWarning("%s did not load", path);
        b->activateWindow();
        b->setFocus();
        if (!QTest::qWaitForWindowActive(b->window()))
            qWarning("browser window not active");
        return b;
    }

private slots:
    void initTestCase()
    {
        // The persistent profile's folders go to a home of the test's own.
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(u"cache"_s)));
        m_server = new HttpServer;
        m_server->pages.insert("/words", HttpServer::html(page("words", "apple Apple apple <p>apple pie</p>")));
        m_server->pages.insert("/none", HttpServer::html(page("none", "nothing here")));
        HttpServer::Page silent;
        silent.silent = true;
        m_server->pages.insert("/silent", silent);
        HttpServer::Page unfinished = HttpServer::html(page("unfinished", QByteArray(4000, 'x')));
        unfinished.unfinished = true;
        m_server->pages.insert("/unfinished", unfinished);
        m_server->pages.insert("/one", HttpServer::html(page("one", "one apple")));
        m_server->pages.insert("/popups", HttpServer::html(page("popups", R"html(
            <button id='open' onclick="window.open('/clicked')">open</button>
            <a id='blank' href='/linked' target='_blank'>linked</a>)html")));
        m_server->pages.insert("/unasked", HttpServer::html(page("unasked",
            "<script>setTimeout(function(){ window.open('/unasked-target'); }, 10);</script>unasked")));
        m_server->pages.insert("/dialogs", HttpServer::html(page("Dialogs page",
            "<button id='alert' onclick=\"alert('hello')\">alert</button>")));
        m_server->pages.insert("/asking", HttpServer::html(page("asking",
            "<button id='ask' onclick=\"var a=[];for(var i=0;i<5;i++)a.push(confirm('q'+i)?1:0);"
            "document.title='answers '+a.join(',')\">ask</button>")));
        // Thirty downloads started by the page itself, and a link to click.
        m_server->pages.insert("/burst", HttpServer::html(page("burst",
            "<a id='get' href='/file'>get</a><script>setTimeout(function(){for(var i=0;i<30;i++){"
            "var a=document.createElement('a');a.href='/file?'+i;a.download='f'+i;document.body.appendChild(a);a.click();}},50);"
            "</script>")));
        HttpServer::Page locked;
        locked.status = "401 Unauthorized";
        locked.headers = "WWW-Authenticate: Basic realm=\"quorbis\"\r\n";
        locked.body = page("locked", "no");
        HttpServer *server = m_server;
        m_server->handler = [locked, server](const QByteArray &target) -> std::optional<HttpServer::Page> {
            if (!target.startsWith("/private"))
                return std::nullopt;
            // quorbis:secret
            if (server->headers.last().contains("Authorization: Basic cXVvcmJpczpzZWNyZXQ="))
                return HttpServer::html(page("inside", "welcome"));
            // A realm of each address's own: the browser keeps what it was told per realm.
            HttpServer::Page asked = locked;
            asked.headers = "WWW-Authenticate: Basic realm=\"" + target + "\"\r\n";
            return asked;
        };
        m_server->pages.insert("/video", HttpServer::html(page("video",
            "<button id='full' onclick='document.documentElement.requestFullscreen()'>full</button>")));
        HttpServer::Page file;
        file.body = QByteArray("Quorbis download\n\x01\x02\xff", 20);
        file.contentType = "application/octet-stream";
        file.headers = "Content-Disposition: attachment; filename=\"result.bin\"\r\n";
        m_server->pages.insert("/file", file);
        m_server->pages.insert("/files", HttpServer::html(page("files", "<a id='get' href='/file'>get</a> <a id='other' href='/none'>other</a>")));
        setSettingsStore(&m_store);
        m_area = new QMdiArea;
        m_area->resize(1000, 700);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area));
    }
    void cleanupTestCase()
    {
        delete m_area;
        delete m_server;
        setSettingsStore(nullptr);
        quorbis_releaseBrowser();
    }
    void cleanup()
    {
        for (QMdiSubWindow *sub : m_area->subWindowList())
            delete sub;
    }

    void findBar()
    {
        frmBrowser *b = openLoaded("/words");
        const QRect page = b->brwWebBrowser->geometry();
        UserInput::key(b, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(b->findBar()->isVisible());
        // Between the page and the status bar.
        QCOMPARE(b->brwWebBrowser->geometry().height(), page.height() - b->findBar()->height());
        QCOMPARE(b->findBar()->geometry().bottom() + 1, child<QStatusBar>(b, "sbStatusBar")->y());
        QVERIFY(b->findBar()->txtFind->hasFocus());
        UserInput::type(b, u"apple"_s);
        QTRY_COMPARE(b->findBar()->lblFindCount->text(), u"1 / 4 件"_s);
        UserInput::key(b, Qt::Key_Return);
        QTRY_COMPARE(b->findBar()->lblFindCount->text(), u"2 / 4 件"_s);
        UserInput::key(b, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE(b->findBar()->lblFindCount->text(), u"1 / 4 件"_s);
        UserInput::click(b->findBar()->chkFindCase);
        QTRY_VERIFY(b->findBar()->lblFindCount->text().endsWith(u" / 3 件"_s));
        UserInput::click(b->findBar()->txtFind);
        UserInput::type(b, u"z"_s);
        QTRY_COMPARE(b->findBar()->lblFindCount->text(), u"見つかりません"_s);
        UserInput::key(b, Qt::Key_Escape);
        QTRY_VERIFY(!b->findBar()->isVisible());
        // The page takes the room back.
        QTRY_COMPARE(b->brwWebBrowser->geometry(), page);
    }

    void highlightInSeveralWindows()
    {
        const QList<QByteArray> paths{"/none", "/one", "/words"};
        QList<frmBrowser *> windows;
        for (const QByteArray &path : paths)
            windows.append(openLoaded(path.constData()));
        for (frmBrowser *b : windows)
            b->HighlightAll(u"apple"_s);
        QTRY_COMPARE(windows[0]->panels[0]->text(), u"｢apple｣ 0件"_s);
        QTRY_COMPARE(windows[1]->panels[0]->text(), u"｢apple｣ 1件"_s);
        QTRY_COMPARE(windows[2]->panels[0]->text(), u"｢apple｣ 4件"_s);
        // No match stands out.
        QVERIFY(!windows[0]->panels[0]->styleSheet().isEmpty());
        QVERIFY(windows[2]->panels[0]->styleSheet().isEmpty());
    }

    void zoom()
    {
        frmBrowser *other = openLoaded("/none");
        frmBrowser *b = openLoaded("/words");
        UserInput::click(pageSurface(b), QPoint(5, 5));
        UserInput::key(b, Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(b->brwWebBrowser->zoomFactor(), 1.1);
        UserInput::key(b, Qt::Key_Minus, Qt::ControlModifier);
        UserInput::key(b, Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(b->brwWebBrowser->zoomFactor(), 0.9);
        UserInput::key(b, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(b->brwWebBrowser->zoomFactor(), 1.0);
        // Ctrl + wheel, up then up.
        for (int i = 0; i < 2; ++i) {
            QWheelEvent wheel(QPointF(20, 20), pageSurface(b)->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pageSurface(b), &wheel);
        }
        QTRY_COMPARE(b->brwWebBrowser->zoomFactor(), 1.25);
        // Kept while the window stays open, whatever it shows next.
        b->Navigate(url("/one"));
        QVERIFY(loaded(b, url("/one")));
        QTRY_COMPARE(b->brwWebBrowser->zoomFactor(), 1.25);
        // The other window was never touched.
        QCOMPARE(other->brwWebBrowser->zoomFactor(), 1.0);
    }

    void keys()
    {
        frmBrowser *b = openLoaded("/none");
        b->Navigate(url("/one"));
        QVERIFY(loaded(b, url("/one")));
        UserInput::click(pageSurface(b), QPoint(5, 5));
        UserInput::key(b, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(loaded(b, url("/none")));
        UserInput::key(b, Qt::Key_Right, Qt::AltModifier);
        QVERIFY(loaded(b, url("/one")));
        const int before = m_server->count("/one");
        UserInput::key(b, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->count("/one"), before + 1, 20000);
        QVERIFY(loaded(b, url("/one")));
        UserInput::key(b, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(child<QComboBox>(b, "cboAddress")->hasFocus());
        QCOMPARE(child<QComboBox>(b, "cboAddress")->lineEdit()->selectedText(), url("/one"));
        b->EnableTimer();
        // Esc from the address box stops, as anywhere in the window, and goes back to the page.
        UserInput::key(b, Qt::Key_Escape);
        QVERIFY(!child<QTimer>(b, "timTimer")->isActive());
        QTRY_VERIFY(QApplication::focusWidget() == b->brwWebBrowser
                    || b->brwWebBrowser->isAncestorOf(QApplication::focusWidget()));
    }

    // The address box shows the address of what is on screen: Chromium's page
    // for an address that failed, the page before for a load stopped before an
    // answer, the new page for one stopped partway. The list keeps only pages
    // that loaded.
    void addressAfterAFailedLoad_data()
    {
        QTest::addColumn<QByteArray>("path"); // empty: a port nobody listens on
        QTest::addColumn<bool>("shownIsTarget");
        QTest::newRow("refused, the error page shown") << QByteArray() << true;
        QTest::newRow("stopped before an answer") << QByteArray("/silent") << false;
        QTest::newRow("stopped partway") << QByteArray("/unfinished") << true;
    }
    void addressAfterAFailedLoad()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, shownIsTarget);
        QString target = url(path.constData());
        if (path.isEmpty()) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            target = u"http://127.0.0.1:%1/gone"_s.arg(closed.serverPort());
        }
        frmBrowser *b = openLoaded("/none");
        auto *box = child<QComboBox>(b, "cboAddress");
        b->Navigate(target);
        if (path == "/silent")
            QTRY_COMPARE_WITH_TIMEOUT(m_server->count(path), 1, 10000);
        if (path == "/unfinished")
            QTRY_COMPARE_WITH_TIMEOUT(b->brwWebBrowser->url().toString(), target, 10000);
        if (!path.isEmpty())
            UserInput::key(b, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!b->Busy(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), shownIsTarget ? target : url("/none"), 10000);
        QCOMPARE(box->findText(target), -1);
        QCOMPARE(box->itemText(0), url("/none"));
    }

    void typedAddressWithoutScheme()
    {
        frmBrowser *b = openLoaded("/none");
        typeAddress(b, url("/typed").mid(int(qstrlen("http://"))));
        UserInput::key(b, Qt::Key_Return);
        QVERIFY(loaded(b, url("/typed")));
    }

    void popups_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("click");      // element a person clicks, if any
        QTest::addColumn<QByteArray>("target");  // what the pop-up asks for
        QTest::addColumn<bool>("opened");        // in this window
        QTest::newRow("link to a new window, clicked") << QByteArray("/popups") << u"#blank"_s
                                                       << QByteArray("/linked") << true;
        QTest::newRow("script on a click") << QByteArray("/popups") << u"#open"_s << QByteArray("/clicked") << true;
        QTest::newRow("script, nobody asked") << QByteArray("/unasked") << QString()
                                              << QByteArray("/unasked-target") << false;
    }
    void popups()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, click);
        QFETCH(QByteArray, target);
        QFETCH(bool, opened);
        frmBrowser *b = openLoaded(path.constData());
        if (!click.isEmpty())
            QVERIFY(clickElement(b, click));
        if (opened) {
            QVERIFY(loaded(b, url(target.constData())));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(statusText(b).startsWith(u"ﾎﾟｯﾌﾟｱｯﾌﾟ ｳｨﾝﾄﾞｳを阻止しました。"_s), 10000);
            QCOMPARE(m_server->count(target), 0);
            QCOMPARE(b->LocationURL(), url(path.constData()));
        }
        QCOMPARE(m_area->subWindowList().size(), 1);
    }

    // A script's dialog shows inside its window, under the window's caption.
    void scriptDialogsCarryTheCaption()
    {
        frmBrowser *b = openLoaded("/dialogs");
        QString heading;
        QString text;
        const auto acted = whenAsked(b, [&](QWidget *bar) {
            heading = child<QLabel>(bar, "lblPageDialogHeading")->text();
            text = child<QLabel>(bar, "lblPageDialogText")->text();
            UserInput::click(child<QPushButton>(bar, "cmdPageDialogOK"));
        });
        QVERIFY(clickElement(b, u"#alert"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 10000);
        QCOMPARE(heading, u"Dialogs page"_s);
        QCOMPARE(text, u"hello"_s);
        QTRY_VERIFY(!child<QWidget>(b, "picPageDialog")->isVisible());
    }

    // From a page's second dialog on, the person may stop its dialogs: the
    // rest are answered as cancelled until the window goes elsewhere.
    void stoppingAPagesDialogs()
    {
        frmBrowser *b = openLoaded("/asking");
        QList<bool> stopOffered;
        const std::function<void(QWidget *)> answer = [&](QWidget *bar) {
            stopOffered.append(child<QCheckBox>(bar, "chkPageDialogStop")->isVisible());
            if (stopOffered.size() == 2)
                UserInput::click(child<QCheckBox>(bar, "chkPageDialogStop"));
            UserInput::click(child<QPushButton>(bar, "cmdPageDialogOK"));
            if (stopOffered.size() < 2)
                whenAsked(b, answer);
        };
        whenAsked(b, answer);
        QVERIFY(clickElement(b, u"#ask"_s));
        // Two confirms answered OK, the other three cancelled without a question.
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), u"answers 1,1,0,0,0"_s, 20000);
        QCOMPARE(stopOffered, (QList<bool>{false, true}));
        // Elsewhere and back: the page asks again, every one of its questions.
        b->Navigate(url("/none"));
        QVERIFY(loaded(b, url("/none")));
        b->Navigate(url("/asking"));
        QVERIFY(loaded(b, url("/asking")));
        int asked = 0;
        const std::function<void(QWidget *)> cancel = [&](QWidget *bar) {
            UserInput::click(child<QPushButton>(bar, "cmdPageDialogCancel"));
            if (++asked < 5)
                whenAsked(b, cancel);
        };
        whenAsked(b, cancel);
        QVERIFY(clickElement(b, u"#ask"_s));
        QTRY_COMPARE_WITH_TIMEOUT(b->LocationName(), u"answers 0,0,0,0,0"_s, 20000);
        QCOMPARE(asked, 5);
    }

    // While one window's page waits for an answer, a window of another site works.
    void otherWindowsWorkWhileAPageAsks()
    {
        // Another site: a page of the same site shares the waiting page's renderer.
        frmBrowser *other = open(m_area, u"http://localhost:%1/words"_s.arg(m_server->port()));
        QVERIFY(loaded(other, u"http://localhost:%1/words"_s.arg(m_server->port())));
        frmBrowser *b = openLoaded("/dialogs");
        m_area->tileSubWindows(); // side by side, so that a click reaches the window meant
        bool otherWent = false;
        const auto acted = whenAsked(b, [&](QWidget *bar) {
            // The other window goes to a page typed into its address box.
            typeAddress(other, u"http://localhost:%1/one"_s.arg(m_server->port()));
            UserInput::key(other, Qt::Key_Return);
            otherWent = loaded(other, u"http://localhost:%1/one"_s.arg(m_server->port()))
                && other->LocationName() == u"one"_s;
            UserInput::click(child<QPushButton>(bar, "cmdPageDialogOK"));
        });
        QVERIFY(clickElement(b, u"#alert"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 10000);
        QVERIFY(otherWent);
    }

    // Closing the window answers its page's question as cancelled.
    void closingTheWindowCancelsTheQuestion()
    {
        frmBrowser *b = openLoaded("/dialogs");
        const auto acted = whenAsked(b, [b](QWidget *) { b->Unload(); });
        QVERIFY(clickElement(b, u"#alert"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 10000);
        QTRY_VERIFY(!b->blnLoadFrm);
        QTRY_VERIFY(!b->findChild<QWebEngineView *>());
        // Shown again, the window loads a page afresh and its questions come in.
        b->ShowWindow();
        QVERIFY(loaded(b, url("/dialogs")));
        const auto again = whenAsked(b, [](QWidget *bar) { UserInput::click(child<QPushButton>(bar, "cmdPageDialogOK")); });
        QVERIFY(clickElement(b, u"#alert"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*again, 10000);
    }

    // A password the page asks for, inside its window.
    void authentication_data()
    {
        QTest::addColumn<bool>("logIn");
        // Cancelled first: once logged in, the browser sends the password unasked.
        QTest::newRow("cancelled") << false;
        QTest::newRow("logged in") << true;
    }
    void authentication()
    {
        QFETCH(bool, logIn);
        frmBrowser *b = openLoaded("/none");
        QString text;
        const auto acted = whenAsked(b, [&](QWidget *bar) {
            text = child<QLabel>(bar, "lblPageDialogText")->text();
            if (logIn) {
                UserInput::click(child<QLineEdit>(bar, "txtPageDialogValue"));
                UserInput::type(b, u"quorbis"_s);
                UserInput::click(child<QLineEdit>(bar, "txtPageDialogPassword"));
                UserInput::type(b, u"secret"_s);
                UserInput::key(b, Qt::Key_Return);
            } else {
                UserInput::click(child<QPushButton>(bar, "cmdPageDialogCancel"));
            }
        });
        const QString address = url(logIn ? "/private-in" : "/private-out");
        b->Navigate(address);
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 20000);
        QVERIFY2(text.startsWith(u"127.0.0.1 がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています。"_s), qPrintable(text));
        if (logIn)
            QVERIFY(loaded(b, address) && b->LocationName() == u"inside"_s);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!b->Busy() && b->LocationName() != u"inside"_s, 20000);
    }

    void downloads_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved where chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void downloads()
    {
        QFETCH(bool, save);
        QTemporaryDir chosen;
        const QString target = chosen.filePath(u"kept.bin"_s);
        frmBrowser *b = openLoaded("/files");
        QString offered;
        const auto acted = whenAsked(b, [&](QWidget *bar) {
            auto *name = child<QLineEdit>(bar, "txtPageDialogValue");
            offered = name->text();
            if (save) {
                UserInput::click(name);
                UserInput::key(b, Qt::Key_A, Qt::ControlModifier);
                UserInput::type(b, target);
                UserInput::key(b, Qt::Key_Return);
            } else {
                UserInput::click(child<QPushButton>(bar, "cmdPageDialogCancel"));
            }
        });
        QVERIFY(clickElement(b, u"#get"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 10000);
        QCOMPARE(QFileInfo(offered).fileName(), u"result.bin"_s);
        QCOMPARE(QFileInfo(offered).absolutePath(),
                 QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absoluteFilePath());
        if (save) {
            if (!QTest::qWaitFor([b] { return statusText(b).startsWith(u"ﾀﾞｳﾝﾛｰﾄﾞが完了しました"_s); }, 20000))
                QFAIL(qPrintable(u"the status bar says: "_s + statusText(b)));
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("Quorbis download\n\x01\x02\xff", 20));
            // Another link pointed at hides the notice only while the pointer
            // is on it.
            const QString done = statusText(b);
            QVERIFY(pointAt(b, u"#other"_s));
            QTRY_COMPARE_WITH_TIMEOUT(statusText(b), url("/none"), 5000);
            pointerOffLinks(b);
            QTRY_COMPARE_WITH_TIMEOUT(statusText(b), done, 5000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(statusText(b), u"ﾀﾞｳﾝﾛｰﾄﾞを取り消しました。"_s, 10000);
            QCOMPARE(QDir(chosen.path()).entryList(QDir::Files), QStringList());
            const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
            QVERIFY(!QFileInfo::exists(QDir(downloads).filePath(u"result.bin"_s)));
        }
    }

    // Downloads a page starts by itself: the first of a burst is offered, the
    // rest refused with one notice that names the site; a click still downloads.
    void downloadBurst()
    {
        frmBrowser *b = openLoaded("/none");
        int asked = 0;
        const std::function<void(QWidget *)> cancel = [&](QWidget *bar) {
            ++asked;
            UserInput::click(child<QPushButton>(bar, "cmdPageDialogCancel"));
        };
        whenAsked(b, cancel);
        b->Navigate(url("/burst"));
        // One notice counts them (Chromium itself lets only so many through).
        static const QRegularExpression notice(u"^127\\.0\\.0\\.1 が自動で始めたﾀﾞｳﾝﾛｰﾄﾞ ([0-9]+) 件を拒否しました。$"_s);
        QTRY_VERIFY_WITH_TIMEOUT(notice.match(statusText(b)).hasMatch(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->count("/file") >= 5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(notice.match(statusText(b)).captured(1).toInt() >= 4, 10000);
        QCOMPARE(asked, 1);
        // A click of the person's downloads, burst or not.
        const auto clicked = whenAsked(b, cancel);
        QVERIFY(clickElement(b, u"#get"_s));
        QTRY_VERIFY_WITH_TIMEOUT(*clicked, 10000);
        QCOMPARE(asked, 2);
    }

    void certificates_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("go back (the default)") << false;
        QTest::newRow("go on to the host") << true;
    }
    void certificates()
    {
        QFETCH(bool, goOn);
        HttpServer secure(QStringLiteral(QUORBIS_TEST_DATA "/self-signed.crt"),
                          QStringLiteral(QUORBIS_TEST_DATA "/self-signed.key"));
        // Each row uses a port of its own: a host once accepted stays accepted for the run.
        const QString address = secure.base() + u"/secure"_s;
        frmBrowser *b = openLoaded("/none");
        QString text;
        const auto acted = whenAsked(b, [&](QWidget *bar) {
            text = child<QLabel>(bar, "lblPageDialogText")->text();
            if (goOn)
                UserInput::click(child<QPushButton>(bar, "cmdPageDialogOK"));
            else
                UserInput::click(child<QPushButton>(bar, "cmdPageDialogCancel"));
        });
        b->Navigate(address);
        QTRY_VERIFY_WITH_TIMEOUT(*acted, 20000);
        QVERIFY2(text.startsWith(u"127.0.0.1 のｻｰﾊﾞｰ証明書を確認できません。"_s), qPrintable(text));
        if (goOn) {
            QVERIFY(loaded(b, address));
            QCOMPARE(secure.count("/secure"), 1);
        } else {
            if (!QTest::qWaitFor([b] { return statusText(b).startsWith(u"127.0.0.1 の表示を取りやめました"_s); }, 20000))
                QFAIL(qPrintable(u"the status bar says: "_s + statusText(b)));
            QCOMPARE(secure.count("/secure"), 0);
        }
    }

    void crashedPageShowsAReloadLink()
    {
        frmBrowser *other = openLoaded("/none");
        frmBrowser *b = openLoaded("/one");
        const qint64 pid = b->brwWebBrowser->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY(pid != other->brwWebBrowser->page()->renderProcessPid());
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(statusText(b).startsWith(u"ﾍﾟｰｼﾞの表示処理が異常終了しました。"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(b).contains(u"再読み込み"_s), 20000);
        // The link brings the page back.
        QVERIFY(clickElement(b, u"#reload"_s));
        QVERIFY(loaded(b, url("/one")));
        // The other window works on.
        other->Navigate(url("/words"));
        QVERIFY(loaded(other, url("/words")));
    }

    void fullScreen()
    {
        frmBrowser *b = openLoaded("/video");
        QVERIFY(clickElement(b, u"#full"_s));
        QTRY_VERIFY_WITH_TIMEOUT(b->fullScreenWindow() && b->fullScreenWindow()->isFullScreen(), 10000);
        QTest::keyClick(b->fullScreenWindow()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!b->fullScreenWindow(), 10000);
        QCOMPARE(b->brwWebBrowser->page()->url(), QUrl(url("/video")));
    }

    void chromeIsJapanese()
    {
        frmBrowser *b = openLoaded("/none");
        QCOMPARE(b->brwWebBrowser->page()->action(QWebEnginePage::Back)->text(), u"戻る"_s);
        QCOMPARE(b->brwWebBrowser->page()->action(QWebEnginePage::Reload)->text(), u"再読み込み"_s);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = u"http://127.0.0.1:%1/"_s.arg(closed.serverPort());
        closed.close();
        b->Navigate(refused);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(b).contains(u"接続"_s), 20000);
    }
};

QTEST_MAIN(tst_Browsing)
#include "tst_browsing.moc"

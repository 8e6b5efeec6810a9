#include "../../common/HttpServer.h"
#include "../../common/MainWindowFixture.h"
#include "gui/enginelist/HealthMark.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/main/ResultArea.h"
#include "modules/browser/frmBrowser.h"

#include <QTcpServer>

using namespace Qt::Literals::StringLiterals;

namespace {

QColor colourOf(const QIcon &icon)
{
    return icon.pixmap(16).toImage().pixelColor(8, 8);
}

// The main window's own first panel (the result windows have one of that name too).
QLabel *noticePanel(frmMain *w)
{
    return child<QLabel>(w->statusBar(), "sbPanel1");
}

QString outcomeShown(const frmMain *w, int index)
{
    const BrowserWindow *window = child<ResultArea>(w, "mdiArea")->window(EngineGroup::Japan, index);
    return window ? child<QLabel>(window, "sbOutcome")->text() : QString();
}

} // namespace

// A search whose result windows end every way a page can: the windows' status
// bars, the engine list's marks, the main window's count and its list of failures.
class tst_SearchSummary : public QObject
{
    Q_OBJECT

    HttpServer m_server;

private slots:
    void initTestCase()
    {
        setBrowserWindowFactory(&quorbis_createBrowserWindow);
        m_server.pages.insert("/ok", HttpServer::html("<html><head><title>ok</title></head><body>ok</body></html>"));
        HttpServer::Page gone = HttpServer::html("<html><body>gone</body></html>");
        gone.status = "404 Not Found";
        m_server.pages.insert("/gone", gone);
        HttpServer::Page busy = HttpServer::html("<html><body>busy</body></html>");
        busy.status = "503 Service Unavailable";
        m_server.pages.insert("/busy", busy);
        m_server.pages.insert("/moved", HttpServer::redirect("http://localhost:" + QByteArray::number(m_server.port()) + "/ok"));
        HttpServer::Page silent;
        silent.silent = true;
        m_server.pages.insert("/never", silent);
    }

    void everyWayAPageEnds()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        const QByteArray base = m_server.base().toLatin1();
        QByteArray ini;
        const QList<QByteArray> addresses{base + "/ok?q={T}", base + "/gone?q={T}", base + "/busy?q={T}",
                                          base + "/moved?q={T}", base + "/never?q={T}",
                                          "http://127.0.0.1:" + QByteArray::number(closedPort) + "/?q={T}"};
        for (int i = 0; i < addresses.size(); ++i) {
            for (const char *key : {"QueryNone", "QueryAnd", "QueryOr"})
                ini += "[Japan" + QByteArray::number(i) + "]\n" + key + "=" + addresses[i] + "\n";
        }
        MainWindowFixture f;
        f.writeEngines(ini);
        f.store.values.insert(u"Settings/SEngineJ"_s, u"111111"_s);
        f.store.values.insert(u"Settings/AnswerTimeout"_s, u"2"_s);
        frmMain *w = f.start();
        QVERIFY(!f.engines().contains("[Check."));
        QListWidget *list = child<QListWidget>(child<frmSearch>(w, "frmSearch"), "lstSearchJ");
        QVERIFY(list->item(0)->icon().isNull());

        searchFor(w, u"abc"_s);
        QTRY_COMPARE_WITH_TIMEOUT(noticePanel(w)->text(), u"6 件中 2 件表示、4 件失敗"_s, 30000);
        QVERIFY(outcomeShown(w, 0).startsWith(u"表示 ("_s));
        QCOMPARE(outcomeShown(w, 1), u"HTTP ｴﾗｰ 404"_s);
        QCOMPARE(outcomeShown(w, 2), u"HTTP ｴﾗｰ 503"_s);
        QVERIFY(outcomeShown(w, 3) == u"移転 → localhost"_s);
        QCOMPARE(outcomeShown(w, 4), u"応答なし"_s);
        QCOMPARE(outcomeShown(w, 5), u"接続拒否"_s);

        // The engine list marks each engine as the health check does, with the date.
        const QList<HealthClass> marks{HealthClass::Ok,    HealthClass::HttpError, HealthClass::HttpError,
                                       HealthClass::Moved, HealthClass::Timeout,   HealthClass::Refused};
        const QString today = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
        for (int i = 0; i < marks.size(); ++i) {
            QCOMPARE(colourOf(list->item(i)->icon()), colourOf(HealthMark(marks[i])));
            const QString tip = list->item(i)->toolTip();
            QVERIFY2(tip.contains(u"検索 "_s + today) && tip.contains(outcomeShown(w, i)), qPrintable(tip));
        }
        QVERIFY(list->item(6)->icon().isNull());
        const QByteArray kept = f.engines();
        QVERIFY(kept.contains("[Check.Japan1]\nSearchDate="));
        QVERIFY(kept.contains("Search=http 404\n"));
        QVERIFY(kept.contains("Search=timeout\n"));
        QVERIFY(kept.contains("Search=refused\n"));

        // A click on the count lists the engines that failed, and the one that moved.
        const qsizetype before = f.messages.size();
        UserInput::click(noticePanel(w));
        QTRY_COMPARE(f.messages.size(), before + 1);
        const QString listed = f.messages.last().prompt;
        for (const QString &line : {u"日本 1 YAHOO: HTTP ｴﾗｰ 404"_s, u"日本 2 Info Navigator: HTTP ｴﾗｰ 503"_s,
                                    u"日本 4 Alta Vista: 応答なし"_s, u"日本 5 NETPLAZA: 接続拒否"_s,
                                    u"日本 3 NTT DIRECTORY: 移転 → localhost"_s})
            QVERIFY2(listed.contains(line), qPrintable(listed));
        QVERIFY2(!listed.contains(u"日本 0 goo"_s), qPrintable(listed));

        // Typing a new keyword ends the notice; a click then lists nothing.
        UserInput::type(w, u"d"_s);
        QTRY_VERIFY(noticePanel(w)->text() != u"6 件中 2 件表示、4 件失敗"_s);
        UserInput::click(noticePanel(w));
        QTest::qWait(100);
        QCOMPARE(f.messages.size(), before + 1);
    }
};

QTEST_MAIN(tst_SearchSummary)
#include "tst_searchsummary.moc"

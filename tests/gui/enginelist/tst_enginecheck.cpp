#include "../../common/HttpServer.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "core/search/SearchQuery.h"
#include "gui/enginelist/HealthMark.h"
#include "gui/enginelist/frmCheck.h"
#include "gui/enginelist/frmEngineEdit.h"
#include "gui/enginelist/frmSearch.h"
#include "core/engines/NetProbeLoader.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

extern "C" NetProbe *quorbis_createNetProbe(QObject *parent);

namespace {

QByteArray hostOf(const QByteArray &target)
{
    return QUrl(QString::fromLatin1(target)).host().toLatin1();
}

// The report of the main window's health check; null before the first.
frmCheck *checkReport(const frmMain *w)
{
    return w->findChild<frmCheck *>();
}

// A check runs while the menu offers none.
bool checking(const frmMain *w)
{
    return !child<QAction>(w, "mnuSearchCheck")->isEnabled();
}

// The report's row of an engine: Japanese engines first.
QTreeWidgetItem *reportRow(const frmCheck *report, EngineGroup group, int index)
{
    return child<QTreeWidget>(report, "lvwResult")
        ->topLevelItem((group == EngineGroup::Japan ? 0 : JapanEngineCount) + index);
}

// Right click on a row of an engine list, then a key of the list's menu.
void listMenu(frmMain *w, EngineGroup group, int index, Qt::Key key)
{
    frmSearch *search = child<frmSearch>(w, "frmSearch");
    QListWidget *list = child<QListWidget>(search, group == EngineGroup::Japan ? "lstSearchJ" : "lstSearchW");
    QTest::mouseClick(UserInput::windowOf(list), Qt::RightButton, {},
                      UserInput::at(list->viewport(), list->visualItemRect(list->item(index)).center()));
    QTRY_VERIFY(child<QMenu>(search, "mnuList")->isVisible());
    UserInput::key(child<QMenu>(search, "mnuList"), key);
}

struct Expected
{
    EngineGroup group;
    int index;
    HealthClass kind;
    QString toolTip; // what the tooltip says after the date
};

} // namespace

// The health check against a recording proxy that answers the engines' hosts.
class tst_EngineCheck : public QObject
{
    Q_OBJECT

private:
    HttpServer m_proxy;

    // What the proxy does for each host; every other host answers 200.
    void answerByHost(const QMap<QByteArray, HttpServer::Page> &hosts)
    {
        m_proxy.requests.clear();
        m_proxy.handler = [hosts](const QByteArray &target) -> std::optional<HttpServer::Page> {
            const QByteArray host = hostOf(target);
            if (hosts.contains(host))
                return hosts.value(host);
            return std::nullopt;
        };
    }
    static HttpServer::Page silent()
    {
        HttpServer::Page page;
        page.silent = true;
        return page;
    }

    // The ｻｰﾁｴﾝｼﾞﾝ menu's check, by its access keys.
    static void checkFromMenu(frmMain *w)
    {
        focusKeyWord(w);
        UserInput::key(w, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(child<QMenu>(w, "mnuSearch")->isVisible());
        UserInput::key(child<QMenu>(w, "mnuSearch"), Qt::Key_K);
        QTRY_VERIFY(checkReport(w) && checkReport(w)->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(checkReport(w)));
    }

private slots:
    void initTestCase()
    {
        setNetProbeFactory(&quorbis_createNetProbe);
        // Qt's system proxy settings honour http_proxy, as Chromium does.
        qputenv("http_proxy", m_proxy.base().toLatin1());
        qunsetenv("no_proxy");
    }

    void classesEveryEngine()
    {
        HttpServer::Page moved = HttpServer::redirect("http://moved.example.test/search?p=1");
        HttpServer::Page gone;
        gone.status = "404 Not Found";
        HttpServer::Page hangUp;
        hangUp.hangUp = true;
        answerByHost({{"search.yahoo.co.jp", moved},
                      {"www.infonavigator.ne.jp", gone},
                      {"navi.ntt.co.jp", hangUp},
                      {"search.navi.ntt.co.jp", hangUp},
                      {"www.altavista.com", silent()}});
        MainWindowFixture f;
        frmMain *w = f.start();
        w->setCheckTimeout(2500);
        QTest::qWait(0);
        QVERIFY2(m_proxy.requests.isEmpty(), "nothing goes out unasked");

        const QString clockBefore = child<QLabel>(w, "picTime")->text();
        checkFromMenu(w);
        frmCheck *report = checkReport(w);
        QVERIFY(checking(w));
        QVERIFY(!child<QAction>(w, "mnuSearchCheck")->isEnabled());
        // The window lives on while the silent hosts keep the check waiting.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(w, "picTime")->text() != clockBefore, 2000);
        QVERIFY(checking(w));
        QVERIFY(child<QLabel>(report, "lblProgress")->text().startsWith(u"点検中: "_s));
        QTRY_VERIFY_WITH_TIMEOUT(!checking(w), 30000);
        QCOMPARE(child<QLabel>(report, "lblProgress")->text(), u"点検終了: 32 / 32 ｴﾝｼﾞﾝ"_s);
        QCOMPARE(child<QProgressBar>(report, "pbCheck")->value(), 32);
        QVERIFY(child<QAction>(w, "mnuSearchCheck")->isEnabled());

        // Every home page and condition-none query, nothing else.
        QSet<QByteArray> asked;
        for (const QByteArray &target : std::as_const(m_proxy.requests))
            asked.insert(QUrl(QString::fromLatin1(target)).toEncoded());
        SearchQuery query;
        query.KeyWord_Set(u"検索"_s, ConditionNone);
        QSet<QByteArray> wanted;
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            for (int i = 0; i < engineCount(group); ++i) {
                QUrl home(homePageUrl(group, i));
                if (home.path().isEmpty())
                    home.setPath(u"/"_s); // what goes on the wire
                wanted.insert(home.toEncoded());
                wanted.insert(QUrl(query.strSearchURL[int(group)][i]).toEncoded());
            }
        }
        QCOMPARE(asked - wanted, QSet<QByteArray>());
        QCOMPARE(wanted - asked, QSet<QByteArray>());

        const QList<Expected> expected{
            {EngineGroup::Japan, 0, HealthClass::Ok, u"正常\nﾎｰﾑ: 正常 (200)\n検索: 正常 (200)"_s},
            {EngineGroup::Japan, 1, HealthClass::Moved,
             u"移転\nﾎｰﾑ: 正常 (200)\n検索: 移転 (302) → http://moved.example.test/search?p=1"_s},
            {EngineGroup::Japan, 2, HealthClass::HttpError, u"HTTP ｴﾗｰ\nﾎｰﾑ: HTTP ｴﾗｰ 404\n検索: 正常 (200)"_s},
            {EngineGroup::Japan, 3, HealthClass::Refused, u"接続拒否\nﾎｰﾑ: 接続拒否\n検索: 接続拒否"_s},
            {EngineGroup::Japan, 4, HealthClass::Timeout, u"応答なし\nﾎｰﾑ: 応答なし\n検索: 応答なし"_s},
            {EngineGroup::World, 1, HealthClass::Timeout, u"応答なし\nﾎｰﾑ: 応答なし\n検索: 応答なし"_s},
            {EngineGroup::World, 13, HealthClass::Ok, u"正常\nﾎｰﾑ: 正常 (200)\n検索: 正常 (200)"_s},
        };
        const auto colourOf = [](const QIcon &icon) { return icon.pixmap(16).toImage().pixelColor(8, 8); };
        for (const Expected &e : expected) {
            const QListWidgetItem *row = child<QListWidget>(w, e.group == EngineGroup::Japan ? "lstSearchJ" : "lstSearchW")->item(e.index);
            QVERIFY2(row->toolTip().startsWith(u"点検 "_s) && row->toolTip().endsWith(u": "_s + e.toolTip),
                     qPrintable(row->toolTip()));
            QCOMPARE(colourOf(row->icon()), colourOf(HealthMark(e.kind)));
            QCOMPARE(reportRow(report, e.group, e.index)->text(1), HealthClassText(e.kind));
        }
        QVERIFY(f.engines().contains("[Check.Japan1]\nDate="));
        QVERIFY(f.engines().contains("\nQuery=moved 302 http://moved.example.test/search?p=1\n"));

        // Kept until the next check: the next start shows the marks again.
        report->close();
        f.window.reset();
        frmMain *again = f.start();
        QVERIFY(child<QListWidget>(again, "lstSearchJ")->item(1)->toolTip().endsWith(expected[1].toolTip));
        QCOMPARE(colourOf(child<QListWidget>(again, "lstSearchJ")->item(4)->icon()), colourOf(HealthMark(HealthClass::Timeout)));
    }

    // The list's context menu checks the selected engines only; the report
    // keeps the other rows as they were and opens the editor on a row.
    void selectedEnginesAndTheEditor()
    {
        answerByHost({});
        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, u"1"_s}, {u"Settings/SEngineW"_s, u"001"_s}};
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QVERIFY(QTest::qWaitForWindowExposed(search));
        listMenu(w, EngineGroup::Japan, 5, Qt::Key_S);
        QTRY_VERIFY(checkReport(w) && !checking(w));
        QCOMPARE(m_proxy.requests.size(), 4);
        frmCheck *report = checkReport(w);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        QCOMPARE(child<QLabel>(report, "lblProgress")->text(), u"点検終了: 2 / 2 ｴﾝｼﾞﾝ"_s);
        QCOMPARE(reportRow(report, EngineGroup::World, 2)->text(1), u"正常"_s);
        QCOMPARE(reportRow(report, EngineGroup::Japan, 1)->text(1), QString());
        QVERIFY(child<QListWidget>(search, "lstSearchJ")->item(1)->icon().isNull());

        const auto acted = whenModal<frmEngineEdit>([](frmEngineEdit *dialog) {
            QCOMPARE(child<QComboBox>(dialog, "cboSlot")->currentText(), u"日本 3: NTT DIRECTORY"_s);
            dialog->reject();
        });
        QTreeWidget *rows = child<QTreeWidget>(report, "lvwResult");
        UserInput::doubleClick(rows->viewport(), rows->visualItemRect(reportRow(report, EngineGroup::Japan, 3)).center());
        QVERIFY(*acted);
    }

    // Six at a time: with every host silent, six requests wait and the rest
    // never leave; cancelling drops them all.
    void sixAtATimeAndCancel()
    {
        answerByHost({});
        m_proxy.handler = [](const QByteArray &) -> std::optional<HttpServer::Page> { return silent(); };
        MainWindowFixture f;
        frmMain *w = f.start();
        checkFromMenu(w);
        frmCheck *report = checkReport(w);
        QTRY_COMPARE(m_proxy.requests.size(), EngineCheck::Parallel);
        UserInput::click(child<QPushButton>(report, "cmdCancel"));
        QVERIFY(!checking(w));
        QCOMPARE(child<QLabel>(report, "lblProgress")->text(), u"中止しました: 0 / 32 ｴﾝｼﾞﾝ"_s);
        QCOMPARE(reportRow(report, EngineGroup::World, 13)->text(1), u"中止"_s);
        QVERIFY(!child<QPushButton>(report, "cmdCancel")->isEnabled());
        QVERIFY(!QFile::exists(f.enginesFile()));
        QVERIFY(child<QAction>(w, "mnuSearchCheck")->isEnabled());

        // A check of one engine afterwards: its two requests follow the first six, nothing else.
        answerByHost({});
        QListWidget *list = child<QListWidget>(w, "lstSearchJ");
        UserInput::click(list->viewport(), list->visualItemRect(list->item(0)).center());
        QVERIFY(list->item(0)->isSelected());
        listMenu(w, EngineGroup::Japan, 0, Qt::Key_S);
        QTRY_VERIFY(!checking(w));
        QCOMPARE(m_proxy.requests.size(), 2);
        QCOMPARE(child<QLabel>(report, "lblProgress")->text(), u"点検終了: 1 / 1 ｴﾝｼﾞﾝ"_s);
    }
};

QTEST_MAIN(tst_EngineCheck)
#include "tst_enginecheck.moc"

#include "../../common/AgreementPages.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/UserInput.h"
#include "gui/common/BrowserWindow.h"
#include "gui/main/ResultArea.h"
#include "modules/browser/frmBrowser.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

// Where the engines agree, with the main window and real result windows: the
// badges as the View menu turns them on and off, the agreement list, and a
// double click that shows a result in its best window. Pages of five engines
// come from a local proxy (AgreementPages).
namespace {

using AgreementPages::Badge;
using AgreementPages::Report;

// Picks an item of the View menu by its access key.
void viewMenu(frmMain *w, Qt::Key item)
{
    chooseFromMenu(w, Qt::Key_V, item);
}

frmBrowser *resultWindow(const frmMain *w, int engine)
{
    const AgreementPages::Engine &e = AgreementPages::engines().at(engine);
    const auto *area = child<ResultArea>(w, "mdiArea");
    return static_cast<frmBrowser *>(area->window(e.world ? EngineGroup::World : EngineGroup::Japan, e.index));
}

// The result of a script in the page's own world, once it has answered.
QVariant inPage(frmBrowser *b, const QString &script)
{
    QVariant result;
    bool answered = false;
    b->brwWebBrowser->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return {};
    return result;
}

// The rows of the agreement list: count, title, engines, mean rank, address.
QList<QStringList> listRows(const QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row.append(list->topLevelItem(i)->text(c));
        rows.append(row);
    }
    return rows;
}

// Every page shows no badge.
bool noBadges(const AgreementPages::Server &server)
{
    return server.all([](int, const Report &report) { return report.count == 0 && report.results > 0; });
}

} // namespace

class tst_Agreement : public QObject
{
    Q_OBJECT

    AgreementPages::Server m_server;

    // The main window over a store of `settings` and `engines` as engines.ini,
    // having searched the five engines.
    frmMain *searched(MainWindowFixture &f, const QMap<QString, QString> &settings = {},
                      const QByteArray &enginesIni = {})
    {
        f.store.values = {{u"Settings/SEngineJ"_s, u"111000000000000000"_s},
                          {u"Settings/SEngineW"_s, u"11000000000000"_s},
                          {u"Settings/TargetJ"_s, u"1"_s},
                          {u"Settings/TargetW"_s, u"1"_s},
                          {u"Settings/WindowStyle"_s, u"2"_s}};
        f.store.values.insert(settings);
        if (!enginesIni.isEmpty())
            f.writeEngines(enginesIni);
        m_server.reports.clear();
        m_server.served.clear();
        frmMain *w = f.start();
        searchFor(w, u"agreement"_s);
        return w;
    }

private slots:
    void initTestCase()
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--proxy-server=http://127.0.0.1:" + QByteArray::number(m_server.proxy.port()));
        setBrowserWindowFactory(&quorbis_createBrowserWindow);
    }
    void init() { m_server.holdLast = false; }

    // 一致を表示 puts the badges on exactly the shared results, with the
    // engines' count and ranks, and takes them all away again. A selector in
    // engines.ini chooses a page's result links; one the page rejects leaves the default.
    void badgesFollowTheOption_data()
    {
        QTest::addColumn<QByteArray>("enginesIni");
        QTest::addColumn<bool>("gooFirstTwo"); // goo counts its first two results only
        QTest::newRow("links that leave the site") << QByteArray() << false;
        QTest::newRow("goo's first two results by selector")
            << QByteArray("[Japan0]\nResultLinks=#results li:nth-child(-n+2) > a\n") << true;
        QTest::newRow("a selector the page rejects") << QByteArray("[Japan0]\nResultLinks=a:no-such-class\n")
                                                     << false;
    }
    void badgesFollowTheOption()
    {
        QFETCH(QByteArray, enginesIni);
        QFETCH(bool, gooFirstTwo);
        MainWindowFixture f;
        frmMain *w = searched(f, {}, enginesIni);
        QTRY_VERIFY_WITH_TIMEOUT(noBadges(m_server), 30000);
        QVERIFY(!child<QAction>(w, "mnuViewMarks")->isChecked());

        viewMenu(w, Qt::Key_M);
        QVERIFY(child<QAction>(w, "mnuViewMarks")->isChecked());
        QVERIFY(f.store.writes.contains(u"Settings/ShowAgreement=1"_s));
        if (!gooFirstTwo) {
            QTRY_COMPARE_WITH_TIMEOUT(m_server.badgeProblems(), QString(), 20000);
        } else {
            // goo counts S1 and S2 only: S3 agrees on two pages, S5 on none.
            const auto wanted = [&](int engine, const Report &report) {
                QMap<QByteArray, QString> texts;
                for (auto it = report.marks.cbegin(); it != report.marks.cend(); ++it)
                    texts.insert(it.key(), it->text);
                switch (engine) {
                case 0: return texts == QMap<QByteArray, QString>{{"S1", u"5/5"_s}, {"S2", u"4/5"_s}};
                case 2: return texts.value("S3") == u"2/5" && texts.size() == 5;
                case 4: return texts.value("S3") == u"2/5" && !texts.contains("S5") && texts.size() == 4;
                default: return report.count > 0;
                }
            };
            QTRY_VERIFY_WITH_TIMEOUT(m_server.all(wanted), 20000);
            QVERIFY(m_server.reports.value(0).count == 2);
        }

        viewMenu(w, Qt::Key_M);
        QVERIFY(!child<QAction>(w, "mnuViewMarks")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(noBadges(m_server), 20000);
        QCOMPARE(f.store.writes.last(), u"Settings/ShowAgreement=0"_s);
    }

    // With the marks kept on, a window whose page arrives last brings every
    // other window's counts up to date.
    void aWindowThatLoadsLaterUpdatesTheOthers()
    {
        MainWindowFixture f;
        m_server.holdLast = true;
        searched(f, {{u"Settings/ShowAgreement"_s, u"1"_s}});
        const auto s1On = [&](int engine) { return m_server.reports.value(engine).marks.value("S1"); };
        QTRY_COMPARE_WITH_TIMEOUT(s1On(0).text, u"4/5"_s, 30000);
        QVERIFY(!s1On(0).toolTip.contains(u"Alta Vista"_s));
        QTRY_COMPARE(s1On(3).text, u"4/5"_s);
        m_server.holdLast = false;
        QTRY_COMPARE_WITH_TIMEOUT(m_server.badgeProblems(), QString(), 30000);
    }

    // 一致一覧 lists the shared results, most agreed first, then by mean rank,
    // also with the marks off; a double click shows a result in the window
    // that ranks it highest, scrolled to it.
    void agreementList()
    {
        MainWindowFixture f;
        frmMain *w = searched(f);
        QTRY_VERIFY_WITH_TIMEOUT(noBadges(m_server), 30000);
        viewMenu(w, Qt::Key_L);
        auto *list = w->findChild<QWidget *>(u"frmAgreement"_s);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        auto *rows = child<QTreeWidget>(list, "lvwAgreement");
        QTRY_COMPARE_WITH_TIMEOUT(rows->topLevelItemCount(), 8, 20000);

        const QMap<QByteArray, Badge> badges = AgreementPages::badges();
        const QList<QByteArray> order = AgreementPages::listOrder();
        const QList<QStringList> shown = listRows(rows);
        for (int i = 0; i < order.size(); ++i) {
            const QStringList &row = shown.at(i);
            QCOMPARE(row.at(1), AgreementPages::title(order.at(i)));
            QCOMPARE(row.at(0), badges.value(order.at(i)).text);
            // The engines and ranks, as the badge's tooltip names them.
            QCOMPARE(row.at(2), badges.value(order.at(i)).toolTip.replace(u": "_s, u" "_s).replace(u'\n', u", "_s));
        }
        QCOMPARE(shown.at(0).at(3), u"1.8"_s);
        QCOMPARE(shown.at(1).at(3), u"2.25"_s);
        QCOMPARE(shown.at(0).at(4), u"https://www.example-one.test/page"_s); // as the first window gives it
        QVERIFY(noBadges(m_server));

        // S8: Info Navigator and WebCrawler rank it sixth; the first of them shows it.
        QTreeWidgetItem *s8 = rows->topLevelItem(7);
        rows->scrollToItem(s8);
        UserInput::doubleClick(rows->viewport(), rows->visualItemRect(s8).center());
        frmBrowser *infoNavigator = resultWindow(w, 2);
        QTRY_COMPARE(child<QMdiArea>(w, "mdiArea")->activeSubWindow(), infoNavigator->subWindow());
        const QString inView = u"(function(){var r=document.getElementById('S8').getBoundingClientRect();"
                               "return r.top >= 0 && r.bottom <= innerHeight && scrollY > 0;})()"_s;
        QTRY_VERIFY_WITH_TIMEOUT(inPage(infoNavigator, inView).toBool(), 10000);
        QCOMPARE(inPage(resultWindow(w, 3), u"scrollY"_s).toInt(), 0);

        // Closed, and with the marks off, nothing is collected any more.
        list->close();
        QTRY_VERIFY(!list->isVisible());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tst_Agreement test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_agreement.moc"

#include "../../common/CurrentFolder.h"
#include "../../common/FakeBrowser.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/UserInput.h"
#include "gui/common/BrowserWindow.h"
#include "core/search/KeyWordEncode.h"
#include "core/search/SearchQuery.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/main/ResultArea.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {


// The URL table of the built-in engines for a keyword.
SearchQuery urls(const QString &keyword, int condition = ConditionNone)
{
    SearchQuery query;
    query.KeyWord_Set(keyword, condition);
    return query;
}

} // namespace

class tst_Dispatch : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { m_opened.append(url); }

private:
    QList<QUrl> m_opened;

    static frmMain *startWith(MainWindowFixture &f, const StoredValues &values)
    {
        f.store.values = values;
        return f.start();
    }
    static void search(frmMain *w, const QString &keyword) { searchFor(w, keyword); }
    static QStringList history(frmMain *w)
    {
        QStringList items;
        for (int i = 0; i < child<QComboBox>(w, "cboKeyWord")->count(); ++i)
            items.append(child<QComboBox>(w, "cboKeyWord")->itemText(i));
        return items;
    }
    static FakeBrowser *japan(frmMain *w, int i) { return resultWindow(w, EngineGroup::Japan, i); }
    static FakeBrowser *world(frmMain *w, int i) { return resultWindow(w, EngineGroup::World, i); }
    // The collection and badges the window was last given; -1 and none before any.
    static QPair<int, QList<LinkMark>> lastMarks(const FakeBrowser *b)
    {
        return b->shownMarks.isEmpty() ? qMakePair(-1, QList<LinkMark>()) : b->shownMarks.last();
    }

private slots:
    void initTestCase() { setBrowserWindowFactory(&createFake); }
    void init() { m_opened.clear(); }

    void opensSelectedEnginesInOrder()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"101"_s}, {u"Settings/SEngineW"_s, u"01"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}});
        search(w, u"abc"_s);
        QCOMPARE(FakeBrowser::created.size(), 3);
        const SearchQuery expected = urls(u"abc"_s);
        QCOMPARE(japan(w, 0)->navigations, QStringList{expected.strSearchURL[0][0]});
        QCOMPARE(japan(w, 2)->navigations, QStringList{expected.strSearchURL[0][2]});
        QCOMPARE(world(w, 1)->navigations, QStringList{expected.strSearchURL[1][1]});
        QVERIFY(!japan(w, 1));
        QVERIFY(japan(w, 0)->blnLoadFrm);
        QVERIFY(expected.strSearchURL[0][0].contains(u"%61%62%63"_s));
        // Created in slot order, then tiled side by side (WindowStyle 2).
        QCOMPARE(FakeBrowser::created, QList<FakeBrowser *>({japan(w, 0), japan(w, 2), world(w, 1)}));
        QVERIFY(japan(w, 0)->subWindow()->x() < japan(w, 2)->subWindow()->x());
        QVERIFY(japan(w, 2)->subWindow()->x() < world(w, 1)->subWindow()->x());
        QCOMPARE(japan(w, 0)->subWindow()->y(), world(w, 1)->subWindow()->y());
        QCOMPARE(history(w), QStringList{u"abc"_s});
        QVERIFY(child<QComboBox>(w, "cboKeyWord")->hasFocus() || !w->isActiveWindow());
    }

    // The keyword box text goes to every open result window; closed ones are left alone.
    void highlightInEveryWindow()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}, {u"Settings/SEngineW"_s, u"1"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}});
        search(w, u"abc"_s);
        japan(w, 1)->subWindow()->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        UserInput::key(w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(japan(w, 0)->highlighted, QStringList{u"abc"_s});
        QCOMPARE(world(w, 0)->highlighted, QStringList{u"abc"_s});
        QVERIFY(japan(w, 1)->highlighted.isEmpty());
    }

    // The key is the window's: the menu item shows only its access key and
    // names the key in its status-bar hint.
    void highlightKeyNamedInTheHint()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {});
        auto *item = child<QAction>(w, "mnuViewFindAll");
        QVERIFY(item->shortcut().isEmpty());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        UserInput::key(w, Qt::Key_V, Qt::AltModifier);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        for (int down = 0; down < 20 && menu->activeAction() != item; ++down)
            UserInput::key(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), item);
        QTRY_VERIFY(w->statusBar()->currentMessage().contains(u"Ctrl+Shift+F"_s));
        UserInput::key(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // The badges are off unless the store says 1; off, no window collects its links.
    void marksOption_data()
    {
        QTest::addColumn<QString>("stored"); // null: absent
        QTest::addColumn<bool>("on");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("off") << u"0"_s << false;
        QTest::newRow("on") << u"1"_s << true;
        QTest::newRow("unreadable") << u"yes"_s << false;
        QTest::newRow("out of range") << u"2"_s << false;
    }
    void marksOption()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        MainWindowFixture f;
        StoredValues values{{u"Settings/SEngineJ"_s, u"11"_s}};
        if (!stored.isNull())
            values.insert(u"Settings/ShowAgreement"_s, stored);
        frmMain *w = startWith(f, values);
        QCOMPARE(child<QAction>(w, "mnuViewMarks")->isChecked(), on);
        search(w, u"abc"_s);
        const QList<QPair<QString, bool>> requests = on ? QList<QPair<QString, bool>>{{QString(), false}}
                                                        : QList<QPair<QString, bool>>();
        QCOMPARE(japan(w, 0)->collectRequests, requests);
        QCOMPARE(japan(w, 1)->collectRequests, requests);
        QVERIFY(!f.store.writes.join(u' ').contains(u"ShowAgreement"_s));
    }

    // 一致を表示 stores the choice at once; the search's windows collect from
    // the pages they show, and stop and lose their badges when it goes off.
    void marksFromTheMenu()
    {
        MainWindowFixture f;
        f.writeEngines("[Japan1]\nResultLinks=#results a\n");
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}});
        search(w, u"abc"_s);
        QVERIFY(japan(w, 0)->collectRequests.isEmpty());

        chooseFromMenu(w, Qt::Key_V, Qt::Key_M);
        QCOMPARE(f.store.writes.last(), u"Settings/ShowAgreement=1"_s);
        QVERIFY(child<QAction>(w, "mnuViewMarks")->isChecked());
        QCOMPARE(japan(w, 0)->collectRequests, (QList<QPair<QString, bool>>{{QString(), true}}));
        QCOMPARE(japan(w, 1)->collectRequests, (QList<QPair<QString, bool>>{{u"#results a"_s, true}}));
        emit japan(w, 0)->linksCollected(1, QUrl(u"http://www.goo.ne.jp/"_s), {{u"https://one.test/"_s}}, false);
        emit japan(w, 1)->linksCollected(1, QUrl(u"http://search.yahoo.co.jp/"_s), {{u"https://one.test/"_s}}, true);
        QTRY_COMPARE(japan(w, 0)->shownMarks.size(), 1);

        chooseFromMenu(w, Qt::Key_V, Qt::Key_M);
        QCOMPARE(f.store.writes.last(), u"Settings/ShowAgreement=0"_s);
        QVERIFY(!japan(w, 0)->collecting);
        QVERIFY(!japan(w, 1)->collecting);
        QCOMPARE(japan(w, 0)->stops, 1);
        QCOMPARE(lastMarks(japan(w, 0)).second, QList<LinkMark>());
        // Links that were on their way when it went off are dropped.
        const qsizetype shown = japan(w, 0)->shownMarks.size();
        emit japan(w, 0)->linksCollected(2, QUrl(u"http://www.goo.ne.jp/"_s), {{u"https://one.test/"_s}}, false);
        QTest::qWait(50);
        QCOMPARE(japan(w, 0)->shownMarks.size(), shown);
    }

    // Each window gets the badges of its links as the windows' links arrive:
    // how many of the search's windows return a result, which and at what rank.
    void marksFollowTheLinks()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}, {u"Settings/SEngineW"_s, u"1"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}, {u"Settings/ShowAgreement"_s, u"1"_s}});
        search(w, u"abc"_s);
        const QUrl goo(u"http://www.goo.ne.jp/default.asp?MT=abc"_s);
        const QUrl yahoo(u"http://search.yahoo.co.jp/bin/search?p=abc"_s);
        emit japan(w, 0)->linksCollected(4, goo, {{u"http://www.goo.ne.jp/help"_s}, {u"https://one.test/"_s}}, false);
        emit japan(w, 1)->linksCollected(
            9, yahoo, {{u"http://search.yahoo.co.jp/url?q=https://www.one.test/&sa=U"_s}, {u"https://two.test/"_s}}, false);
        const QList<LinkMark> two{{1, u"2/3"_s, u"goo: 1位\nYAHOO: 1位"_s}};
        QTRY_COMPARE(lastMarks(japan(w, 0)), qMakePair(4, two));
        QCOMPARE(lastMarks(japan(w, 1)), qMakePair(9, QList<LinkMark>{{0, u"2/3"_s, u"goo: 1位\nYAHOO: 1位"_s}}));
        // Both links arrived in one turn of the event loop: one set of badges each.
        QCOMPARE(japan(w, 0)->shownMarks.size(), 1);
        QVERIFY(world(w, 0)->shownMarks.isEmpty());

        // A page the person went on to, off the engine's site, changes nothing.
        emit japan(w, 1)->linksCollected(10, QUrl(u"https://one.test/"_s), {{u"https://two.test/"_s}}, false);
        QTest::qWait(50);
        QCOMPARE(japan(w, 1)->shownMarks.size(), 1);
        QCOMPARE(japan(w, 0)->shownMarks.size(), 1);

        // The window that loads last brings the others up to date.
        emit world(w, 0)->linksCollected(1, QUrl(u"http://www.webcrawler.com/cgi-bin/WebQuery"_s),
                                         {{u"https://two.test"_s}, {u"http://one.test/#a"_s}}, false);
        const QString three = u"goo: 1位\nYAHOO: 1位\nWebCrawler: 2位"_s;
        QTRY_COMPARE(lastMarks(japan(w, 0)), qMakePair(4, QList<LinkMark>{{1, u"3/3"_s, three}}));
        QCOMPARE(lastMarks(world(w, 0)),
                 qMakePair(1, QList<LinkMark>{{0, u"2/3"_s, u"YAHOO: 2位\nWebCrawler: 1位"_s}, {1, u"3/3"_s, three}}));

        // A new search: the windows stop and lose their badges, and collect anew.
        search(w, u"def"_s);
        QCOMPARE(japan(w, 0)->stops, 1);
        QCOMPARE(japan(w, 0)->collectRequests.last(), qMakePair(QString(), false));
        QTest::qWait(50);
        QCOMPARE(lastMarks(japan(w, 0)).first, 4);
        // With the others still loading, the badges follow a little later.
        emit japan(w, 0)->linksCollected(5, goo, {{u"https://one.test/"_s}}, false);
        QTest::qWait(50);
        QCOMPARE(lastMarks(japan(w, 0)).first, 4);
        QTRY_COMPARE(lastMarks(japan(w, 0)), qMakePair(5, QList<LinkMark>()));
    }

    // 一致一覧 has the windows collect with the badges off, and stop once it is closed.
    void listCollectsWhileShown()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}});
        search(w, u"abc"_s);
        chooseFromMenu(w, Qt::Key_V, Qt::Key_L);
        QWidget *list = child<QWidget>(w, "frmAgreement");
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(japan(w, 1)->collectRequests, (QList<QPair<QString, bool>>{{QString(), true}}));
        emit japan(w, 0)->linksCollected(1, QUrl(u"http://www.goo.ne.jp/"_s), {{u"https://one.test/"_s}}, false);
        emit japan(w, 1)->linksCollected(1, QUrl(u"http://search.yahoo.co.jp/"_s), {{u"https://one.test/"_s}}, false);
        QTRY_COMPARE(child<QTreeWidget>(list, "lvwAgreement")->topLevelItemCount(), 1);
        QVERIFY(japan(w, 0)->shownMarks.isEmpty());
        list->close();
        QVERIFY(!japan(w, 0)->collecting);
        QVERIFY(!japan(w, 1)->collecting);
    }

    void spacesOnlyOpensHomePages()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"000000001"_s}, {u"Data/KeyWord"_s, u"previous"_s}});
        search(w, u"   "_s);
        QCOMPARE(japan(w, 8)->navigations, QStringList{homePageUrl(EngineGroup::Japan, 8)});
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), u"previous"_s);
        QCOMPARE(history(w), QStringList{u"previous"_s});
    }

    void onlyAsciiSpacesAreTrimmed()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {});
        search(w, u"\u3000a\t "_s);
        QCOMPARE(history(w), QStringList{u"\u3000a\t"_s});
    }

    void sameKeywordTwiceReusesWindows()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"1"_s}, {u"Data/KeyWord"_s, u"older"_s}});
        search(w, u"abc"_s);
        FakeBrowser *first = japan(w, 0);
        search(w, u"abc"_s);
        QCOMPARE(japan(w, 0), first);
        QCOMPARE(first->loads, 1);
        QCOMPARE(first->navigations.size(), 2);
        QVERIFY(first->timerOn);
        QCOMPARE(history(w), QStringList({u"abc"_s, u"older"_s}));
    }

    void caseDifferentEntriesStay()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Data/KeyWord"_s, u"ABC,x"_s}});
        search(w, u"abc"_s);
        search(w, u"x"_s);
        QCOMPARE(history(w), QStringList({u"x"_s, u"abc"_s, u"ABC"_s}));
    }

    void deselectedEngineCloses()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}});
        search(w, u"abc"_s);
        engineItems(w, EngineGroup::Japan)[1]->trigger();
        search(w, u"def"_s);
        QVERIFY(!japan(w, 1)->blnLoadFrm);
        QVERIFY(!japan(w, 1)->subWindow()->isVisible());
        QVERIFY(japan(w, 0)->blnLoadFrm);
        // Selected again: the same window comes back, loaded anew on the new address.
        engineItems(w, EngineGroup::Japan)[1]->trigger();
        search(w, u"ghi"_s);
        QCOMPARE(japan(w, 1)->loads, 2);
        QCOMPARE(japan(w, 1)->navigations.last(), urls(u"ghi"_s).strSearchURL[0][1]);
        QVERIFY(japan(w, 1)->navigations.last().contains(u"%67%68%69"_s));
    }

    void windowClosedByTheUserComesBack()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"1"_s}});
        search(w, u"abc"_s);
        japan(w, 0)->subWindow()->close();
        QVERIFY(!japan(w, 0)->blnLoadFrm);
        search(w, u"def"_s);
        QVERIFY(japan(w, 0)->blnLoadFrm);
        QCOMPARE(japan(w, 0)->loads, 2);
        QVERIFY(japan(w, 0)->subWindow()->isVisible());
    }

    void uncheckedTargetClosesItsWindows()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}, {u"Settings/SEngineW"_s, u"1"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}});
        search(w, u"abc"_s);
        UserInput::click(child<QCheckBox>(w, "chkJapan"));
        QCOMPARE(child<QCheckBox>(w, "chkJapan")->checkState(), Qt::Unchecked);
        search(w, u"def"_s);
        QVERIFY(!japan(w, 0)->blnLoadFrm);
        QVERIFY(!japan(w, 1)->blnLoadFrm);
        QCOMPARE(japan(w, 0)->navigations.size(), 1);
        QVERIFY(child<QListWidget>(w, "lstSearchJ")->item(0)->isSelected());
        QVERIFY(world(w, 0)->blnLoadFrm);
        QCOMPARE(world(w, 0)->navigations.size(), 2);
    }

    void greyTargetIsNotATarget()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"1"_s}, {u"Settings/TargetJ"_s, u"2"_s}});
        QCOMPARE(child<QCheckBox>(w, "chkJapan")->checkState(), Qt::PartiallyChecked);
        search(w, u"abc"_s);
        QVERIFY(!japan(w, 0));
    }

    void noEngineStillUpdatesHistoryAndArranges()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {});
        auto *other = child<QMdiArea>(w, "mdiArea")->addSubWindow(new QWidget);
        other->setGeometry(5, 5, 50, 50);
        other->show();
        search(w, u"abc"_s);
        QVERIFY(FakeBrowser::created.isEmpty());
        QCOMPARE(history(w), QStringList{u"abc"_s});
        QCOMPARE(other->geometry(), child<QMdiArea>(w, "mdiArea")->viewport()->rect());
    }

    void windowStyleThreeArrangesNothing()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/WindowStyle"_s, u"3"_s}});
        auto *other = child<QMdiArea>(w, "mdiArea")->addSubWindow(new QWidget);
        other->setGeometry(5, 5, 50, 50);
        other->show();
        search(w, u"abc"_s);
        QCOMPARE(other->geometry(), QRect(5, 5, 50, 50));
    }

    void unusualKeywords_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("sjis");
        QTest::newRow("emoji") << u"a\U0001F600"_s << u"%61%3F"_s;
        QTest::newRow("unpaired surrogate") << u"a"_s + QChar(0xDC00) << u"%61%3F"_s;
        QTest::newRow("control characters") << u"a\u0001\u001F\u007F"_s << u"%61%01%1F%7F"_s;
        QTest::newRow("10000 characters") << QString(10000, u'検') << QString();
    }
    void unusualKeywords()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, sjis);
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"0001"_s}, {u"Settings/SEngineW"_s, u"1"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}});
        search(w, keyword);
        QVERIFY(f.messages.isEmpty());
        const SearchQuery expected = urls(keyword);
        if (!sjis.isEmpty())
            QCOMPARE(expected.strKeyWordSJIS, sjis);
        QCOMPARE(expected.strKeyWordSJIS.size(), keyword.size() == 10000 ? 60000 : sjis.size());
        QCOMPARE(japan(w, 3)->navigations, QStringList{expected.strSearchURL[0][3]});
        QCOMPARE(world(w, 0)->navigations, QStringList{expected.strSearchURL[1][0]});
        QCOMPARE(history(w).first(), keyword);
    }

    // A keyword with characters the Japanese charsets cannot hold still goes
    // out; the status bars say what was replaced and for how many engines.
    void replacedCharacters_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QByteArray>("enginesIni");
        QTest::addColumn<QString>("mainNotice");      // empty: no notice
        QTest::addColumn<QStringList>("toldWindows"); // "J0", "W1" …
        const StoredValues none;
        QTest::newRow("emoji and accent, two Japanese engines, one overseas")
            << u"猫\U0001F600café"_s << 0 << QByteArray()
            << u"送信できない文字 「\U0001F600」「é」 を「?」などに置き換えました (ｻｰﾁｴﾝｼﾞﾝ 2 件)"_s
            << QStringList{u"J0"_s, u"J2"_s};
        QTest::newRow("every charset carries it") << u"日本語ｶﾞｲﾄﾞ \u301C abc"_s << 0 << QByteArray() << QString()
                                                  << QStringList();
        QTest::newRow("a UTF-8 engine in a Japanese slot is not counted")
            << u"한국"_s << 1 << QByteArray("[Japan2]\nQueryAnd=https://u.example.test/?q={searchTerms}\n")
            << u"送信できない文字 「한」「국」 を「?」などに置き換えました (ｻｰﾁｴﾝｼﾞﾝ 1 件)"_s << QStringList{u"J0"_s};
        QTest::newRow("an overseas slot sent in Shift_JIS is counted")
            << u"😀"_s << 2 << QByteArray("[World1]\nQuery=http://s.example.test/?q={S}\n")
            << u"送信できない文字 「😀」 を「?」などに置き換えました (ｻｰﾁｴﾝｼﾞﾝ 3 件)"_s
            << QStringList{u"J0"_s, u"J2"_s, u"W1"_s};
    }
    void replacedCharacters()
    {
        QFETCH(QString, keyword);
        QFETCH(int, condition);
        QFETCH(QByteArray, enginesIni);
        QFETCH(QString, mainNotice);
        QFETCH(QStringList, toldWindows);
        MainWindowFixture f;
        if (!enginesIni.isEmpty())
            f.writeEngines(enginesIni);
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"101"_s}, {u"Settings/SEngineW"_s, u"01"_s},
                                   {u"Settings/TargetW"_s, u"1"_s}, {u"Settings/Condition"_s, QString::number(condition)}});
        focusKeyWord(w);
        UserInput::commit(keyword);
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(history(w).first(), keyword);
        QCOMPARE(FakeBrowser::created.size(), 3);
        // The search went out as ever: "?" in the Japanese forms.
        QVERIFY(japan(w, 0)->navigations.first().contains(KeyWord_Encode(keyword, u"e"_s)));

        // Result windows take the focus as they open; the notice stays through
        // that, and gives way to the hints once the person moves the focus.
        const auto shown = [w] { return w->findChild<QLabel *>(u"sbPanel1"_s)->text(); };
        if (!mainNotice.isEmpty())
            QCOMPARE(shown(), mainNotice);
        UserInput::key(w, Qt::Key_Tab);
        QCOMPARE(shown(), child<QComboBox>(w, "cboCondition")->toolTip());
        UserInput::key(w, Qt::Key_Tab);
        QCOMPARE(shown(), child<QCheckBox>(w, "chkJapan")->toolTip());
        // The result windows' status bars are narrow: only the characters.
        const QString windowNotice = u"置き換えた文字: "_s + mainNotice.section(u' ', 1, 1);
        for (const auto &[name, window] : {std::pair{u"J0"_s, japan(w, 0)}, {u"J2"_s, japan(w, 2)}, {u"W1"_s, world(w, 1)}})
            QCOMPARE(window->notices, toldWindows.contains(name) ? QStringList{windowNotice} : QStringList());
    }

    void noticeGoesWithTheNextSearch()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}});
        focusKeyWord(w);
        UserInput::commit(u"\U0001F600"_s);
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(japan(w, 1)->notices.size(), 1);
        // The user deselects engine 1 and searches for what every charset holds.
        engineItems(w, EngineGroup::Japan)[1]->trigger();
        UserInput::key(w, Qt::Key_Escape);
        UserInput::type(w, u"a"_s);
        // Typing ends the notice; the keyword box's hint is back.
        QCOMPARE(w->findChild<QLabel *>(u"sbPanel1"_s)->text(), child<QComboBox>(w, "cboKeyWord")->toolTip());
        UserInput::type(w, u"bc"_s);
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(japan(w, 0)->notices, QStringList({japan(w, 0)->notices.first(), QString()}));
        QVERIFY(!japan(w, 1)->blnLoadFrm);
        QVERIFY(!w->findChild<QLabel *>(u"sbPanel1"_s)->text().contains(u"置き換え"_s));
    }

    // WindowCaption names the result window before whatever title the page gives it.
    void windowCaptionBeforeThePageTitle()
    {
        MainWindowFixture f;
        f.writeEngines("[Japan0]\nWindowCaption=例の検索\n");
        frmMain *w = startWith(f, {{u"Settings/SEngineJ"_s, u"11"_s}});
        search(w, u"abc"_s);
        QCOMPARE(japan(w, 0)->subWindow()->windowTitle(), u"例の検索"_s);
        japan(w, 0)->setWindowTitle(u"Results & more"_s);
        japan(w, 1)->setWindowTitle(u"Other page"_s);
        QCOMPARE(japan(w, 0)->subWindow()->windowTitle(), u"例の検索 - Results & more"_s);
        QCOMPARE(japan(w, 1)->subWindow()->windowTitle(), u"Other page"_s);
        child<QMenu>(w, "mnuWindow")->popup(w->mapToGlobal(QPoint(10, 10)));
        QStringList listed;
        for (const QAction *item : child<QMenu>(w, "mnuWindow")->actions())
            listed.append(item->text());
        child<QMenu>(w, "mnuWindow")->hide();
        QVERIFY2(listed.contains(u"&1 例の検索 - Results && more"_s), qPrintable(listed.join(u'|')));
    }

    void clearKeepsHistory()
    {
        MainWindowFixture f;
        frmMain *w = startWith(f, {{u"Data/KeyWord"_s, u"a,b"_s}});
        child<QPushButton>(w, "cmdClear")->click();
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), QString());
        QCOMPARE(history(w), QStringList({u"a"_s, u"b"_s}));
    }

    void desktopBrowserOpensBlankPage()
    {
        QDesktopServices::setUrlHandler(u"file"_s, this, "openUrl");
        const CurrentFolder folder(true);
        QVERIFY(QFileInfo::exists(folder.blankPagePath()));
        MainWindowFixture f;
        frmMain *w = startWith(f, {});
        child<QPushButton>(w, "cmdIe")->click();
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(folder.blankPagePath()).absoluteFilePath())});
        QVERIFY(f.messages.isEmpty());
    }

    void missingBlankPageIsSilent()
    {
        QDesktopServices::setUrlHandler(u"file"_s, this, "openUrl");
        const CurrentFolder folder(false);
        MainWindowFixture f;
        frmMain *w = startWith(f, {});
        child<QPushButton>(w, "cmdIe")->click();
        child<QAction>(w, "mnuHelpContents")->trigger();
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QVERIFY(f.messages.isEmpty());
    }
};

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"

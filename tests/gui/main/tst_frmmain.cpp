#include "../../common/CurrentFolder.h"
#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "../../common/UserInput.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/Twips.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/main/StatusPanels.h"
#include "gui/main/TrayIcon.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QAbstractButton>

#include <QtGui/private/qguiapplication_p.h>

using namespace Qt::Literals::StringLiterals;

namespace {
QList<int> checkedEngines(const QList<QAction *> &items)
{
    QList<int> checked;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            checked.append(i);
    return checked;
}

QStringList history(const frmMain *w)
{
    QStringList entries;
    for (int i = 0; i < child<QComboBox>(w, "cboKeyWord")->count(); ++i)
        entries.append(child<QComboBox>(w, "cboKeyWord")->itemText(i));
    return entries;
}

// Shown and hidden top-level windows of the given classes, in order.
class ShowRecorder : public QObject
{
public:
    QStringList classes;
    QStringList events;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QString name = QString::fromLatin1(watched->metaObject()->className());
        if (classes.contains(name) && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            if (event->type() == QEvent::Show)
                events.append(name + u" shown"_s);
            else if (event->type() == QEvent::Hide)
                events.append(name + u" hidden"_s);
        }
        return false;
    }
};

} // namespace

class tst_frmMain : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { m_opened.append(url); }

private:
    QList<QUrl> m_opened;

private slots:
    // No window of a test outlives it.
    void cleanup()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (const QWidget *window : windows)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void firstRun()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        QCOMPARE(w->windowTitle(), u"Quorbis"_s);
        QCOMPARE(w->pos(), QPoint(0, 0));
        QCOMPARE(w->size(), QSize(Twips::toPixels(12000), Twips::toPixels(8000)));
        QVERIFY(child<QWidget>(w, "picKey")->isVisible());
        QVERIFY(child<QStatusBar>(w, "sbStatusBar")->isVisible());
        QVERIFY(child<QTimer>(w, "timTimer")->isActive());
        QVERIFY(child<QAction>(w, "mnuViewKeybar")->isChecked());
        QVERIFY(child<QAction>(w, "mnuViewStatusBar")->isChecked());
        QVERIFY(child<QAction>(w, "mnuViewSearchJWin")->isChecked());
        QVERIFY(child<QAction>(w, "mnuViewSearchWWin")->isChecked());
        QVERIFY(!child<QAction>(w, "mnuViewFore")->isChecked());
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QVERIFY(search->isVisible());
        QVERIFY(child<QListWidget>(search, "lstSearchJ")->isVisible());
        QVERIFY(child<QListWidget>(search, "lstSearchW")->isVisible());
        QVERIFY(checkedEngines(engineItems(w, EngineGroup::Japan)).isEmpty());
        QVERIFY(checkedEngines(engineItems(w, EngineGroup::World)).isEmpty());
        QVERIFY(selectedRows(child<QListWidget>(search, "lstSearchJ")).isEmpty());
        QCOMPARE(child<QComboBox>(w, "cboCondition")->currentText(), u"指定なし"_s);
        QCOMPARE(child<QCheckBox>(w, "chkJapan")->checkState(), Qt::Checked);
        QCOMPARE(child<QCheckBox>(w, "chkWorld")->checkState(), Qt::Unchecked);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 0);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), QString());
        QCOMPARE(mdlMain::Settings.WindowStyle, 2);
        const NotifyIconData &tray = child<TrayIcon>(w, "trayIcon")->record();
        QCOMPARE(tray.szTip, u"Quorbis"_s);
        QCOMPARE(tray.uID, 1u);
        QVERIFY(f.store.writes.isEmpty());
        QVERIFY(f.messages.isEmpty());
    }

    void captions()
    {
        MainWindowFixture f;
        frmMain *w = f.load();
        QCOMPARE(child<QMenu>(w, "mnuFile")->title(), u"ﾌｧｲﾙ(&F)"_s);
        QCOMPARE(child<QMenu>(w, "mnuSearch")->title(), u"ｻｰﾁｴﾝｼﾞﾝ(&S)"_s);
        QCOMPARE(child<QMenu>(w, "mnuView")->title(), u"表示(&V)"_s);
        QCOMPARE(child<QMenu>(w, "mnuWindow")->title(), u"ｳｨﾝﾄﾞｳ(&W)"_s);
        QCOMPARE(child<QMenu>(w, "mnuHelp")->title(), u"ﾍﾙﾌﾟ(&H)"_s);
        QCOMPARE(engineItems(w, EngineGroup::Japan).size(), 18);
        QCOMPARE(engineItems(w, EngineGroup::World).size(), 14);
        QCOMPARE(engineItems(w, EngineGroup::Japan)[11]->text(), u"hole-in-one(&H)"_s);
        QCOMPARE(engineItems(w, EngineGroup::World)[9]->text(), u"Lycos(&C)"_s);
        // The tray menu is never in the menu bar.
        QVERIFY(!w->menuBar()->actions().contains(child<QMenu>(w, "mnuTray")->menuAction()));
        QStringList tray;
        for (QAction *a : child<QMenu>(w, "mnuTray")->actions())
            tray.append(a->isSeparator() ? u"-"_s : a->text());
        QCOMPARE(tray, QStringList({u"WWW ﾌﾞﾗｳｻﾞ(&W)"_s, u"-"_s, u"ｵﾌﾟｼｮﾝ(&O)..."_s, u"ﾍﾙﾌﾟ(&H)"_s, u"-"_s,
                                    u"終了(&X)"_s}));
        QCOMPARE(child<QPushButton>(w, "cmdIe")->text(), u"WWWﾌﾞﾗｳｻﾞ"_s);
        QCOMPARE(child<QPushButton>(w, "cmdSearch")->toolTip(), u"ｻｰﾁｴﾝｼﾞﾝへ検索を行います。"_s);
        // Tab order of the key bar.
        const QList<QWidget *> order{child<QComboBox>(w, "cboKeyWord"), child<QComboBox>(w, "cboCondition"), child<QCheckBox>(w, "chkJapan"), child<QCheckBox>(w, "chkWorld"),
                                     child<QPushButton>(w, "cmdSearch"),  child<QPushButton>(w, "cmdClear"),     child<QPushButton>(w, "cmdIe")};
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *next = order[i]->nextInFocusChain();
            while (next && (!(next->focusPolicy() & Qt::TabFocus) || order[i]->isAncestorOf(next)))
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i + 1]);
        }
    }

    void storedState_data()
    {
        QTest::addColumn<StoredValues>("stored");
        QTest::addColumn<bool>("keyBar");
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<bool>("japanList");
        QTest::addColumn<bool>("worldList");
        QTest::addColumn<QList<int>>("japanEngines");
        QTest::addColumn<QList<int>>("worldEngines");

        using Map = StoredValues;
        QTest::newRow("bars off") << Map{{u"Settings/Keybar"_s, u"0"_s}, {u"Settings/StatusBar"_s, u"0"_s}}
                                  << false << false << true << true << QList<int>{} << QList<int>{};
        QTest::newRow("lists off") << Map{{u"Settings/SearchJBar"_s, u"0"_s}, {u"Settings/SearchWBar"_s, u"0"_s}}
                                   << true << true << false << false << QList<int>{} << QList<int>{};
        QTest::newRow("only 1 shows a list") << Map{{u"Settings/SearchJBar"_s, u"2"_s}, {u"Settings/Keybar"_s, u"2"_s}}
                                             << true << true << false << true << QList<int>{} << QList<int>{};
        QTest::newRow("engines") << Map{{u"Settings/SEngineJ"_s, u"1x1000000000000001"_s},
                                        {u"Settings/SEngineW"_s, u"00000000000001"_s}}
                                 << true << true << true << true << QList<int>{0, 2, 17} << QList<int>{13};
    }
    void storedState()
    {
        QFETCH(StoredValues, stored);
        QFETCH(bool, keyBar);
        QFETCH(bool, statusBar);
        QFETCH(bool, japanList);
        QFETCH(bool, worldList);
        QFETCH(QList<int>, japanEngines);
        QFETCH(QList<int>, worldEngines);

        MainWindowFixture f;
        f.store.values = stored;
        frmMain *w = f.start();
        QCOMPARE(child<QWidget>(w, "picKey")->isVisible(), keyBar);
        QCOMPARE(child<QAction>(w, "mnuViewKeybar")->isChecked(), keyBar);
        QCOMPARE(child<QStatusBar>(w, "sbStatusBar")->isVisible(), statusBar);
        QCOMPARE(child<QAction>(w, "mnuViewStatusBar")->isChecked(), statusBar);
        QCOMPARE(child<QTimer>(w, "timTimer")->isActive(), statusBar);
        // The clock was placed inside the status bar even when the bar is hidden.
        QCOMPARE(child<QLabel>(w, "picTime")->parentWidget(), child<QStatusBar>(w, "sbStatusBar"));
        QCOMPARE(child<QAction>(w, "mnuViewSearchJWin")->isChecked(), japanList);
        QCOMPARE(child<QAction>(w, "mnuViewSearchWWin")->isChecked(), worldList);
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QCOMPARE(search->isVisible(), japanList || worldList);
        QCOMPARE(checkedEngines(engineItems(w, EngineGroup::Japan)), japanEngines);
        QCOMPARE(selectedRows(child<QListWidget>(search, "lstSearchJ")), japanEngines);
        QCOMPARE(checkedEngines(engineItems(w, EngineGroup::World)), worldEngines);
        QCOMPARE(selectedRows(child<QListWidget>(search, "lstSearchW")), worldEngines);
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->currentRow(), 0);
        QVERIFY(f.store.writes.isEmpty());
    }

    void conditionTargetsAndHistory()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/Condition"_s, u"2"_s}, {u"Settings/TargetJ"_s, u"0"_s},
                          {u"Settings/TargetW"_s, u"1"_s}, {u"Data/KeyWord"_s, u"abc,,def,"_s}};
        frmMain *w = f.load();
        QCOMPARE(child<QComboBox>(w, "cboCondition")->currentIndex(), 2);
        QCOMPARE(child<QCheckBox>(w, "chkJapan")->checkState(), Qt::Unchecked);
        QCOMPARE(child<QCheckBox>(w, "chkWorld")->checkState(), Qt::Checked);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 2);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), u"abc"_s);
    }

    void historyNotLoadedWithoutSKeyWord()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/SKeyWord"_s, u"0"_s}, {u"Data/KeyWord"_s, u"abc"_s}};
        frmMain *w = f.load();
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 0);
        QCOMPARE(mdlMain::Settings.strKeyWordHistory, u"abc"_s);
    }

    void engineToggleTwice()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/SEngineJ"_s, u"01"_s}};
        frmMain *w = f.load();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        for (int index : {0, 1}) {
            const bool before = engineItems(w, EngineGroup::Japan)[index]->isChecked();
            engineItems(w, EngineGroup::Japan)[index]->trigger();
            QCOMPARE(engineItems(w, EngineGroup::Japan)[index]->isChecked(), !before);
            QCOMPARE(child<QListWidget>(search, "lstSearchJ")->item(index)->isSelected(), !before);
            engineItems(w, EngineGroup::Japan)[index]->trigger();
            QCOMPARE(engineItems(w, EngineGroup::Japan)[index]->isChecked(), before);
            QCOMPARE(child<QListWidget>(search, "lstSearchJ")->item(index)->isSelected(), before);
        }
        engineItems(w, EngineGroup::World)[4]->trigger();
        engineItems(w, EngineGroup::World)[4]->trigger();
        QVERIFY(!engineItems(w, EngineGroup::World)[4]->isChecked());
        QVERIFY(!child<QListWidget>(search, "lstSearchW")->item(4)->isSelected());
    }

    void listClickSetsMenuMark()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");
        QVERIFY(QTest::qWaitForWindowExposed(search));
        QListWidget *list = child<QListWidget>(search, "lstSearchW");
        const QRect row = list->visualItemRect(list->item(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(list->item(3)->isSelected());
        QVERIFY(engineItems(w, EngineGroup::World)[3]->isChecked());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!list->item(3)->isSelected());
        QVERIFY(!engineItems(w, EngineGroup::World)[3]->isChecked());
    }

    void viewToggles()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        frmSearch *search = child<frmSearch>(w, "frmSearch");

        child<QAction>(w, "mnuViewKeybar")->trigger();
        QVERIFY(!child<QWidget>(w, "picKey")->isVisible());
        QVERIFY(!child<QAction>(w, "mnuViewKeybar")->isChecked());
        child<QAction>(w, "mnuViewKeybar")->trigger();
        QVERIFY(child<QWidget>(w, "picKey")->isVisible());

        child<QAction>(w, "mnuViewStatusBar")->trigger();
        QVERIFY(!child<QStatusBar>(w, "sbStatusBar")->isVisible());
        QVERIFY(!child<QTimer>(w, "timTimer")->isActive());
        child<QAction>(w, "mnuViewStatusBar")->trigger();
        QVERIFY(child<QStatusBar>(w, "sbStatusBar")->isVisible());
        QVERIFY(child<QTimer>(w, "timTimer")->isActive());
        QVERIFY(child<QLabel>(w, "picTime")->isVisible());

        child<QAction>(w, "mnuViewSearchJWin")->trigger();
        QVERIFY(search->isVisible());
        QVERIFY(!child<QListWidget>(search, "lstSearchJ")->isVisible());
        QVERIFY(child<QListWidget>(search, "lstSearchW")->isVisible());
        QCOMPARE(child<QListWidget>(search, "lstSearchW")->y(), 0);
        child<QAction>(w, "mnuViewSearchWWin")->trigger();
        QVERIFY(!search->isVisible());
        child<QAction>(w, "mnuViewSearchJWin")->trigger();
        QVERIFY(search->isVisible());
        QVERIFY(child<QListWidget>(search, "lstSearchJ")->isVisible());
        QVERIFY(!child<QListWidget>(search, "lstSearchW")->isVisible());
        QCOMPARE(child<QListWidget>(search, "lstSearchJ")->height(), search->height());
    }

    void alwaysOnTop()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        child<QAction>(w, "mnuViewFore")->trigger();
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->isVisible());
        child<QAction>(w, "mnuViewFore")->trigger();
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void arrangements()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        QMdiArea *area = child<QMdiArea>(w, "mdiArea");
        QList<QMdiSubWindow *> children;
        for (int i = 0; i < 3; ++i) {
            auto *child = new QWidget;
            child->setMinimumSize(10, 10);
            children.append(area->addSubWindow(child));
            children.last()->setWindowTitle(u"child %1"_s.arg(i));
            children.last()->show();
        }
        const QRect viewport = area->viewport()->rect();

        // Three slots that cover the area exactly, differing by a pixel at most.
        const auto edge = [](int i, int length) { return i * length / 3; };
        child<QAction>(w, "mnuWindowTileVertical")->trigger();
        for (int i = 0; i < 3; ++i) {
            const int x = edge(i, viewport.width());
            QCOMPARE(children[i]->geometry(), QRect(x, 0, edge(i + 1, viewport.width()) - x, viewport.height()));
        }

        child<QAction>(w, "mnuWindowTileHorizontal")->trigger();
        for (int i = 0; i < 3; ++i) {
            const int y = edge(i, viewport.height());
            QCOMPARE(children[i]->geometry(), QRect(0, y, viewport.width(), edge(i + 1, viewport.height()) - y));
        }

        child<QAction>(w, "mnuWindowCascade")->trigger();
        QVERIFY(children[1]->x() > children[0]->x() || children[1]->y() > children[0]->y());

        children[0]->showMinimized();
        children[2]->showMinimized();
        child<QAction>(w, "mnuWindowArrangeIcons")->trigger();
        QCOMPARE(children[0]->geometry().bottom(), viewport.bottom());
        QCOMPARE(children[2]->geometry().bottom(), viewport.bottom());
        QCOMPARE(children[0]->x(), 0);
        QCOMPARE(children[2]->x(), children[0]->width());

        // The Window menu lists the child windows, the active one checked.
        area->setActiveSubWindow(children[1]);
        emit child<QMenu>(w, "mnuWindow")->aboutToShow();
        QStringList listed;
        for (QAction *a : child<QMenu>(w, "mnuWindow")->actions())
            if (a->property("childWindow").toBool())
                listed.append(a->text() + (a->isChecked() ? u" *"_s : QString()));
        QCOMPARE(listed, QStringList({u"&1 child 0"_s, u"&2 child 1 *"_s, u"&3 child 2"_s}));
        emit child<QMenu>(w, "mnuWindow")->aboutToShow();
        QCOMPARE(child<QMenu>(w, "mnuWindow")->actions().size(), 4 + 1 + 3);
    }

    void focusHints()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        child<QComboBox>(w, "cboKeyWord")->setFocus();
        QTRY_COMPARE(child<QLabel>(w, "sbPanel1")->text(), u"検索を行うｷｰﾜｰﾄﾞを入力します。"_s);
        child<QPushButton>(w, "cmdSearch")->setFocus();
        QTRY_COMPARE(child<QLabel>(w, "sbPanel1")->text(), u"ｻｰﾁｴﾝｼﾞﾝへ検索を行います。"_s);
        child<QCheckBox>(w, "chkWorld")->setFocus();
        QTRY_COMPARE(child<QLabel>(w, "sbPanel1")->text(), u"海外のサーチエンジンを検索の対象します。"_s);
        child<QMdiArea>(w, "mdiArea")->setFocus();
        QTRY_COMPARE(child<QLabel>(w, "sbPanel1")->text(), QString());
    }

    void clock_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << QTime(13, 5, 9) << u"13:05:09"_s;
        QTest::newRow("late") << QTime(23, 59, 59) << u"23:59:59"_s;
        QTest::newRow("midnight") << QTime(0, 0, 0) << u"00:00:00"_s;
    }
    void clock()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(ClockText(time), text);
    }

    void clockOverPanelFive()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        static const QRegularExpression format(u"^\\d\\d:\\d\\d:\\d\\d$"_s);
        QTRY_VERIFY(format.match(child<QLabel>(w, "picTime")->text()).hasMatch());
        const QRect panel = child<QLabel>(w, "sbPanel5")->geometry();
        QCOMPARE(child<QLabel>(w, "picTime")->x(), panel.x() + Twips::toPixels(60));
        QCOMPARE(child<QLabel>(w, "picTime")->y(), Twips::toPixels(60));
        QCOMPARE(child<QTimer>(w, "timTimer")->interval(), 250);
        QCOMPARE(child<QLabel>(w, "sbPanel2")->text(), u"CAPS"_s);
        QCOMPARE(child<QLabel>(w, "sbPanel3")->text(), u"NUM"_s);
        QVERIFY(!child<QLabel>(w, "sbPanel2")->isEnabled()); // no X display: shown as off
        QCOMPARE(child<QLabel>(w, "sbPanel4")->text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    }

    void enterSearchesEscapeClears()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        focusKeyWord(w);
        UserInput::type(w, u"  abc "_s);
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 1);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->itemText(0), u"abc"_s);
        UserInput::key(w, Qt::Key_Tab);
        UserInput::key(w, Qt::Key_Tab);
        QVERIFY(child<QCheckBox>(w, "chkJapan")->hasFocus());
        UserInput::key(w, Qt::Key_Escape);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), QString());
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->count(), 1);
    }

    // One Esc empties the keyword box, also while history entries are offered
    // under it or its list is open.
    void escapeClearsWhatIsOpen_data()
    {
        QTest::addColumn<bool>("list"); // the box's own list, not the offer
        QTest::newRow("entries offered") << false;
        QTest::newRow("list open") << true;
    }
    void escapeClearsWhatIsOpen()
    {
        QFETCH(bool, list);
        MainWindowFixture f;
        f.store.values = {{u"Data/KeyWord"_s, u"abcdef,xyz"_s}};
        frmMain *w = f.start();
        focusKeyWord(w);
        UserInput::key(w, Qt::Key_Escape);
        UserInput::type(w, u"ab"_s);
        if (list)
            UserInput::key(w, Qt::Key_Down, Qt::AltModifier);
        QWidget *open = nullptr;
        QTRY_VERIFY((open = QApplication::activePopupWidget()));
        UserInput::key(open, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), QString());
        QVERIFY(child<QComboBox>(w, "cboKeyWord")->hasFocus());
        QCOMPARE(::history(w), QStringList({u"abcdef"_s, u"xyz"_s}));
    }

    void typedTextIsSearched_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("history");
        // History before: abcdef, xyz.
        QTest::newRow("prefix of an entry") << u"ab"_s << QList<int>{} << QStringList{u"ab"_s, u"abcdef"_s, u"xyz"_s};
        QTest::newRow("other case") << u"AB"_s << QList<int>{} << QStringList{u"AB"_s, u"abcdef"_s, u"xyz"_s};
        QTest::newRow("an entry picked from the offer")
            << u"ab"_s << QList<int>{Qt::Key_Down} << QStringList{u"abcdef"_s, u"xyz"_s};
        QTest::newRow("no entry matches") << u"q"_s << QList<int>{} << QStringList{u"q"_s, u"abcdef"_s, u"xyz"_s};
    }
    void typedTextIsSearched()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, history);
        MainWindowFixture f;
        f.store.values = {{u"Data/KeyWord"_s, u"abcdef,xyz"_s}};
        frmMain *w = f.start();
        focusKeyWord(w);
        UserInput::key(w, Qt::Key_Escape);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), QString());
        UserInput::type(w, typed);
        for (int key : keys)
            UserInput::key(w, Qt::Key(key));
        UserInput::key(w, Qt::Key_Return);
        QCOMPARE(::history(w), history);
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), history.first());
        QVERIFY(!QApplication::activePopupWidget());
    }

    void enterOnAFocusedButton_data()
    {
        QTest::addColumn<int>("tabs"); // from the keyword box
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("browserOpened");
        QTest::newRow("search button, Enter") << 4 << int(Qt::Key_Return) << true << false << false;
        QTest::newRow("clear button, Enter") << 5 << int(Qt::Key_Return) << false << true << false;
        QTest::newRow("clear button, Space") << 5 << int(Qt::Key_Space) << false << true << false;
        QTest::newRow("browser button, Enter") << 6 << int(Qt::Key_Enter) << false << false << true;
        QTest::newRow("browser button, Space") << 6 << int(Qt::Key_Space) << false << false << true;
        QTest::newRow("target box, Enter") << 2 << int(Qt::Key_Return) << true << false << false;
    }
    void enterOnAFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(bool, searched);
        QFETCH(bool, cleared);
        QFETCH(bool, browserOpened);
        const CurrentFolder folder(true);
        QVERIFY(QFileInfo::exists(folder.blankPagePath()));
        QDesktopServices::setUrlHandler(u"file"_s, this, "openUrl");
        m_opened.clear();

        MainWindowFixture f;
        frmMain *w = f.start();
        focusKeyWord(w);
        UserInput::type(w, u"word"_s);
        for (int i = 0; i < tabs; ++i)
            UserInput::key(w, Qt::Key_Tab);
        UserInput::key(w, Qt::Key(key));

        QDesktopServices::unsetUrlHandler(u"file"_s);
        QCOMPARE(::history(w), searched ? QStringList{u"word"_s} : QStringList{});
        QCOMPARE(child<QComboBox>(w, "cboKeyWord")->currentText(), cleared ? QString() : u"word"_s);
        QCOMPARE(m_opened.size(), browserOpened ? 1 : 0);
    }

    void windowMenuShowsTitlesAsText()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        QMdiSubWindow *sub = child<QMdiArea>(w, "mdiArea")->addSubWindow(new QWidget);
        sub->setWindowTitle(u"Q&A - R&D"_s);
        sub->show();
        emit child<QMenu>(w, "mnuWindow")->aboutToShow();
        QStringList listed;
        for (QAction *a : child<QMenu>(w, "mnuWindow")->actions())
            if (a->property("childWindow").toBool())
                listed.append(a->text());
        QCOMPARE(listed, QStringList{u"&1 Q&&A - R&&D"_s});
    }

    void alwaysOnTopLeftWhileADialogIsOpen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("options") << u"options"_s;
        QTest::newRow("about") << u"about"_s;
    }
    void alwaysOnTopLeftWhileADialogIsOpen()
    {
        QFETCH(QString, dialog);
        MainWindowFixture f;
        frmMain *w = f.start();
        child<QAction>(w, "mnuViewFore")->trigger();
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        bool topmostWhileOpen = true;
        const auto acted = whenModal<QDialog>([&](QDialog *open) {
            topmostWhileOpen = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                || w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            QTest::keyClick(open, Qt::Key_Escape);
        });
        (dialog == u"options" ? child<QAction>(w, "mnuViewOptions") : child<QAction>(w, "mnuHelpAbout"))->trigger();
        QVERIFY(*acted);
        QVERIFY(!topmostWhileOpen);
        QVERIFY(child<QAction>(w, "mnuViewFore")->isChecked());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->isVisible());
    }

    void startUpShowsTheSplashFirst()
    {
        MainWindowFixture f;
        ShowRecorder recorder;
        recorder.classes = {u"frmSplash"_s, u"frmMain"_s};
        qApp->installEventFilter(&recorder);
        const std::unique_ptr<frmMain> window(Main()); // the caller deletes it
        frmMain *w = window.get();
        qApp->removeEventFilter(&recorder);
        // Ending the test's window must not end the test's event loops.
        QObject::disconnect(w, &frmMain::unloaded, qApp, nullptr);
        QCOMPARE(recorder.events, QStringList({u"frmSplash shown"_s, u"frmSplash hidden"_s, u"frmMain shown"_s}));
        QVERIFY(child<frmSearch>(w, "frmSearch")->isVisible());
        w->close();
    }

    void sessionEndRunsTheUnload()
    {
        MainWindowFixture f;
        f.store.values = {{u"Data/KeyWord"_s, u"old"_s}};
        const std::unique_ptr<frmMain> window(Main()); // the caller deletes it
        frmMain *w = window.get();
        QObject::disconnect(w, &frmMain::unloaded, qApp, nullptr);
        QSignalSpy unloaded(w, &frmMain::unloaded);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        focusKeyWord(w);
        UserInput::key(w, Qt::Key_Escape);
        UserInput::type(w, u"new"_s);
        UserInput::key(w, Qt::Key_Return);

        // What the session manager triggers when the desktop session ends.
        QGuiApplicationPrivate::instance()->commitData();
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(f.store.writes.contains(u"Data/KeyWord=new,old"_s));
        QVERIFY(f.store.values.contains(u"Settings/MainLeft"_s));
        QVERIFY(f.store.values.contains(u"Settings/frmSearchSplitter"_s));
    }

    void standardButtonsAreJapanese()
    {
        InstallQtTranslations();
        installMessageBoxes();
        QStringList buttons;
        const auto acted = whenModal<QMessageBox>([&](QMessageBox *box) {
            const auto all = box->buttons();
            for (QAbstractButton *button : all)
                buttons.append(button->text());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        mdlMain::MsgBox(u"設定した情報で更新を行いますか？"_s, mdlMain::vbYesNo | mdlMain::vbQuestion, u"Quorbis"_s);
        mdlMain::setMessageHandler({});
        QVERIFY(*acted);
        buttons.sort();
        QCOMPARE(buttons, QStringList({u"いいえ(&N)"_s, u"はい(&Y)"_s}));
    }

    void quitWhileMaximisedKeepsGeometry()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/MainLeft"_s, u"150"_s}, {u"Settings/MainWidth"_s, u"9000"_s}};
        frmMain *w = f.start();
        QSignalSpy unloaded(w, &frmMain::unloaded);
        w->showMaximized();
        QTRY_COMPARE(w->WindowState(), 2);
        w->close();
        QStringList keys;
        for (const QString &write : f.store.writes)
            keys.append(write.section(u'=', 0, 0));
        QVERIFY(!keys.contains(u"Settings/MainLeft"_s));
        QCOMPARE(keys, QStringList({u"Settings/frmSearchLeft"_s, u"Settings/frmSearchTop"_s,
                                    u"Settings/frmSearchWidth"_s, u"Settings/frmSearchHeight"_s,
                                    u"Settings/frmSearchSplitter"_s, u"Data/KeyWord"_s}));
        QCOMPARE(f.store.values.value(u"Settings/MainLeft"_s), u"150"_s);
        QCOMPARE(unloaded.count(), 1);
    }

    void quitStoresGeometryAndHistory()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/MainLeft"_s, u"150"_s}, {u"Settings/MainTop"_s, u"300"_s},
                          {u"Settings/MainWidth"_s, u"9000"_s}, {u"Settings/MainHeight"_s, u"6000"_s}};
        frmMain *w = f.start();
        for (const QString &keyword : {u"first"_s, u"second"_s, u"a,b"_s})
            searchFor(w, keyword);
        w->close();
        const QStringList expected{u"Settings/MainLeft=150"_s, u"Settings/MainTop=300"_s,
                                   u"Settings/MainWidth=9000"_s, u"Settings/MainHeight=6000"_s,
                                   u"Data/KeyWord=a%2Cb,second,first"_s};
        QCOMPARE(f.store.writes.mid(5), expected);
    }

    void quitWithoutSKeyWordClearsHistory()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/SKeyWord"_s, u"0"_s}};
        frmMain *w = f.start();
        searchFor(w, u"kept only in memory"_s);
        QCOMPARE(::history(w), QStringList{u"kept only in memory"_s});
        w->close();
        QCOMPARE(f.store.writes.last(), u"Data/KeyWord="_s);
    }

    void offScreenPositionMovesOn()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/MainLeft"_s, u"-900000"_s}, {u"Settings/MainTop"_s, u"900000"_s},
                          {u"Settings/frmSearchLeft"_s, u"5000000"_s}};
        frmMain *w = f.load();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(screen.intersects(QRect(w->pos(), w->size())));
        QVERIFY(screen.intersects(child<frmSearch>(w, "frmSearch")->geometry()));
    }
};

QTEST_MAIN(tst_frmMain)
#include "tst_frmmain.moc"

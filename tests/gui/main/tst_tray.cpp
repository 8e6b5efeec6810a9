#include "../../common/MainWindowFixture.h"
#include "gui/about/frmAbout.h"
#include "gui/enginelist/frmSearch.h"
#include "gui/main/TrayIcon.h"
#include "gui/options/frmOptions.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace {
TrayIcon *tray(frmMain *w)
{
    return child<TrayIcon>(w, "trayIcon");
}

// As the program is when hidden in the tray.
void intoTray(frmMain *w)
{
    w->showMinimized();
    w->hide();
    tray(w)->TrayIcon_Add();
}

// A click on the icon as the tray host reports it.
void click(frmMain *w, QSystemTrayIcon::ActivationReason reason)
{
    emit child<QSystemTrayIcon>(w, "nidTray")->activated(reason);
}

// The visible top-level dialogs of a kind: the tray opens them without owner.
template<typename Dialog>
QList<Dialog *> openDialogs()
{
    QList<Dialog *> open;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<Dialog *>(window); dialog && dialog->isVisible())
            open.append(dialog);
    }
    return open;
}
} // namespace

class tst_Tray : public QObject
{
    Q_OBJECT

private slots:
    void noTrayMeansOrdinaryMinimise()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable()); // offscreen has none
        w->showMinimized();
        QTRY_COMPARE(w->WindowState(), 1);
        QVERIFY(!tray(w)->isShown());
        QVERIFY(!w->isHidden());
    }

    void restore_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("normal") << 0;
        QTest::newRow("maximised") << 2;
    }
    void restore()
    {
        QFETCH(int, before);
        MainWindowFixture f;
        f.store.values = {{u"Settings/WindowStyle"_s, u"1"_s}};
        auto *w = f.start();
        auto *sub = child<QMdiArea>(w, "mdiArea")->addSubWindow(new QWidget);
        sub->setGeometry(3, 3, 40, 40);
        sub->show();
        if (before == 2) {
            w->showMaximized();
            QTRY_COMPARE(w->WindowState(), 2);
        }
        intoTray(w);
        QTRY_COMPARE(w->WindowState(), 1);
        QVERIFY(tray(w)->isShown());

        click(w, QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        QTRY_COMPARE(w->WindowState(), before);
        QVERIFY(!tray(w)->isShown());
        QVERIFY(!child<QAction>(w, "mnuViewFore")->isChecked());
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(child<frmSearch>(w, "frmSearch")->isVisible());
        // Arranged by WindowStyle 1: stacked, full width.
        QCOMPARE(sub->width(), child<QMdiArea>(w, "mdiArea")->viewport()->width());
    }

    void alwaysOnTopStaysOnTop()
    {
        MainWindowFixture f;
        auto *w = f.start();
        child<QAction>(w, "mnuViewFore")->trigger();
        intoTray(w);
        click(w, QSystemTrayIcon::Trigger);
        QVERIFY(child<QAction>(w, "mnuViewFore")->isChecked());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void ignoredWhileATrayDialogIsOpen()
    {
        MainWindowFixture f;
        auto *w = f.start();
        intoTray(w);
        mdlMain::Settings.blnTrayDialogOpen = true;
        click(w, QSystemTrayIcon::Trigger);
        click(w, QSystemTrayIcon::Context);
        QVERIFY(w->isHidden());
        QVERIFY(!child<QMenu>(w, "mnuTray")->isVisible());
        mdlMain::Settings.blnTrayDialogOpen = false;
        click(w, QSystemTrayIcon::Unknown);
        QVERIFY(w->isHidden());
        click(w, QSystemTrayIcon::Context);
        QTRY_VERIFY(child<QMenu>(w, "mnuTray")->isVisible());
        child<QMenu>(w, "mnuTray")->close();
    }

    void menuDoesNothingUnlessMinimised()
    {
        MainWindowFixture f;
        auto *w = f.start();
        child<QAction>(w, "mnuTrayOptions")->trigger();
        child<QAction>(w, "mnuTrayAbout")->trigger();
        QSignalSpy unloaded(w, &frmMain::unloaded);
        child<QAction>(w, "mnuTrayExit")->trigger();
        QVERIFY(openDialogs<frmOptions>().isEmpty());
        QVERIFY(openDialogs<frmAbout>().isEmpty());
        QVERIFY(!mdlMain::Settings.blnTrayDialogOpen);
        QCOMPARE(unloaded.count(), 0);
        QVERIFY(w->isVisible());
    }

    void menuOpensDialogsFromTheTray()
    {
        MainWindowFixture f;
        auto *w = f.start();
        intoTray(w);
        child<QAction>(w, "mnuTrayOptions")->trigger();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        QCOMPARE(openDialogs<frmOptions>().size(), 1);
        QCOMPARE(openDialogs<frmOptions>().first()->parentWidget(), nullptr);
        QTest::keyClick(openDialogs<frmOptions>().first(), Qt::Key_Escape);
        QTRY_VERIFY(openDialogs<frmOptions>().isEmpty());
        QTRY_VERIFY(!mdlMain::Settings.blnTrayDialogOpen);
        child<QAction>(w, "mnuTrayAbout")->trigger();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        QCOMPARE(openDialogs<frmAbout>().size(), 1);
        QVERIFY(w->isHidden());
        openDialogs<frmAbout>().first()->close();
        QTRY_VERIFY(!mdlMain::Settings.blnTrayDialogOpen);

        // Both at once: the tray acts as with a dialog up until the last one goes.
        child<QAction>(w, "mnuTrayOptions")->trigger();
        child<QAction>(w, "mnuTrayAbout")->trigger();
        QPointer<frmAbout> about = openDialogs<frmAbout>().first();
        about->close();
        QTRY_VERIFY(about.isNull());
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        QTest::keyClick(openDialogs<frmOptions>().first(), Qt::Key_Escape);
        QTRY_VERIFY(!mdlMain::Settings.blnTrayDialogOpen);
    }

    void exitFromTheTray()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/WindowStyle"_s, u"2"_s}};
        auto *w = f.start();
        auto *sub = child<QMdiArea>(w, "mdiArea")->addSubWindow(new QWidget);
        sub->setGeometry(3, 3, 40, 40);
        sub->show();
        intoTray(w);
        QVERIFY(tray(w)->isShown());
        QSignalSpy unloaded(w, &frmMain::unloaded);
        child<QAction>(w, "mnuTrayExit")->trigger();
        QCOMPARE(sub->geometry(), child<QMdiArea>(w, "mdiArea")->viewport()->rect()); // arranged side by side first
        QVERIFY(!tray(w)->isShown());
        QCOMPARE(unloaded.count(), 1);
        // Hidden in the tray: the geometry keys are not written.
        for (const QString &write : f.store.writes)
            QVERIFY(!write.startsWith(u"Settings/Main"_s));
        QCOMPARE(f.store.writes.last().section(u'=', 0, 0), u"Data/KeyWord"_s);
    }

    // The icon's own clicks as the tray host reports them: a click restores,
    // a right click opens the menu, nothing else does anything.
    void iconClicks_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("menu");
        QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << true << false;
        QTest::newRow("right click") << int(QSystemTrayIcon::Context) << false << true;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false << false;
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false << false;
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << false << false;
    }
    void iconClicks()
    {
        QFETCH(int, reason);
        QFETCH(bool, restored);
        QFETCH(bool, menu);
        MainWindowFixture f;
        auto *w = f.start();
        intoTray(w);
        QTRY_COMPARE(w->WindowState(), 1);
        click(w, QSystemTrayIcon::ActivationReason(reason));
        if (menu)
            QTRY_VERIFY(child<QMenu>(w, "mnuTray")->isVisible());
        else
            QVERIFY(!child<QMenu>(w, "mnuTray")->isVisible());
        QCOMPARE(w->isVisible(), restored);
        QCOMPARE(tray(w)->isShown(), !restored);
        child<QMenu>(w, "mnuTray")->close();
    }

    void iconTip()
    {
        MainWindowFixture f;
        auto *w = f.start();
        intoTray(w);
        auto *icon = w->findChild<QSystemTrayIcon *>(u"nidTray"_s);
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), u"Quorbis"_s);
        QVERIFY(!icon->icon().isNull());
        tray(w)->TrayIcon_Delete();
        tray(w)->TrayIcon_Delete(); // deleting an icon that is not shown is harmless
        QVERIFY(!tray(w)->isShown());
    }
};

QTEST_MAIN(tst_Tray)
#include "tst_tray.moc"

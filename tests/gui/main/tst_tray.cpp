#include "../../common/MainWindowFixture.h"
#include "gui/common/Twips.h"
#include "core/system/TrayCallback.h"
#include "gui/enginelist/frmSearch.h"
#include "ui_frmMain.h"

#include <QMdiSubWindow>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace {
// Records the dialogs the tray menu opens instead of showing them.
class TrayWindow : public frmMain
{
public:
    QStringList dialogs;
    void showOptionsDialog(bool fromTray) override { dialogs.append(fromTray ? u"options tray"_s : u"options"_s); }
    void showAboutBox(bool fromTray) override { dialogs.append(fromTray ? u"about tray"_s : u"about"_s); }
};

double code(int message)
{
    return TrayCallbackX(message, Twips::perPixel());
}

// As the program is when hidden in the tray.
void intoTray(frmMain *w)
{
    w->showMinimized();
    w->hide();
    w->TrayIcon_Add();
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
        QVERIFY(!w->trayIconShown());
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
        auto *w = f.start<TrayWindow>();
        auto *child = w->ui->mdiArea->addSubWindow(new QWidget);
        child->setGeometry(3, 3, 40, 40);
        child->show();
        if (before == 2) {
            w->showMaximized();
            QTRY_COMPARE(w->lngWindowState, 2);
        }
        intoTray(w);
        QTRY_COMPARE(w->WindowState(), 1);
        QCOMPARE(w->lngWindowState, before);
        QVERIFY(w->trayIconShown());

        w->MDIForm_MouseMove(0, 0, code(513), 0);
        QVERIFY(w->isVisible());
        QTRY_COMPARE(w->WindowState(), before);
        QVERIFY(!w->trayIconShown());
        QVERIFY(!w->ui->mnuViewFore->isChecked());
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(w->searchWindow()->isVisible());
        // Arranged by WindowStyle 1: stacked, full width.
        QCOMPARE(child->width(), w->ui->mdiArea->viewport()->width());
    }

    void alwaysOnTopStaysOnTop()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        w->mnuViewFore_Click();
        intoTray(w);
        w->MDIForm_MouseMove(0, 0, code(513), 0);
        QVERIFY(w->ui->mnuViewFore->isChecked());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void ignoredWhileATrayDialogIsOpen()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        intoTray(w);
        mdlMain::Settings.blnTrayDialogOpen = true;
        w->MDIForm_MouseMove(0, 0, code(513), 0);
        w->MDIForm_MouseMove(0, 0, code(516), 0);
        QVERIFY(w->isHidden());
        QVERIFY(!w->ui->mnuTray->isVisible());
        mdlMain::Settings.blnTrayDialogOpen = false;
        w->MDIForm_MouseMove(0, 0, code(512), 0);
        QVERIFY(w->isHidden());
        w->MDIForm_MouseMove(0, 0, code(516), 0);
        QTRY_VERIFY(w->ui->mnuTray->isVisible());
        w->ui->mnuTray->close();
    }

    void menuDoesNothingUnlessMinimised()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        w->mnuTrayOptions_Click();
        w->mnuTrayAbout_Click();
        w->mnuTrayExit_Click();
        QVERIFY(w->dialogs.isEmpty());
        QVERIFY(!mdlMain::Settings.blnTrayDialogOpen);
        QVERIFY(!mdlMain::Settings.MainWindow.isNull());
        QVERIFY(w->isVisible());
    }

    void menuOpensDialogsFromTheTray()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        intoTray(w);
        w->mnuTrayOptions_Click();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        mdlMain::Settings.blnTrayDialogOpen = false;
        w->mnuTrayAbout_Click();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        QCOMPARE(w->dialogs, QStringList({u"options tray"_s, u"about tray"_s}));
        QVERIFY(w->isHidden());
    }

    void exitFromTheTray()
    {
        MainWindowFixture f;
        f.store.values = {{u"Settings/WindowStyle"_s, u"2"_s}};
        auto *w = f.start<TrayWindow>();
        auto *child = w->ui->mdiArea->addSubWindow(new QWidget);
        child->setGeometry(3, 3, 40, 40);
        child->show();
        intoTray(w);
        QVERIFY(w->trayIconShown());
        w->mnuTrayExit_Click();
        QCOMPARE(child->geometry(), w->ui->mdiArea->viewport()->rect()); // arranged side by side first
        QVERIFY(!w->trayIconShown());
        QVERIFY(mdlMain::Settings.MainWindow.isNull());
        // Hidden in the tray: the geometry keys are not written.
        for (const QString &write : f.store.writes)
            QVERIFY(!write.startsWith(u"Settings/Main"_s));
        QCOMPARE(f.store.writes.last().section(u'=', 0, 0), u"Data/KeyWord"_s);
    }

    // The icon's own clicks, through the code that turns them into callback codes
    // (the suite runs this test at a resolution where twips per pixel is not whole).
    void iconClicks()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        intoTray(w);
        QTRY_COMPARE(w->WindowState(), 1);
        auto *icon = w->findChild<QSystemTrayIcon *>(u"nidTray"_s);
        QVERIFY(icon);
        emit icon->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(w->ui->mnuTray->isVisible());
        QVERIFY(w->isHidden());
        w->ui->mnuTray->close();
        emit icon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        QVERIFY(!w->trayIconShown());
        QVERIFY(!w->ui->mnuTray->isVisible());
    }

    void iconTip()
    {
        MainWindowFixture f;
        auto *w = f.start<TrayWindow>();
        intoTray(w);
        auto *icon = w->findChild<QSystemTrayIcon *>(u"nidTray"_s);
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), u"Quorbis"_s);
        QVERIFY(!icon->icon().isNull());
        w->TrayIcon_Delete();
        w->TrayIcon_Delete(); // deleting an icon that is not shown is harmless
        QVERIFY(!w->trayIconShown());
    }
};

QTEST_MAIN(tst_Tray)
#include "tst_tray.moc"

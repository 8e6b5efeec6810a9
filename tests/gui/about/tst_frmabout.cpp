#include "../../common/MainWindowFixture.h"
#include "../../common/ModalDriver.h"
#include "MakerInfo.h"
#include "core/system/SystemSettings.h"
#include "gui/about/VersionText.h"
#include "gui/about/frmAbout.h"
#include "gui/common/Twips.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString unavailable = u"現時点ではｼｽﾃﾑ情報を使用できません"_s;
const QString msinfoSection = u"[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"_s;
const QString locationSection = u"[SOFTWARE\\Microsoft\\Shared Tools Location]\n"_s;

// QDialog leaves room for a window frame it cannot see: 10 pixels across, 40 down.
bool centredOn(const QRect &window, const QRect &area)
{
    const QPoint offset = window.center() - area.center();
    return qAbs(offset.x()) <= 11 && qAbs(offset.y()) <= 41;
}

// Takes the URLs the about box asks to open, and opens nothing.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

frmAbout *openBox(QWidget *owner = nullptr)
{
    auto *box = new frmAbout(owner);
    box->Form_Load();
    box->show();
    box->activateWindow();
    if (!QTest::qWaitFor([box] { return box->isActiveWindow(); }))
        qWarning("about box not active");
    return box;
}

frmAbout *openAboutBox()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<frmAbout *>(window);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}


QColor foreColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

class tst_frmAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_installedSettings = SystemSettings::fileName();
        for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s})
            QDesktopServices::setUrlHandler(scheme, &m_urls, "open");
    }
    void cleanupTestCase()
    {
        for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s})
            QDesktopServices::unsetUrlHandler(scheme);
        SystemSettings::setFileName(m_installedSettings);
    }
    void init()
    {
        m_urls.urls.clear();
        m_messages.clear();
        m_started.clear();
        m_startResult = true;
        mdlMain::Settings.reset();
        mdlMain::setMessageHandler([this](const QString &prompt, int style, const QString &title) {
            m_messages.append({prompt, style, title});
            return int(mdlMain::vbOK);
        });
        setProgramStarter([this](const QString &program) {
            m_started.append(program);
            return m_startResult;
        });
    }
    void cleanup()
    {
        setProgramStarter({});
        mdlMain::setMessageHandler({});
        // Every window a test opened went with it.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.0.0") << 1 << 0 << 0 << u"Version 1.0.0"_s;
        QTest::newRow("minor 10") << 1 << 10 << 3 << u"Version 1.10.3"_s;
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(VersionText(major, minor, revision), text);
    }

    void view()
    {
        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QCOMPARE(box->windowTitle(), u"Quorbis のﾊﾞｰｼﾞｮﾝ情報"_s);
        QCOMPARE(box->size(), QSize(Twips::toPixels(5640), Twips::toPixels(3570)));
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(centredOn(box->geometry(), box->screen()->availableGeometry()));

        QCOMPARE(child<QLabel>(box, "lblNew")->text(), u"最新版："_s);
        QCOMPARE(child<QLabel>(box, "lblEmail")->text(), u"E-mail ："_s);
        QCOMPARE(child<QPushButton>(box, "cmdOK")->text(), u"OK"_s);
        QCOMPARE(child<QPushButton>(box, "cmdSysInfo")->text(), u"ｼｽﾃﾑ情報(&S)..."_s);
        QVERIFY(child<QPushButton>(box, "cmdOK")->isDefault());
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(box, "cmdOK"));
        QVERIFY(!child<QLabel>(box, "picLogo")->pixmap().isNull());
        QCOMPARE(child<QLabel>(box, "lblUrl")->toolTip(), u"最新版はこちらで入手してください。"_s);
        QCOMPARE(child<QLabel>(box, "lblAddress")->toolTip(), u"ご意見ご感想はこちらまで！"_s);
        for (QLabel *link : {child<QLabel>(box, "lblUrl"), child<QLabel>(box, "lblAddress")}) {
            QCOMPARE(foreColor(link), QColor(0, 0, 255));
            QVERIFY(link->font().bold());
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }

        // Captions fit their controls.
        const QList<QWidget *> captions{child<QLabel>(box, "lblTitle"), child<QLabel>(box, "lblVersion"), child<QLabel>(box, "lblCompany"),
                                        child<QLabel>(box, "lblNew"),   child<QLabel>(box, "lblUrl"),     child<QLabel>(box, "lblEmail"),
                                        child<QLabel>(box, "lblAddress"), child<QPushButton>(box, "cmdOK"),    child<QPushButton>(box, "cmdSysInfo")};
        for (QWidget *caption : captions) {
            QVERIFY2(caption->sizeHint().width() <= caption->width(), qPrintable(caption->objectName()));
            QVERIFY2(caption->sizeHint().height() <= caption->height(), qPrintable(caption->objectName()));
            QVERIFY2(box->rect().contains(caption->geometry()), qPrintable(caption->objectName()));
        }
        QLabel *disclaimer = child<QLabel>(box, "lblDisclaimer");
        QVERIFY(disclaimer->heightForWidth(disclaimer->width()) <= disclaimer->height());

        // The rule across the box: two white rows, one grey row right below.
        QCOMPARE(box->Line1.size(), 2);
        const QImage image = box->grab().toImage();
        const QRect white = box->Line1[0]->geometry();
        QCOMPARE(white.height(), 2);
        QVERIFY(white.width() > box->width() * 9 / 10);
        const int x = white.center().x();
        QCOMPARE(image.pixelColor(x, white.top()), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(x, white.bottom()), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(x, white.bottom() + 1), QColor(128, 128, 128));
        QVERIFY(image.pixelColor(x, white.bottom() + 2) != QColor(128, 128, 128));
    }

    void formLoad()
    {
        frmAbout box(nullptr);
        box.Form_Load();
        QCOMPARE(child<QLabel>(&box, "lblTitle")->text(), u"Quorbis"_s);
        QCOMPARE(child<QLabel>(&box, "lblVersion")->text(),
                 VersionText(QUORBIS_VERSION_MAJOR, QUORBIS_VERSION_MINOR, QUORBIS_VERSION_PATCH));
        QCOMPARE(child<QLabel>(&box, "lblCompany")->text(), QStringLiteral(QUORBIS_MAKER_COPYRIGHT));
        QCOMPARE(child<QLabel>(&box, "lblAddress")->text(), QStringLiteral(QUORBIS_MAKER_MAIL));
        QCOMPARE(child<QLabel>(&box, "lblUrl")->text(), QStringLiteral(QUORBIS_MAKER_SITE));
        // Two sentences with nothing between them.
        QCOMPARE(child<QLabel>(&box, "lblDisclaimer")->text(),
                 u"この製品は著作権法によって保護されています。この製品の全部または一部を無断で複製したり、"
                 u"複製したものを頒布したりすると、著作権の侵害となります。"_s);
        QCOMPARE(box.windowTitle(), u"Quorbis のﾊﾞｰｼﾞｮﾝ情報"_s);
    }

    // The handler of the tests opens nothing, as a missing mail program would.
    void links_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web page") << u"lblUrl"_s << u"lblAddress"_s << QUrl(QStringLiteral(QUORBIS_PRODUCT_PAGE));
        QTest::newRow("mail") << u"lblAddress"_s << u"lblUrl"_s
                              << QUrl(u"mailto:"_s + QStringLiteral(QUORBIS_MAKER_MAIL));
    }
    void links()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, other);
        QFETCH(QUrl, url);
        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        auto *link = box->findChild<QLabel *>(clicked);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(foreColor(link), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(foreColor(box->findChild<QLabel *>(other)), QColor(0, 0, 255));
        QCOMPARE(m_urls.urls, QList<QUrl>{url});
        QVERIFY(m_messages.isEmpty());
        QVERIFY(box->isVisible());

        // Another click asks again; the colour stays.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_urls.urls, QList<QUrl>({url, url}));
        QCOMPARE(foreColor(link), QColor(0xFF, 0x00, 0xFF));
        // Only a left click is a click.
        QTest::mouseClick(link, Qt::RightButton);
        QCOMPARE(m_urls.urls.size(), 2);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << u"enter"_s;
        QTest::newRow("Esc") << u"escape"_s;
        QTest::newRow("OK button") << u"button"_s;
        QTest::newRow("close box") << u"close"_s;
    }
    void closing()
    {
        QFETCH(QString, how);
        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : box.data();
        if (how == u"enter"_s)
            QTest::keyClick(focus, Qt::Key_Return);
        else if (how == u"escape"_s)
            QTest::keyClick(focus, Qt::Key_Escape);
        else if (how == u"button"_s)
            QTest::mouseClick(child<QPushButton>(box, "cmdOK"), Qt::LeftButton);
        else
            box->close();
        QVERIFY(!box->isVisible());
        QVERIFY(m_started.isEmpty());
        QVERIFY(m_urls.urls.isEmpty());
    }

    // `settings` is the system settings file; %1 stands for a folder that
    // holds "tool/MSINFO32.EXE", an empty folder "empty" and a folder
    // "folder/MSINFO32.EXE".
    void sysInfo_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("startResult");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<bool>("message");

        QTest::newRow("path, no such file") << msinfoSection + u"PATH=sz:/nonexistent/sysinfo tool\n"_s << true
                                            << QStringList{u"/nonexistent/sysinfo tool"_s} << false;
        QTest::newRow("path before folder")
            << msinfoSection + u"PATH=sz:/nonexistent/first\n"_s + locationSection + u"MSINFO=sz:%1/tool\n"_s << true
            << QStringList{u"/nonexistent/first"_s} << false;
        QTest::newRow("folder holding the program") << locationSection + u"MSINFO=sz:%1/tool\n"_s << true
                                                    << QStringList{u"%1/tool/MSINFO32.EXE"_s} << false;
        QTest::newRow("folder without the program")
            << locationSection + u"MSINFO=sz:%1/empty\n"_s << true << QStringList{} << true;
        QTest::newRow("program name is a folder")
            << locationSection + u"MSINFO=sz:%1/folder\n"_s << true << QStringList{} << true;
        QTest::newRow("missing folder") << locationSection + u"MSINFO=sz:%1/gone\n"_s << true << QStringList{} << true;
        QTest::newRow("neither value") << msinfoSection + locationSection << true << QStringList{} << true;
        QTest::newRow("start fails") << msinfoSection + u"PATH=sz:/nonexistent/sysinfo\n"_s << false
                                     << QStringList{u"/nonexistent/sysinfo"_s} << true;
        QTest::newRow("start from the folder fails") << locationSection + u"MSINFO=sz:%1/tool\n"_s << false
                                                     << QStringList{u"%1/tool/MSINFO32.EXE"_s} << true;
    }
    void sysInfo()
    {
        QFETCH(QString, settings);
        QFETCH(bool, startResult);
        QFETCH(QStringList, started);
        QFETCH(bool, message);
        const QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir(root).mkpath(u"tool"_s));
        QVERIFY(QDir(root).mkpath(u"empty"_s));
        QVERIFY(QDir(root).mkpath(u"folder/MSINFO32.EXE"_s));
        QFile program(root + u"/tool/MSINFO32.EXE"_s);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        QFile file(root + u"/system-settings.ini"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings.replace(u"%1"_s, root).toUtf8());
        file.close();
        SystemSettings::setFileName(file.fileName());
        m_startResult = startResult;

        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QTest::mouseClick(child<QPushButton>(box, "cmdSysInfo"), Qt::LeftButton);
        for (QString &program : started)
            program.replace(u"%1"_s, root);
        QCOMPARE(m_started, started);
        if (message) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages[0].prompt, unavailable);
            QCOMPARE(m_messages[0].style, 0);
            QCOMPARE(m_messages[0].title, u"Quorbis"_s);
        } else {
            QVERIFY(m_messages.isEmpty());
        }
        QVERIFY(box->isVisible());
    }

    void sysInfoWithoutSettingsFile()
    {
        const QTemporaryDir dir;
        SystemSettings::setFileName(dir.filePath(u"none.ini"_s));
        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QTest::mouseClick(child<QPushButton>(box, "cmdSysInfo"), Qt::LeftButton);
        QVERIFY(m_started.isEmpty());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].prompt, unavailable);
    }

    // The real starter, on a program that does not exist: nothing starts.
    void sysInfoRealStartFails()
    {
        setProgramStarter({});
        const QTemporaryDir dir;
        QFile file(dir.filePath(u"system-settings.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((msinfoSection + u"PATH=sz:"_s + dir.filePath(u"no-such-program"_s) + u'\n').toUtf8());
        file.close();
        SystemSettings::setFileName(file.fileName());
        QPointer<frmAbout> box = openBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QTest::mouseClick(child<QPushButton>(box, "cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].prompt, unavailable);
        QVERIFY(box->isVisible());
    }

    // From the Help menu: modal, owned and centred by the main window.
    void helpMenu()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        // Away from the middle of the screen, so that centring on it shows.
        w->setGeometry(0, 0, 500, 400);
        QVERIFY(!centredOn(w->geometry(), w->screen()->availableGeometry()));
        bool ownedModal = false;
        bool centred = false;
        const auto acted = whenModal<frmAbout>([w, &ownedModal, &centred](frmAbout *box) {
            ownedModal = box->parentWidget() == w && box->isModal();
            centred = centredOn(box->geometry(), w->geometry());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        child<QAction>(w, "mnuHelpAbout")->trigger();
        QVERIFY(*acted);
        QVERIFY(ownedModal);
        QVERIFY(centred);
        QVERIFY(!openAboutBox());
    }

    // From the tray: modeless, without owner, one at a time.
    void tray()
    {
        MainWindowFixture f;
        frmMain *w = f.start();
        // Hidden in the tray, as the tray menu finds it.
        w->showMinimized();
        QTRY_COMPARE(w->WindowState(), 1);
        w->hide();
        child<QAction>(w, "mnuTrayAbout")->trigger();
        QPointer<frmAbout> box = openAboutBox();
        const auto closeBox = qScopeGuard([&box] { delete box; });
        QVERIFY(box);
        QVERIFY(!box->parentWidget());
        QVERIFY(!box->isModal());
        QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(child<QLabel>(box, "lblTitle")->text(), u"Quorbis"_s);
        QVERIFY(centredOn(box->geometry(), box->screen()->availableGeometry()));

        child<QAction>(w, "mnuTrayAbout")->trigger();
        int boxes = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            boxes += qobject_cast<frmAbout *>(window) ? 1 : 0;
        QCOMPARE(boxes, 1);
        QCOMPARE(openAboutBox(), box.data());
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);

        child<QPushButton>(box, "cmdOK")->click();
        QTRY_VERIFY(box.isNull());
        QTRY_VERIFY(!mdlMain::Settings.blnTrayDialogOpen);

        // The next request loads a new box.
        child<QAction>(w, "mnuTrayAbout")->trigger();
        QVERIFY(mdlMain::Settings.blnTrayDialogOpen);
        box = openAboutBox();
        QVERIFY(box);
    }

private:
    UrlRecorder m_urls;
    QList<Message> m_messages;
    QStringList m_started;
    bool m_startResult = true;
    QString m_installedSettings;
};

QTEST_MAIN(tst_frmAbout)
#include "tst_frmabout.moc"

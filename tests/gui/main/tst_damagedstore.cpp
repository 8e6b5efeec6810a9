#include "../../common/MainWindowFixture.h"
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "core/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Start-up and shutdown over a real settings file in a bad state.
class tst_DamagedStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QStringList m_messages;

    QString folder() const { return m_config.path() + u"/Quorbis"_s; }
    QString file() const { return folder() + u"/Quorbis.ini"_s; }

    std::unique_ptr<frmMain> start()
    {
        auto window = std::make_unique<frmMain>(mdlMain::Settings);
        window->Load();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
        return window;
    }
    static QStringList history(frmMain *w)
    {
        QStringList items;
        for (int i = 0; i < child<QComboBox>(w, "cboKeyWord")->count(); ++i)
            items.append(child<QComboBox>(w, "cboKeyWord")->itemText(i));
        return items;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        mdlMain::setMessageHandler([this](const QString &prompt, int, const QString &) {
            m_messages.append(prompt);
            return int(mdlMain::vbOK);
        });
    }
    void init()
    {
        QDir(folder()).removeRecursively();
        QFile::remove(folder());
        QDir().mkpath(folder());
        m_messages.clear();
        mdlMain::Settings.reset();
    }

    void badFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("truncated") << QByteArray("[Settings]\nKeybar=0\nMainWid") << QStringList();
        QTest::newRow("truncated history") << QByteArray("[Data]\nKeyWord=abc,de") << QStringList{u"abc"_s, u"de"_s};
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01\x02]=\x80\x81\n\x00", 13) << QStringList();
        QTest::newRow("garbage around the history")
            << QByteArray("\xff\xfe\n[Data]\nKeyWord=\"keep, me\",too\n[Settings\nMainLeft=@Variant(\x01\x02)\n"
                          "Condition=9\nSEngineJ=\xe3\x81\x82\n")
            << QStringList{u"keep"_s, u" me"_s, u"too"_s};
        QTest::newRow("numbers out of range")
            << QByteArray("[Settings]\nMainLeft=99999999999999\nMainWidth=-5\nfrmSearchHeight=1e300\n"
                          "frmSearchSplitter=nan\nBrowserWidth=x\n[Data]\nKeyWord=a\n")
            << QStringList{u"a"_s};
    }
    void badFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, loaded);
        QFile ini(file());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(contents);
        ini.close();

        auto window = start();
        QCOMPARE(history(window.get()), loaded);
        // A file that turned the key bar off: the person turns it on to type.
        if (!child<QWidget>(window.get(), "picKey")->isVisible())
            child<QAction>(window.get(), "mnuViewKeybar")->trigger();
        searchFor(window.get(), u"new"_s);
        window->close();
        QVERIFY(m_messages.isEmpty());

        // The history survived the shutdown, the file reads back cleanly.
        QSettings stored(file(), QSettings::IniFormat);
        QCOMPARE(stored.status(), QSettings::NoError);
        QCOMPARE(SplitKeyWordHistory(stored.value(u"Data/KeyWord"_s).toString()), QStringList{u"new"_s} + loaded);
    }

    void hugeFile()
    {
        QByteArray contents = "[Settings]\n";
        for (int i = 0; i < 20000; ++i)
            contents += "Unknown" + QByteArray::number(i) + "=" + QByteArray(100, 'x') + "\n";
        contents += "[Data]\nKeyWord=";
        QStringList entries;
        for (int i = 0; i < 5000; ++i)
            entries.append(u"keyword %1"_s.arg(i));
        contents += JoinKeyWordHistory(entries).toUtf8() + "\n";
        QFile ini(file());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(contents);
        ini.close();

        auto window = start();
        QCOMPARE(child<QComboBox>(window.get(), "cboKeyWord")->count(), 5000);
        window->close();
        QSettings stored(file(), QSettings::IniFormat);
        QCOMPARE(SplitKeyWordHistory(stored.value(u"Data/KeyWord"_s).toString()).size(), 5000);
        QVERIFY(stored.contains(u"Settings/Unknown19999"_s)); // other keys are left alone
    }

    void unwritableFileIsReported()
    {
        // A folder where the file should be: not even root can write it.
        QVERIFY(QDir().mkpath(file()));
        auto window = start();
        searchFor(window.get(), u"kept"_s);
        window->close();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(u"ﾓｼﾞｭｰﾙ : frmMain\r\nﾊﾝﾄﾞﾗ  : MDIForm_Unload\r\nｴﾗｰ No : 75 "_s));
    }

    void readOnlyFileIsReported()
    {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root; the folder case covers it");
        QFile ini(file());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Data]\nKeyWord=old\n");
        ini.close();
        QFile::setPermissions(file(), QFile::ReadOwner);
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
        auto window = start();
        QCOMPARE(history(window.get()), QStringList{u"old"_s});
        window->close();
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(u"MDIForm_Unload"_s));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("section header never closed") << QByteArray("[Data\nKeyWord=abc\n");
        // QSettings parses a section only when it is first read.
        QTest::newRow("line without = in the history section")
            << QByteArray("[Settings]\nKeybar=1\n[Data]\nKeyWord=abc\nnot a key\n");
        QTest::newRow("line without = in a section nobody reads")
            << QByteArray("[Settings]\nKeybar=1\n[Notes]\nwritten by hand\n[Data]\nKeyWord=abc\n");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, contents);
        QFile ini(file());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(contents);
        ini.close();
        auto window = start();
        window->close();
        QVERIFY(m_messages.isEmpty());
        const QStringList aside = QDir(folder()).entryList({u"Quorbis.ini.damaged-*"_s});
        QCOMPARE(aside.size(), 1);
        QFile copy(folder() + u'/' + aside.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), contents);
    }

    void failedCopyIsReportedAndNothingWritten()
    {
        const QByteArray contents("[Settings]\nKeybar=1\n[Data]\nKeyWord=abc\nnot a key\n");
        QFile ini(file());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(contents);
        ini.close();
        auto window = start();
        // No file may grow beyond a few bytes: the copy fails, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
        window->close();
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, SIG_DFL);

        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(u"控え"_s), qPrintable(m_messages[0]));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), contents);
    }
};

QTEST_MAIN(tst_DamagedStore)
#include "tst_damagedstore.moc"

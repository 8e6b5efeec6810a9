#include "QuorbisProcess.h"
#include "XDoTool.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

class tst_E2eStartup : public QObject
{
    Q_OBJECT

private slots:
    void startAndQuit()
    {
        QuorbisProcess quorbis;
        quorbis.writeSettings("[Settings]\nMainLeft=300\nMainTop=450\nMainWidth=9000\nMainHeight=7500\n");
        quorbis.start();
        QVERIFY(quorbis.process.waitForStarted());

        QStringList main;
        QTRY_VERIFY_WITH_TIMEOUT(!(main = XDoTool::windows(u"^Quorbis$"_s)).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!XDoTool::windows(u"^ｻｰﾁｴﾝｼﾞﾝ$"_s).isEmpty(), 10000);
        QCOMPARE(XDoTool::geometry(main.first()).size(), QSize(600, 500));
        QVERIFY(!QFileInfo::exists(quorbis.settingsFile() + u".lock"_s));

        // File > Exit, by keyboard.
        XDoTool::run({u"windowfocus"_s, u"--sync"_s, main.first()});
        const qsizetype shown = XDoTool::programWindows().size();
        XDoTool::run({u"key"_s, u"alt+f"_s});
        QTRY_VERIFY_WITH_TIMEOUT(XDoTool::programWindows().size() > shown, 10000); // the File menu
        XDoTool::run({u"key"_s, u"x"_s});
        QVERIFY(quorbis.process.waitForFinished(20000));
        QCOMPARE(quorbis.process.exitStatus(), QProcess::NormalExit);

        QSettings stored(quorbis.settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value(u"Settings/MainLeft"_s).toString(), u"300"_s);
        QCOMPARE(stored.value(u"Settings/MainWidth"_s).toString(), u"9000"_s);
        for (const QString &key : {u"MainTop"_s, u"MainHeight"_s, u"frmSearchLeft"_s, u"frmSearchTop"_s,
                                   u"frmSearchWidth"_s, u"frmSearchHeight"_s, u"frmSearchSplitter"_s})
            QVERIFY2(stored.contains(u"Settings/"_s + key), qPrintable(key));
        QVERIFY(stored.contains(u"Data/KeyWord"_s));
    }
};

QTEST_GUILESS_MAIN(tst_E2eStartup)
#include "tst_e2e_startup.moc"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Two running copies saving at the same time leave a valid file.
class tst_TwoCopies : public QObject
{
    Q_OBJECT

private slots:
    void saveAtOnce()
    {
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, config.path());
        QProcess first;
        QProcess second;
        for (QProcess *p : {&first, &second})
            p->setProcessEnvironment(env);
        first.start(QStringLiteral(QUORBIS_SETTINGS_WRITER), {u"first"_s});
        second.start(QStringLiteral(QUORBIS_SETTINGS_WRITER), {u"second"_s});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        QSettings stored(config.path() + u"/Quorbis/Quorbis.ini"_s, QSettings::IniFormat);
        QCOMPARE(stored.status(), QSettings::NoError);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(stored.contains(u"Settings/first%1"_s.arg(i)));
            QVERIFY(stored.contains(u"Settings/second%1"_s.arg(i)));
        }
        const QString history = stored.value(u"Data/KeyWord"_s).toStringList().join(u',');
        QVERIFY2(history == u"first,history,199"_s || history == u"second,history,199"_s, qPrintable(history));
    }
};

QTEST_GUILESS_MAIN(tst_TwoCopies)
#include "tst_twocopies.moc"

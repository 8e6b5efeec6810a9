#include "../common/RecordingStore.h"
#include "core/QuorbisError.h"
#include "core/settings/SettingsRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QStringList optionKeys{u"Keybar"_s, u"SearchJBar"_s, u"SearchWBar"_s, u"StatusBar"_s, u"SKeyWord"_s,
                             u"Condition"_s, u"TargetJ"_s, u"TargetW"_s, u"TTray"_s, u"SEngineJ"_s,
                             u"SEngineW"_s, u"BToolBar"_s, u"BAddressBar"_s, u"BStatusBar"_s, u"WindowStyle"_s};

QStringList inSettings(const QStringList &keys)
{
    QStringList paths;
    for (const QString &key : keys)
        paths.append(u"Settings/"_s + key);
    return paths;
}
} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void init() { QFile::remove(IniSettingsStore::fileName()); }
    void cleanup() { setSettingsStore(nullptr); }

    void firstRunReadsDefaultsAndWritesNothing()
    {
        SettingsRecord record;
        record.Keybar = 7;
        LoadOptions(record);
        const SettingsRecord defaults;
        QCOMPARE(record.Keybar, 1);
        QCOMPARE(record.SearchJBar, 1);
        QCOMPARE(record.SearchWBar, 1);
        QCOMPARE(record.StatusBar, 1);
        QCOMPARE(record.SKeyWord, 1);
        QCOMPARE(record.Condition, 0);
        QCOMPARE(record.TargetJ, 1);
        QCOMPARE(record.TargetW, 0);
        QCOMPARE(record.TTray, 1);
        QCOMPARE(record.SEngineJ, u"000000000000000000"_s);
        QCOMPARE(record.SEngineW, u"00000000000000"_s);
        QCOMPARE(record.BToolBar, 1);
        QCOMPARE(record.BAddressBar, 1);
        QCOMPARE(record.BStatusBar, 1);
        QCOMPARE(record.WindowStyle, 2);
        const WindowGeometry main = LoadMainGeometry();
        QCOMPARE(main.left, 0);
        QCOMPARE(main.top, 0);
        QCOMPARE(main.width, 12000);
        QCOMPARE(main.height, 8000);
        QCOMPARE(LoadKeyWordHistory(), QString());
        QVERIFY(!QFile::exists(IniSettingsStore::fileName()));
    }

    void startUpReadOrder()
    {
        RecordingStore store;
        setSettingsStore(&store);
        LoadMainGeometry();
        LoadOptions(mdlMain::Settings);
        LoadKeyWordHistory();
        QCOMPARE(store.reads, inSettings({u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s, u"MainHeight"_s})
                                  + inSettings(optionKeys) + QStringList{u"Data/KeyWord"_s});
        QVERIFY(store.writes.isEmpty());
    }

    void applyWriteOrder()
    {
        RecordingStore store;
        setSettingsStore(&store);
        SettingsRecord record;
        record.Condition = 2;
        record.SEngineJ = u"100000000000000001"_s;
        record.TTray = 0;
        SaveOptions(record);
        QCOMPARE(store.writes,
                 QStringList({u"Settings/Keybar=1"_s, u"Settings/SearchJBar=1"_s, u"Settings/SearchWBar=1"_s,
                              u"Settings/StatusBar=1"_s, u"Settings/SKeyWord=1"_s, u"Settings/Condition=2"_s,
                              u"Settings/TargetJ=1"_s, u"Settings/TargetW=0"_s, u"Settings/TTray=0"_s,
                              u"Settings/SEngineJ=100000000000000001"_s, u"Settings/SEngineW=00000000000000"_s,
                              u"Settings/BToolBar=1"_s, u"Settings/BAddressBar=1"_s, u"Settings/BStatusBar=1"_s,
                              u"Settings/WindowStyle=2"_s}));
        QVERIFY(store.reads.isEmpty());
    }

    void shutdownWriteOrder()
    {
        RecordingStore store;
        setSettingsStore(&store);
        SaveMainGeometry({-60, 1440, 12000, 8000});
        SaveKeyWordHistory(KeyWordHistoryText(1, {u"c"_s, u"b"_s, u"a"_s}));
        QCOMPARE(store.writes, QStringList({u"Settings/MainLeft=-60"_s, u"Settings/MainTop=1440"_s,
                                            u"Settings/MainWidth=12000"_s, u"Settings/MainHeight=8000"_s,
                                            u"Data/KeyWord=c,b,a"_s}));
    }

    void toLong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("integer") << u"1440"_s << true << 1440;
        QTest::newRow("negative") << u"-60"_s << true << -60;
        QTest::newRow("spaces") << u" 2 "_s << true << 2;
        QTest::newRow("half down to even") << u"2.5"_s << true << 2;
        QTest::newRow("half up to even") << u"3.5"_s << true << 4;
        QTest::newRow("fraction of a default") << u"1642.5"_s << true << 1642;
        QTest::newRow("negative half") << u"-0.5"_s << true << 0;
        QTest::newRow("exponent") << u"1e3"_s << true << 1000;
        QTest::newRow("text") << u"abc"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("too big") << u"2147483648"_s << false << 0;
        QTest::newRow("infinite") << u"inf"_s << false << 0;
    }
    void toLong()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<qint32> result = ToLong(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(*result, value);
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("Keybar 2 kept") << u"Keybar"_s << u"2"_s << 2;
        QTest::newRow("Keybar text") << u"Keybar"_s << u"yes"_s << 1;
        QTest::newRow("StatusBar 0") << u"StatusBar"_s << u"0"_s << 0;
        QTest::newRow("Condition rounded") << u"Condition"_s << u"1.5"_s << 2;
        QTest::newRow("Condition out of range") << u"Condition"_s << u"3"_s << 0;
        QTest::newRow("Condition negative") << u"Condition"_s << u"-1"_s << 0;
        QTest::newRow("TargetJ grey kept") << u"TargetJ"_s << u"2"_s << 2;
        QTest::newRow("TargetJ rejected") << u"TargetJ"_s << u"5"_s << 1;
        QTest::newRow("TargetW rejected") << u"TargetW"_s << u"x"_s << 0;
        QTest::newRow("WindowStyle 3 kept") << u"WindowStyle"_s << u"3"_s << 3;
        QTest::newRow("WindowStyle empty") << u"WindowStyle"_s << QString() << 2;
        QTest::newRow("TTray huge") << u"TTray"_s << u"99999999999"_s << 1;
    }
    void storedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        RecordingStore store;
        store.values.insert(u"Settings/"_s + key, stored);
        setSettingsStore(&store);
        SettingsRecord record;
        LoadOptions(record);
        const QMap<QString, qint32> loaded{{u"Keybar"_s, record.Keybar},       {u"StatusBar"_s, record.StatusBar},
                                           {u"Condition"_s, record.Condition}, {u"TargetJ"_s, record.TargetJ},
                                           {u"TargetW"_s, record.TargetW},     {u"WindowStyle"_s, record.WindowStyle},
                                           {u"TTray"_s, record.TTray}};
        QCOMPARE(loaded.value(key), expected);
    }

    void geometryFallsBack()
    {
        RecordingStore store;
        store.values.insert(u"Settings/MainWidth"_s, u"wide"_s);
        store.values.insert(u"Settings/MainLeft"_s, u"-300"_s);
        setSettingsStore(&store);
        const WindowGeometry g = LoadMainGeometry();
        QCOMPARE(g.width, 12000);
        QCOMPARE(g.left, -300);
        QCOMPARE(ReadSingle(u"frmSearchSplitter"_s, 1642.5f), 1642.5f);
        store.values.insert(u"Settings/frmSearchSplitter"_s, u"1200.25"_s);
        QCOMPARE(ReadSingle(u"frmSearchSplitter"_s, 1642.5f), 1200.25f);
    }

    void engineDigit_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("single 1") << u"1"_s << QList<int>{0};
        QTest::newRow("last of 18") << u"000000000000000001"_s << QList<int>{17};
        QTest::newRow("non-digit counts 0") << u"1x1"_s << QList<int>{0, 2};
        QTest::newRow("2 is not selected") << u"21"_s << QList<int>{1};
        QTest::newRow("empty") << QString() << QList<int>{};
        QTest::newRow("beyond 18 ignored") << u"0000000000000000001"_s << QList<int>{};
    }
    void engineDigit()
    {
        QFETCH(QString, selection);
        QFETCH(QList<int>, selected);
        QList<int> actual;
        for (int k = 0; k < 18; ++k)
            if (EngineDigit(selection, k) == 1)
                actual.append(k);
        QCOMPARE(actual, selected);
    }

    void historySplit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("empty pieces") << u"abc,,def,"_s << QStringList{u"abc"_s, u"def"_s};
        QTest::newRow("only commas") << u",,,"_s << QStringList();
        QTest::newRow("escaped comma") << u"a%2Cb,c"_s << QStringList{u"a,b"_s, u"c"_s};
        QTest::newRow("escaped percent") << u"100%25,%252C"_s << QStringList{u"100%"_s, u"%2C"_s};
        QTest::newRow("plain percent") << u"50%off,%zz"_s << QStringList{u"50%off"_s, u"%zz"_s};
        QTest::newRow("japanese") << u"検索,ｶﾅ"_s << QStringList{u"検索"_s, u"ｶﾅ"_s};
    }
    void historySplit()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QCOMPARE(SplitKeyWordHistory(stored), entries);
    }

    void historyRoundTrip()
    {
        const QStringList entries{u"a,b"_s, u"100%"_s, u"%2C"_s, u"C++"_s, u" spaced "_s};
        const QString stored = JoinKeyWordHistory(entries);
        QCOMPARE(stored, u"a%2Cb,100%25,%252C,C++, spaced "_s);
        QCOMPARE(SplitKeyWordHistory(stored), entries);
    }

    void historyFollowsSKeyWord()
    {
        QCOMPARE(KeyWordHistoryEntries(1, u"a,b"_s), QStringList({u"a"_s, u"b"_s}));
        QCOMPARE(KeyWordHistoryEntries(0, u"a,b"_s), QStringList());
        QCOMPARE(KeyWordHistoryEntries(2, u"a,b"_s), QStringList());
        QCOMPARE(KeyWordHistoryText(0, {u"a"_s}), QString());
        QCOMPARE(KeyWordHistoryText(1, {}), QString());
    }

    void iniFile()
    {
        SaveKeyWordHistory(JoinKeyWordHistory({u"a,b"_s, u"検索"_s}));
        SaveSetting(mdlMain::AppTitle, u"Settings"_s, u"Keybar"_s, u"0"_s);
        QCOMPARE(IniSettingsStore::fileName(), m_config.path() + u"/Quorbis/Quorbis.ini"_s);
        QCOMPARE(SplitKeyWordHistory(LoadKeyWordHistory()), QStringList({u"a,b"_s, u"検索"_s}));
        QCOMPARE(GetSetting(mdlMain::AppTitle, u"Settings"_s, u"Keybar"_s, u"1"_s), u"0"_s);
    }

    void handWrittenList()
    {
        QDir().mkpath(m_config.path() + u"/Quorbis"_s);
        QFile file(IniSettingsStore::fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Data]\nKeyWord=abc,def\n[Settings]\nSEngineJ=101\n");
        file.close();
        QCOMPARE(LoadKeyWordHistory(), u"abc,def"_s);
        QCOMPARE(GetSetting(mdlMain::AppTitle, u"Settings"_s, u"SEngineJ"_s, QString()), u"101"_s);
    }

    // A folder that cannot be made (a file stands in its place), root included.
    void unwritableStoreThrows()
    {
        const QString folder = m_config.path() + u"/Quorbis"_s;
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        int number = 0;
        try {
            SaveSetting(mdlMain::AppTitle, u"Settings"_s, u"Keybar"_s, u"0"_s);
        } catch (const QuorbisError &e) {
            number = e.number;
        }
        QFile::remove(folder);
        QCOMPARE(number, 75);
    }

private:
    QTemporaryDir m_config;
};

QTEST_APPLESS_MAIN(tst_Settings)
#include "tst_settings.moc"

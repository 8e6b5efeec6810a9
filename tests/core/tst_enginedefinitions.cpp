#include "core/search/SearchQuery.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString fixture = QStringLiteral(QUORBIS_TEST_DATA "/engines/mixed.ini");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The URL table for a keyword and condition under `definitions`.
std::array<std::array<QString, JapanEngineCount>, 2> urlTable(const EngineDefinitions &definitions,
                                                              const QString &keyword, int condition)
{
    SearchQuery query(&definitions);
    query.KeyWord_Set(keyword, condition);
    return query.strSearchURL;
}

const EngineDefinitions &fromFixture()
{
    static EngineDefinitions definitions;
    static const bool once = (definitions.read(fixture), true);
    Q_UNUSED(once);
    return definitions;
}

} // namespace

Q_DECLARE_METATYPE(EngineGroup)

class tst_EngineDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void queries_data()
    {
        QTest::addColumn<EngineGroup>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("url"); // empty: the built-in
        QTest::newRow("overridden: none, commas and semicolons kept")
            << EngineGroup::Japan << 0 << 0 << u"abc"_s << u"https://search.example.test/web?q=%61%62%63&lang=ja,en;x"_s;
        QTest::newRow("overridden slot, condition not given") << EngineGroup::Japan << 0 << 1 << u"abc"_s << QString();
        QTest::newRow("partial: AND given") << EngineGroup::Japan << 4 << 1 << u"a b"_s
                                            << u"http://av.example.test/q?and=%2B%61%20%2B%62"_s;
        QTest::newRow("partial: none not given") << EngineGroup::Japan << 4 << 0 << u"a b"_s << QString();
        QTest::newRow("partial: OR not given") << EngineGroup::Japan << 4 << 2 << u"a b"_s << QString();
        QTest::newRow("invalid: none") << EngineGroup::Japan << 7 << 0 << u"abc"_s << QString();
        QTest::newRow("invalid: AND") << EngineGroup::Japan << 7 << 1 << u"abc"_s << QString();
        QTest::newRow("invalid: OR") << EngineGroup::Japan << 7 << 2 << u"abc"_s << QString();
        QTest::newRow("overseas, searchTerms in EUC-JP, any condition")
            << EngineGroup::World << 3 << 2 << u"日本 a"_s << u"https://hot.example.test/find?q=%C6%FC%CB%DC%20a&lang=ja"_s;
        QTest::newRow("overseas, charset unknown") << EngineGroup::World << 5 << 0 << u"abc"_s << QString();
    }
    void queries()
    {
        QFETCH(EngineGroup, group);
        QFETCH(int, index);
        QFETCH(int, condition);
        QFETCH(QString, keyword);
        QFETCH(QString, url);
        const auto table = urlTable(fromFixture(), keyword, condition);
        const auto builtIn = urlTable(EngineDefinitions(), keyword, condition);
        const QString &cell = table[int(group)][index];
        QCOMPARE(cell, url.isEmpty() ? builtIn[int(group)][index] : url);
    }

    // An overseas slot may send each condition its own way; Query still means all
    // three, and a condition's own key counts over it wherever it stands.
    void overseasQueriesByCondition_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QStringList>("expected"); // none, AND, OR
        const QString plain = u"https://w.example.test/?q=a%20b"_s;
        const QString joined = u"https://w.example.test/?q=a%20OR%20b"_s;
        QTest::newRow("Query alone") << QByteArray("Query=https://w.example.test/?q={T}\n")
                                     << QStringList{plain, plain, plain};
        QTest::newRow("OR after Query") << QByteArray("Query=https://w.example.test/?q={T}\n"
                                                      "QueryOr=https://w.example.test/?q={T:OR}\n")
                                        << QStringList{plain, plain, joined};
        QTest::newRow("OR before Query") << QByteArray("QueryOr=https://w.example.test/?q={T:OR}\n"
                                                       "Query=https://w.example.test/?q={T}\n")
                                         << QStringList{plain, plain, joined};
        QTest::newRow("OR alone") << QByteArray("QueryOr=https://w.example.test/?q={T:OR}\n")
                                  << QStringList{QString(), QString(), joined};
    }
    void overseasQueriesByCondition()
    {
        QFETCH(QByteArray, group);
        QFETCH(QStringList, expected);
        EngineDefinitions definitions;
        definitions.parse("[World6]\n" + group);
        QVERIFY2(definitions.slot(EngineGroup::World, 6).problems.isEmpty(),
                 qPrintable(definitions.slot(EngineGroup::World, 6).problems.join(u'\n')));
        for (int condition = 0; condition < 3; ++condition) {
            const QString builtIn = urlTable(EngineDefinitions(), u"a b"_s, condition)[1][6];
            const QString &want = expected.at(condition);
            QCOMPARE(urlTable(definitions, u"a b"_s, condition)[1][6], want.isEmpty() ? builtIn : want);
        }
    }

    // A Japanese slot has no Query of its own.
    void japaneseSlotTakesNoQueryKey()
    {
        EngineDefinitions definitions;
        definitions.parse("[Japan1]\nQuery=https://j.example.test/?q={T}\n");
        const EngineSlot &slot = definitions.slot(EngineGroup::Japan, 1);
        QVERIFY(!slot.overridden());
        QCOMPARE(slot.problems.size(), 1);
        QVERIFY(slot.problems.first().startsWith(u"Query を無視しました"_s));
    }

    void captionsAndHome()
    {
        const EngineSlot &example = fromFixture().slot(EngineGroup::Japan, 0);
        QCOMPARE(example.menuCaption, u"Example(&X)"_s);
        QCOMPARE(example.listCaption, u"Example"_s);
        QCOMPARE(example.windowCaption, u"Example 検索"_s);
        QCOMPARE(example.home, u"https://search.example.test/"_s);
        const auto homes = [](const EngineDefinitions &definitions) {
            SearchQuery query(&definitions);
            query.HomePage_Set();
            return query.strSearchURL;
        };
        QCOMPARE(homes(fromFixture())[0][0], u"https://search.example.test/"_s);
        QCOMPARE(homes(fromFixture())[0][7], homes(EngineDefinitions())[0][7]);
        // A slot with an empty caption keeps the built-in one.
        QCOMPARE(fromFixture().slot(EngineGroup::World, 5).listCaption, u"YAHOO"_s);
    }

    // Groups the file does not name, and the extra ones, leave everything built in.
    void otherSlotsAsBuiltIn()
    {
        const EngineDefinitions builtIn;
        const QList<std::pair<EngineGroup, int>> touched{
            {EngineGroup::Japan, 0}, {EngineGroup::Japan, 4}, {EngineGroup::World, 3}};
        for (int condition = 0; condition < 3; ++condition) {
            const auto table = urlTable(fromFixture(), u"ｶﾞｲﾄﾞ 日本語"_s, condition);
            const auto expected = urlTable(builtIn, u"ｶﾞｲﾄﾞ 日本語"_s, condition);
            for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
                for (int i = 0; i < engineCount(group); ++i) {
                    const EngineSlot &slot = fromFixture().slot(group, i);
                    const EngineSlot &original = builtIn.slot(group, i);
                    if (touched.contains({group, i}))
                        continue;
                    QCOMPARE(table[int(group)][i], expected[int(group)][i]);
                    QCOMPARE(slot.menuCaption, original.menuCaption);
                    QCOMPARE(slot.listCaption, original.listCaption);
                    QVERIFY(slot.windowCaption.isEmpty());
                    QCOMPARE(slot.home, original.home);
                    QVERIFY(!slot.overridden());
                }
            }
        }
    }

    void toolTips_data()
    {
        QTest::addColumn<EngineGroup>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<QStringList>("lines"); // each line starts so, in this order
        QTest::newRow("overridden") << EngineGroup::Japan << 0 << true
                                    << QStringList{u"engines.ini で変更: MenuCaption, ListCaption, WindowCaption, Home, QueryNone"_s};
        QTest::newRow("partial") << EngineGroup::Japan << 4 << true << QStringList{u"engines.ini で変更: QueryAnd"_s};
        QTest::newRow("every value invalid")
            << EngineGroup::Japan << 7 << false
            << QStringList{u"QueryNone を無視しました: ｷｰﾜｰﾄﾞの位置"_s,
                           u"QueryAnd を無視しました: http:// か https://"_s,
                           u"QueryOr を無視しました: ｷｰﾜｰﾄﾞの位置が 2 つ"_s,
                           u"Home を無視しました: "_s,
                           u"Query を無視しました: このｸﾞﾙｰﾌﾟでは使えないｷｰ"_s,
                           u"Colour を無視しました: このｸﾞﾙｰﾌﾟでは使えないｷｰ"_s,
                           u"20 行目を無視しました"_s};
        QTest::newRow("charset invalid") << EngineGroup::World << 5 << false
                                         << QStringList{u"Charset を無視しました: 対応していない文字ｺｰﾄﾞ「KOI8-R」"_s,
                                                        u"ListCaption を無視しました: 値が空です"_s,
                                                        u"Query を無視しました: {searchTerms} の文字ｺｰﾄﾞ"_s};
        QTest::newRow("built in") << EngineGroup::Japan << 1 << false << QStringList();
    }
    void toolTips()
    {
        QFETCH(EngineGroup, group);
        QFETCH(int, index);
        QFETCH(bool, overridden);
        QFETCH(QStringList, lines);
        const EngineSlot &slot = fromFixture().slot(group, index);
        QCOMPARE(slot.overridden(), overridden);
        const QStringList shown = slot.toolTip().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(shown.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(shown[i].startsWith(lines[i]), qPrintable(shown[i]));
    }

    // ResultLinks: a CSS selector of the result links, for either group; what
    // cannot be one is ignored and the tooltip says why.
    void resultLinksKey_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("selector"); // in use
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Japanese engine") << QByteArray("[Japan3]\nResultLinks=#results h3 > a\n") << u"#results h3 > a"_s
                                         << u"engines.ini で変更: ResultLinks"_s;
        QTest::newRow("overseas engine, quotes and brackets")
            << QByteArray("[World2]\nResultLinks=li.r a[href^=\"http\"]:not([data-x=')'])\n")
            << u"li.r a[href^=\"http\"]:not([data-x=')'])"_s << u"engines.ini で変更: ResultLinks"_s;
        QTest::newRow("a style rule") << QByteArray("[Japan3]\nResultLinks=a { color: red }\n") << QString()
                                      << u"ResultLinks を無視しました: CSS ｾﾚｸﾀに「{」「}」「;」は書けません"_s;
        QTest::newRow("two selectors by ;") << QByteArray("[Japan3]\nResultLinks=a;b\n") << QString()
                                            << u"ResultLinks を無視しました: CSS ｾﾚｸﾀに「{」「}」「;」は書けません"_s;
        QTest::newRow("bracket left open") << QByteArray("[World2]\nResultLinks=a[href\n") << QString()
                                           << u"ResultLinks を無視しました: CSS ｾﾚｸﾀの括弧が合っていません"_s;
        QTest::newRow("brackets crossed") << QByteArray("[World2]\nResultLinks=:not([x)]\n") << QString()
                                          << u"ResultLinks を無視しました: CSS ｾﾚｸﾀの括弧が合っていません"_s;
        QTest::newRow("quote left open") << QByteArray("[World2]\nResultLinks=a[title='x]\n") << QString()
                                         << u"ResultLinks を無視しました: CSS ｾﾚｸﾀの引用符が閉じていません"_s;
        QTest::newRow("empty") << QByteArray("[World2]\nResultLinks=\n") << QString()
                               << u"ResultLinks を無視しました: 値が空です"_s;
    }
    void resultLinksKey()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, selector);
        QFETCH(QString, toolTip);
        EngineDefinitions definitions;
        definitions.parse(ini);
        const EngineGroup group = ini.startsWith("[Japan") ? EngineGroup::Japan : EngineGroup::World;
        const int index = group == EngineGroup::Japan ? 3 : 2;
        const EngineSlot &slot = definitions.slot(group, index);
        QCOMPARE(slot.resultLinks, selector);
        QCOMPARE(slot.toolTip(), toolTip);
        // The searches stay as built in.
        QCOMPARE(slot.query[0].relative, true);
    }

    void readingWritesNothing()
    {
        QTemporaryDir dir;
        EngineDefinitions definitions;
        definitions.read(dir.filePath(u"Quorbis/engines.ini"_s));
        QVERIFY(!QFile::exists(dir.filePath(u"Quorbis/engines.ini"_s)));
        QVERIFY(!definitions.slot(EngineGroup::Japan, 0).overridden());
    }

    // The editor's writes keep comments, unknown groups and keys, and what the
    // user changed on disk since the file was read.
    void writeSlotKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"engines.ini"_s);
        writeAll(path, readAll(fixture));
        EngineDefinitions definitions;
        definitions.read(path);
        writeAll(path, readAll(path) + "[World0]\nListCaption=Crawler\n");

        definitions.writeSlot(EngineGroup::Japan, 4, {{u"QueryOr"_s, u"http://av.example.test/or?q={S}"_s}});
        definitions.writeSlot(EngineGroup::Japan, 0, {});
        const QByteArray text = readAll(path);
        QVERIFY(text.startsWith("; Engines a user repointed by hand.\n\n; Only the AND query"));
        QVERIFY(!text.contains("[Japan0]"));
        QVERIFY(!text.contains("QueryAnd=http://av.example.test"));
        QVERIFY(text.contains("; Only the AND query of Alta Vista moved.\n[Japan4]\nQueryOr=http://av.example.test/or?q={S}\n"));
        QVERIFY(text.contains("[Other]\nQueryNone=http://nowhere.example.test/{S}\n"));
        QVERIFY(text.contains("Colour=red\nthis line has no equals sign\n"));

        QVERIFY(!definitions.slot(EngineGroup::Japan, 0).overridden());
        QCOMPARE(definitions.slot(EngineGroup::Japan, 4).overriddenKeys, QStringList{u"QueryOr"_s});
        QCOMPARE(definitions.slot(EngineGroup::World, 0).listCaption, u"Crawler"_s);
        EngineDefinitions again;
        again.read(path);
        QCOMPARE(again.entries(EngineGroup::Japan, 4), definitions.entries(EngineGroup::Japan, 4));
    }

    // A file written on Windows keeps its CR LF, added lines included.
    void crLfFileStaysCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"engines.ini"_s);
        writeAll(path, "[Japan0]\r\nListCaption=A\r\n");
        EngineDefinitions definitions;
        definitions.read(path);
        QCOMPARE(definitions.slot(EngineGroup::Japan, 0).listCaption, u"A"_s);
        definitions.writeSlot(EngineGroup::Japan, 0, {{u"ListCaption"_s, u"B"_s}, {u"Home"_s, u"http://b.example.test/"_s}});
        definitions.writeSlot(EngineGroup::World, 1, {{u"ListCaption"_s, u"C"_s}});
        QCOMPARE(readAll(path), QByteArray("[Japan0]\r\nListCaption=B\r\nHome=http://b.example.test/\r\n\r\n"
                                           "[World1]\r\nListCaption=C\r\n"));
    }

    void healthIsKeptInTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quorbis/engines.ini"_s);
        EngineDefinitions definitions;
        definitions.read(path);
        EngineHealth moved;
        moved.checked = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        moved.home = {HealthClass::Ok, 200, {}, {}};
        moved.query = {HealthClass::Moved, 301, u"https://new.example.test/s?q=1"_s, {}};
        EngineHealth silent;
        silent.checked = moved.checked;
        silent.home = {HealthClass::Timeout, 0, {}, {}};
        silent.query = {HealthClass::OtherError, 0, {}, u"SSL handshake failed"_s};
        definitions.writeHealth({{EngineGroup::Japan, 2, moved}, {EngineGroup::World, 13, silent}});

        EngineDefinitions again;
        again.read(path);
        QVERIFY(again.slot(EngineGroup::Japan, 2).health);
        QCOMPARE(again.slot(EngineGroup::Japan, 2).health->query, moved.query);
        QCOMPARE(again.slot(EngineGroup::Japan, 2).health->checked, moved.checked);
        QCOMPARE(again.slot(EngineGroup::World, 13).health->home, silent.home);
        QCOMPARE(again.slot(EngineGroup::World, 13).health->query, silent.query);
        QVERIFY(!again.slot(EngineGroup::Japan, 3).health);
        // A check is no definition: the slot keeps its built-in values.
        QVERIFY(!again.slot(EngineGroup::Japan, 2).overridden());
        QVERIFY(again.slot(EngineGroup::Japan, 2).toolTip().startsWith(u"点検 2026/01/02 03:04: 移転\n"_s));
    }
};

QTEST_APPLESS_MAIN(tst_EngineDefinitions)
#include "tst_enginedefinitions.moc"

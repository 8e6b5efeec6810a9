#include "core/engines/OpenSearch.h"
#include "core/search/SearchQuery.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray description(const QString &name)
{
    QFile file(QStringLiteral(QUORBIS_TEST_DATA "/opensearch/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class tst_OpenSearch : public QObject
{
    Q_OBJECT

private slots:
    void imports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("queryTemplate");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("searchFor"); // "日本 a" on a Japanese slot
        QTest::newRow("UTF-8, optional parameters dropped")
            << u"utf8.xml"_s << u"例の検索"_s << u"例の検索"_s << u"https://search.example.test/find?q={searchTerms}"_s
            << u"UTF-8"_s << u"https://search.example.test/"_s
            << u"https://search.example.test/find?q=%E6%97%A5%E6%9C%AC%20a"_s;
        QTest::newRow("Shift_JIS, required page filled")
            << u"sjis.xml"_s << u"日本の検索"_s << u"日本の検索"_s << u"http://sjis.example.test/s?p=1&k={searchTerms}"_s
            << u"Shift_JIS"_s << u"http://sjis.example.test/"_s << u"http://sjis.example.test/s?p=1&k=%93%FA%96%7B%20a"_s;
        QTest::newRow("EUC-JP, first usable charset, ampersand in the name")
            << u"eucjp.xml"_s << u"A&B 検索"_s << u"A&&B 検索"_s << u"http://euc.example.test/cgi/find?&word={searchTerms}"_s
            << u"EUC-JP"_s << u"http://euc.example.test/"_s
            << u"http://euc.example.test/cgi/find?&word=%C6%FC%CB%DC%20a"_s;
    }
    void imports()
    {
        QFETCH(QString, file);
        QFETCH(QString, shortName);
        QFETCH(QString, menuCaption);
        QFETCH(QString, queryTemplate);
        QFETCH(QString, charset);
        QFETCH(QString, home);
        QFETCH(QString, searchFor);
        const OpenSearchRead read = ReadOpenSearch(description(file));
        QVERIFY2(read.engine, qPrintable(read.problem));
        QCOMPARE(read.engine->shortName, shortName);
        QCOMPARE(read.engine->queryTemplate, queryTemplate);
        QCOMPARE(CharsetName(read.engine->charset), charset);
        QCOMPARE(read.engine->home, home);

        // Into a Japanese slot: every condition, the captions, the charset.
        const EngineEntries entries = read.engine->entries(EngineGroup::Japan);
        const EngineSlot slot = MakeEngineSlot(EngineGroup::Japan, 5, entries);
        QVERIFY2(slot.problems.isEmpty(), qPrintable(slot.problems.join(u'\n')));
        QCOMPARE(slot.menuCaption, menuCaption);
        QCOMPARE(slot.listCaption, shortName);
        QCOMPARE(slot.windowCaption, shortName);
        QCOMPARE(slot.home, home);
        EngineDefinitions definitions;
        QByteArray ini = "[Japan5]\n";
        for (const auto &[key, value] : entries)
            ini += key.toUtf8() + '=' + value.toUtf8() + '\n';
        definitions.parse(ini);
        for (int condition = 0; condition < 3; ++condition)
            QCOMPARE(definitions.slot(EngineGroup::Japan, 5).query[condition].url.text(), queryTemplate);
        SearchQuery query(&definitions);
        query.KeyWord_Set(u"日本 a"_s, ConditionNone);
        QCOMPARE(query.strSearchURL[0][5], searchFor);
        // An overseas slot takes one query.
        QCOMPARE(MakeEngineSlot(EngineGroup::World, 1, read.engine->entries(EngineGroup::World)).overriddenKeys,
                 (QStringList{u"MenuCaption"_s, u"ListCaption"_s, u"WindowCaption"_s, u"Home"_s, u"Query"_s}));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("malformed") << description(u"malformed.xml"_s) << u"XML として正しくない"_s;
        QTest::newRow("POST only") << description(u"post.xml"_s) << u"GET で結果の HTML を返す検索 URL"_s;
        QTest::newRow("unknown charset") << description(u"unknown-charset.xml"_s) << u"文字ｺｰﾄﾞ「KOI8-R」では送れません"_s;
        QTest::newRow("not OpenSearch") << QByteArray("<html><body>engine</body></html>")
                                        << u"OpenSearch 記述 (OpenSearchDescription) ではありません"_s;
        QTest::newRow("empty") << QByteArray() << u"XML として正しくない"_s;
        QTest::newRow("no searchTerms")
            << QByteArray("<OpenSearchDescription><ShortName>x</ShortName>"
                          "<Url type='text/html' template='http://x.example.test/top'/></OpenSearchDescription>")
            << u"ｷｰﾜｰﾄﾞの位置"_s;
        QTest::newRow("required parameter we cannot fill")
            << QByteArray("<OpenSearchDescription><ShortName>x</ShortName><Url type='text/html' "
                          "template='http://x.example.test/?q={searchTerms}&amp;box={geo:box}'/></OpenSearchDescription>")
            << u"{geo:box}"_s;
        QTest::newRow("template not http")
            << QByteArray("<OpenSearchDescription><ShortName>x</ShortName><Url type='text/html' "
                          "template='file:///search?q={searchTerms}'/></OpenSearchDescription>")
            << u"http:// か https://"_s;
    }
    void refusals()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        const OpenSearchRead read = ReadOpenSearch(xml);
        QVERIFY(!read.engine);
        QVERIFY2(read.problem.contains(message), qPrintable(read.problem));
    }
};

QTEST_APPLESS_MAIN(tst_OpenSearch)
#include "tst_opensearch.moc"

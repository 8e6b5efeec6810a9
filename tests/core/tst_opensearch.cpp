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

// A UTF-8 description with this name and this search address.
QByteArray describing(const QString &name, const QString &address)
{
    return "<OpenSearchDescription><ShortName>" + name.toHtmlEscaped().toUtf8()
        + "</ShortName><Url type='text/html' template='" + address.toHtmlEscaped().toUtf8()
        + "'/></OpenSearchDescription>";
}

// No field an import writes is longer than a search address may be.
void verifyFieldLengths(const OpenSearchEngine &engine)
{
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        for (const auto &[key, value] : engine.entries(group))
            QVERIFY2(value.size() <= OpenSearchUrlLength, qPrintable(key));
    }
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
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("notice"); // a part of it; empty: there is none
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("queryTemplate");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("searchFor"); // "日本 a" on a Japanese slot
        QTest::newRow("UTF-8, optional parameters dropped")
            << u"utf8.xml"_s << u"例の検索"_s << u"例の検索"_s << QString() << u"例の検索"_s << u"https://search.example.test/find?q={searchTerms}"_s
            << u"UTF-8"_s << u"https://search.example.test/"_s
            << u"https://search.example.test/find?q=%E6%97%A5%E6%9C%AC%20a"_s;
        QTest::newRow("Shift_JIS, required page filled")
            << u"sjis.xml"_s << u"日本の検索"_s << u"日本の検索"_s << QString() << u"日本の検索"_s << u"http://sjis.example.test/s?p=1&k={searchTerms}"_s
            << u"Shift_JIS"_s << u"http://sjis.example.test/"_s << u"http://sjis.example.test/s?p=1&k=%93%FA%96%7B%20a"_s;
        QTest::newRow("EUC-JP, first usable charset, ampersand in the name")
            << u"eucjp.xml"_s << u"A&B 検索"_s << u"A&B 検索"_s << QString() << u"A&&B 検索"_s << u"http://euc.example.test/cgi/find?&word={searchTerms}"_s
            << u"EUC-JP"_s << u"http://euc.example.test/"_s
            << u"http://euc.example.test/cgi/find?&word=%C6%FC%CB%DC%20a"_s;
        QTest::newRow("keyword in a Param, Params appended in order")
            << u"params.xml"_s << u"Param の検索"_s << u"Param の検索"_s << QString() << u"Param の検索"_s
            << u"https://example.test/find?q={searchTerms}&src=qb"_s << u"UTF-8"_s << u"https://example.test/"_s
            << u"https://example.test/find?q=%E6%97%A5%E6%9C%AC%20a&src=qb"_s;
        QTest::newRow("Params escaped in Shift_JIS and filled, before the fragment")
            << u"params-sjis.xml"_s << u"並べ替え付き"_s << u"並べ替え付き"_s << QString() << u"並べ替え付き"_s
            << u"http://p.example.test/s?ie=sjis&kw={searchTerms}&sort%20order=%90V%92%85%26%8F%87&n=20#top"_s
            << u"Shift_JIS"_s << u"http://p.example.test/"_s
            << u"http://p.example.test/s?ie=sjis&kw=%93%FA%96%7B%20a&sort%20order=%90V%92%85%26%8F%87&n=20#top"_s;
        const QString tall = QString(38, u'長');
        QTest::newRow("long name cut before an emoji, lines joined")
            << u"long-name.xml"_s << tall + u"…"_s << tall + u"😀の名前がとても長い検索サイト ＡＢＣ"_s
            << u"切り詰めました"_s << tall + u"…"_s << u"https://long.example.test/?q={searchTerms}"_s << u"UTF-8"_s
            << u"https://long.example.test/"_s << u"https://long.example.test/?q=%E6%97%A5%E6%9C%AC%20a"_s;
    }
    void imports()
    {
        QFETCH(QString, file);
        QFETCH(QString, shortName);
        QFETCH(QString, fullName);
        QFETCH(QString, notice);
        QFETCH(QString, menuCaption);
        QFETCH(QString, queryTemplate);
        QFETCH(QString, charset);
        QFETCH(QString, home);
        QFETCH(QString, searchFor);
        const OpenSearchRead read = ReadOpenSearch(description(file));
        QVERIFY2(read.engine, qPrintable(read.problem));
        QCOMPARE(read.engine->shortName, shortName);
        QCOMPARE(read.engine->fullName, fullName);
        if (notice.isEmpty())
            QCOMPARE(read.notice, QString());
        else
            QVERIFY2(read.notice.contains(notice), qPrintable(read.notice));
        verifyFieldLengths(*read.engine);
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
        QTest::newRow("Param the charset cannot carry")
            << QByteArray("<OpenSearchDescription><InputEncoding>EUC-JP</InputEncoding>"
                          "<Url type='text/html' template='https://x.example.test/'><Param name='q' value='{searchTerms}'/>"
                          "<Param name='mark' value='\xF0\x9F\x98\x80'/></Url></OpenSearchDescription>")
            << u"Param「mark」を EUC-JP で送れません"_s;
        QTest::newRow("Params without the keyword")
            << QByteArray("<OpenSearchDescription><Url type='text/html' template='https://x.example.test/'>"
                          "<Param name='src' value='qb'/></Url></OpenSearchDescription>")
            << u"ｷｰﾜｰﾄﾞの位置"_s;
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        const QString a38(38, u'a');
        QTest::newRow("exactly the limit") << QString(40, u'a') << QString(40, u'a');
        QTest::newRow("one over the limit") << QString(41, u'a') << QString(39, u'a') + u"…"_s;
        QTest::newRow("surrogate pair at the cut") << a38 + u"😀b"_s << a38 + u"…"_s;
        QTest::newRow("combining mark at the cut") << a38 + u"e\u0301b"_s << a38 + u"…"_s;
        QTest::newRow("5 MB") << QString(5 << 20, u'x') << QString(39, u'x') + u"…"_s;
        QTest::newRow("spaces and lines") << u"  a\n\t b  "_s << u"a b"_s;
        QTest::newRow("spaces count once") << a38 + u"  b"_s << a38 + u" b"_s;
        QTest::newRow("none: the host") << QString() << u"n.example.test"_s;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        const OpenSearchRead read = ReadOpenSearch(describing(name, u"https://n.example.test/?q={searchTerms}"_s));
        QVERIFY2(read.engine, qPrintable(read.problem));
        QCOMPARE(read.engine->shortName, shortName);
        QCOMPARE(read.engine->fullName, name.simplified().isEmpty() ? shortName : name.simplified());
        QCOMPARE(read.notice.isEmpty(), shortName == read.engine->fullName);
        verifyFieldLengths(*read.engine);
        const EngineSlot slot = MakeEngineSlot(EngineGroup::World, 2, read.engine->entries(EngineGroup::World));
        QCOMPARE(slot.listCaption, shortName);
        QCOMPARE(slot.windowCaption, shortName);
    }

    void addressLengths_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        const QString address = u"https://x.example.test/?q={searchTerms}&pad="_s;
        const QString padded = address + QString(OpenSearchUrlLength - address.size(), u'p');
        QTest::newRow("at the limit") << describing(u"x"_s, padded) << true;
        QTest::newRow("one over the limit") << describing(u"x"_s, padded + u'p') << false;
        QTest::newRow("5 MB") << describing(u"x"_s, address + QString(5 << 20, u'p')) << false;
        QTest::newRow("at the limit once optional parameters are dropped")
            << describing(u"x"_s, padded + u"&start={startIndex?}&hl={language?}"_s) << true;
        QTest::newRow("Params past the limit")
            << QByteArray("<OpenSearchDescription><Url type='text/html' template='https://x.example.test/'>"
                          "<Param name='q' value='{searchTerms}'/><Param name='pad' value='"
                          + QByteArray(OpenSearchUrlLength, 'p') + "'/></Url></OpenSearchDescription>")
            << false;
    }
    void addressLengths()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        const OpenSearchRead read = ReadOpenSearch(xml);
        QCOMPARE(read.engine.has_value(), accepted);
        if (accepted)
            verifyFieldLengths(*read.engine);
        else
            QVERIFY2(read.problem.contains(u"長すぎます"_s), qPrintable(read.problem));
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

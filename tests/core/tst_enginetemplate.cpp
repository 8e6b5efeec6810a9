#include "core/search/SearchQuery.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_EngineTemplate : public QObject
{
    Q_OBJECT

private slots:
    // Each placeholder in a user's template, on a Japanese and on an overseas slot.
    void placeholderBytes_data()
    {
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("expected");
        const QString keyword = u"日本 a&b~"_s;
        QTest::newRow("S") << u"{S}"_s << QString() << keyword << u"%93%FA%96%7B%20%61%26%62%7E"_s;
        QTest::newRow("S+") << u"{S+}"_s << QString() << keyword << u"%93%FA%96%7B%20%2B%61%26%62%7E"_s;
        QTest::newRow("J") << u"{J}"_s << QString() << keyword
                           << u"%1B%24%42%46%7C%4B%5C%1B%28%42%20%61%26%62%7E"_s;
        QTest::newRow("J+") << u"{J+}"_s << QString() << keyword
                            << u"%1B%24%42%46%7C%4B%5C%1B%28%42%20%2B%61%26%62%7E"_s;
        QTest::newRow("E") << u"{E}"_s << QString() << keyword << u"%C6%FC%CB%DC%20%61%26%62%7E"_s;
        QTest::newRow("E+") << u"{E+}"_s << QString() << keyword << u"%C6%FC%CB%DC%20%2B%61%26%62%7E"_s;
        QTest::newRow("T") << u"{T}"_s << QString() << keyword << u"%E6%97%A5%E6%9C%AC%20a%26b~"_s;
        QTest::newRow("searchTerms, no charset: UTF-8")
            << u"{searchTerms}"_s << QString() << keyword << u"%E6%97%A5%E6%9C%AC%20a%26b~"_s;
        QTest::newRow("searchTerms UTF-8") << u"{searchTerms}"_s << u"UTF-8"_s << u"C++ #1 ü"_s
                                           << u"C%2B%2B%20%231%20%C3%BC"_s;
        QTest::newRow("searchTerms Shift_JIS")
            << u"{searchTerms}"_s << u"Shift_JIS"_s << keyword << u"%93%FA%96%7B%20a%26b~"_s;
        QTest::newRow("searchTerms EUC-JP")
            << u"{searchTerms}"_s << u"euc-jp"_s << keyword << u"%C6%FC%CB%DC%20a%26b~"_s;
        QTest::newRow("searchTerms ISO-2022-JP")
            << u"{searchTerms}"_s << u"ISO-2022-JP"_s << keyword << u"%1B%24BF%7CK%5C%1B%28B%20a%26b~"_s;
        // Half-width katakana reach a Japanese charset as full-width, as for the built-in engines.
        QTest::newRow("searchTerms Shift_JIS, half-width kana")
            << u"{searchTerms}"_s << u"Windows-31J"_s << u"ｶﾞ"_s << u"%83K"_s;
    }
    void placeholderBytes()
    {
        QFETCH(QString, placeholder);
        QFETCH(QString, charset);
        QFETCH(QString, keyword);
        QFETCH(QString, expected);
        const QString prefix = u"https://find.example.test/s?n=1&q="_s;
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            const QString name = SlotGroupName(group, 3);
            const QString key = QueryKey(group, ConditionNone);
            QByteArray ini = "[" + name.toUtf8() + "]\n" + key.toUtf8() + "=" + prefix.toUtf8()
                + placeholder.toUtf8() + "&end\n";
            if (!charset.isEmpty())
                ini += "Charset=" + charset.toUtf8() + "\n";
            EngineDefinitions definitions;
            definitions.parse(ini);
            QVERIFY2(definitions.slot(group, 3).problems.isEmpty(),
                     qPrintable(definitions.slot(group, 3).problems.join(u'\n')));

            SearchQuery query(&definitions);
            query.KeyWord_Set(keyword, ConditionNone);
            QCOMPARE(query.strSearchURL[int(group)][3], prefix + expected + u"&end"_s);
        }
    }

    // Words joined by an operator, in each form and charset; the keyword has a
    // full-width space and a doubled half-width one between its words.
    void joinedWords_data()
    {
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("expected");
        const QString keyword = u"日本\u3000a&b  ~"_s;
        QTest::newRow("S:OR") << u"{S:OR}"_s << QString() << keyword
                              << u"%93%FA%96%7B%20%4F%52%20%61%26%62%20%4F%52%20%7E"_s;
        QTest::newRow("J:OR") << u"{J:OR}"_s << QString() << keyword
                              << u"%1B%24%42%46%7C%4B%5C%1B%28%42%20%4F%52%20%61%26%62%20%4F%52%20%7E"_s;
        QTest::newRow("E:|") << u"{E:|}"_s << QString() << keyword
                             << u"%C6%FC%CB%DC%20%7C%20%61%26%62%20%7C%20%7E"_s;
        QTest::newRow("T:OR") << u"{T:OR}"_s << QString() << keyword << u"%E6%97%A5%E6%9C%AC%20OR%20a%26b%20OR%20~"_s;
        QTest::newRow("searchTerms:OR, UTF-8")
            << u"{searchTerms:OR}"_s << QString() << keyword << u"%E6%97%A5%E6%9C%AC%20OR%20a%26b%20OR%20~"_s;
        QTest::newRow("searchTerms:OR, Shift_JIS")
            << u"{searchTerms:OR}"_s << u"Shift_JIS"_s << keyword << u"%93%FA%96%7B%20OR%20a%26b%20OR%20~"_s;
        QTest::newRow("searchTerms:OR, EUC-JP, half-width kana")
            << u"{searchTerms:OR}"_s << u"EUC-JP"_s << u"ｶﾞｲﾄﾞ 本"_s << u"%A5%AC%A5%A4%A5%C9%20OR%20%CB%DC"_s;
        QTest::newRow("searchTerms:OR, ISO-2022-JP")
            << u"{searchTerms:OR}"_s << u"ISO-2022-JP"_s << u"日本 本"_s
            << u"%1B%24BF%7CK%5C%1B%28B%20OR%20%1B%24BK%5C%1B%28B"_s;
        QTest::newRow("one word stays as it is") << u"{T:OR}"_s << QString() << u"東京"_s << u"%E6%9D%B1%E4%BA%AC"_s;
        QTest::newRow("an operator with symbols") << u"{T:AND|}"_s << QString() << u"a b"_s << u"a%20AND%7C%20b"_s;
    }
    void joinedWords()
    {
        QFETCH(QString, placeholder);
        QFETCH(QString, charset);
        QFETCH(QString, keyword);
        QFETCH(QString, expected);
        const QString prefix = u"https://find.example.test/s?q="_s;
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            QByteArray ini = "[" + SlotGroupName(group, 2).toUtf8() + "]\n" + QueryKey(group, ConditionOr).toUtf8()
                + "=" + prefix.toUtf8() + placeholder.toUtf8() + "\n";
            if (!charset.isEmpty())
                ini += "Charset=" + charset.toUtf8() + "\n";
            EngineDefinitions definitions;
            definitions.parse(ini);
            QVERIFY2(definitions.slot(group, 2).problems.isEmpty(),
                     qPrintable(definitions.slot(group, 2).problems.join(u'\n')));
            QCOMPARE(definitions.slot(group, 2).query[ConditionOr].url.text(), prefix + placeholder);

            SearchQuery query(&definitions);
            query.KeyWord_Set(keyword, ConditionOr);
            QCOMPARE(query.strSearchURL[int(group)][2], prefix + expected);
        }
    }

    void invalidTemplates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no placeholder") << u"http://a.example.test/?q="_s << u"ｷｰﾜｰﾄﾞの位置"_s;
        QTest::newRow("two placeholders") << u"http://a.example.test/?q={S}&r={E}"_s << u"2 つ"_s;
        QTest::newRow("unknown placeholder") << u"http://a.example.test/?q={X}"_s << u"{X}"_s;
        QTest::newRow("optional parameter") << u"http://a.example.test/?q={searchTerms}&s={startIndex?}"_s
                                            << u"{startIndex?}"_s;
        QTest::newRow("unclosed brace") << u"http://a.example.test/?q={S"_s << u"「}」"_s;
        QTest::newRow("relative") << u"/search?q={S}"_s << u"http://"_s;
        QTest::newRow("other scheme") << u"ftp://a.example.test/{S}"_s << u"http://"_s;
        QTest::newRow("javascript") << u"javascript:alert({S})"_s << u"http://"_s;
        QTest::newRow("no host") << u"http:///?q={S}"_s << u"ﾎｽﾄ名"_s;
        QTest::newRow("keyword in the host") << u"http://{S}.example.test/"_s << u"ﾎｽﾄ名より前"_s;
        QTest::newRow("space") << u"http://a.example.test/?q={S} x"_s << u"空白"_s;
        QTest::newRow("joined plus form") << u"http://a.example.test/?q={S+:OR}"_s << u"「+」"_s;
        QTest::newRow("no operator") << u"http://a.example.test/?q={T:}"_s << u"演算子がありません"_s;
        QTest::newRow("non-ASCII operator") << u"http://a.example.test/?q={T:または}"_s << u"半角"_s;
        QTest::newRow("joined unknown form") << u"http://a.example.test/?q={X:OR}"_s << u"{X:OR}"_s;
    }
    void invalidTemplates()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const TemplateCheck check = CheckUserTemplate(text);
        QVERIFY(!check.url);
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
    }

    void validTemplatesKeepTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("https") << u"https://a.example.test/s?q={E+}&x=%A4%B9"_s;
        QTest::newRow("upper-case scheme, port") << u"HTTP://a.example.test:8080/{T}"_s;
        QTest::newRow("keyword in the path") << u"http://a.example.test/search/{searchTerms}/"_s;
    }
    void validTemplatesKeepTheirText()
    {
        QFETCH(QString, text);
        const TemplateCheck check = CheckUserTemplate(text);
        QVERIFY2(check.url, qPrintable(check.problem));
        QCOMPARE(check.url->text(), text);
    }

    // The built-in templates, written out, are the same language.
    void builtInTemplatesRoundTrip()
    {
        for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
            for (int i = 0; i < engineCount(group); ++i) {
                for (int c = 0; c < 3; ++c) {
                    const UrlTemplate &url = builtInQuery(group, i, SearchCondition(c));
                    const QString full = u"http://"_s + engineHosts(group, i).search + url.text();
                    const TemplateCheck check = CheckUserTemplate(full);
                    QVERIFY2(check.url, qPrintable(full + u": "_s + check.problem));
                    QCOMPARE(check.url->form, url.form);
                }
            }
        }
    }

    void homeUrls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("http") << u"http://a.example.test/"_s << true;
        QTest::newRow("https, path") << u"https://a.example.test/top/index.html"_s << true;
        QTest::newRow("placeholder") << u"http://a.example.test/{S}"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("words") << u"not a url"_s << false;
    }
    void homeUrls()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CheckHomeUrl(text).isEmpty(), valid);
    }

    void charsetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("charset"); // -1: unknown
        QTest::newRow("UTF-8") << u"UTF-8"_s << int(Charset::Utf8);
        QTest::newRow("utf8") << u" utf8 "_s << int(Charset::Utf8);
        QTest::newRow("Shift_JIS") << u"Shift_JIS"_s << int(Charset::ShiftJis);
        QTest::newRow("windows-31j") << u"windows-31j"_s << int(Charset::ShiftJis);
        QTest::newRow("EUC-JP") << u"EUC-JP"_s << int(Charset::EucJp);
        QTest::newRow("iso-2022-jp") << u"iso-2022-jp"_s << int(Charset::Iso2022Jp);
        QTest::newRow("KOI8-R") << u"KOI8-R"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void charsetNames()
    {
        QFETCH(QString, name);
        QFETCH(int, charset);
        const std::optional<Charset> found = CharsetFromName(name);
        QCOMPARE(found ? int(*found) : -1, charset);
        if (found)
            QCOMPARE(CharsetFromName(CharsetName(*found)), found);
    }
};

QTEST_APPLESS_MAIN(tst_EngineTemplate)
#include "tst_enginetemplate.moc"

#include "core/mdlMain.h"
#include "core/search/EngineSelection.h"
#include "core/search/SearchPlan.h"
#include "core/search/SearchQuery.h"

#include <QFile>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// A URL table whose host configuration fails for one engine, or whose
// encoder fails for one keyword form.
class FailingQuery : public SearchQuery
{
public:
    using SearchQuery::SearchQuery;
    EngineGroup failingGroup = EngineGroup::Japan;
    int failingIndex = -1;
    QString failingForm; // "s", "j" or "e"

protected:
    QString searchHost(EngineGroup group, int index) const override
    {
        if (group == failingGroup && index == failingIndex)
            throw QuorbisError{9, u"インデックスが有効範囲にありません。"_s};
        return SearchQuery::searchHost(group, index);
    }
    QString encode(const QString &keyWord, const QString &option) const override
    {
        if (option == failingForm)
            throw QuorbisError{13, u"型が一致しません。"_s};
        return SearchQuery::encode(keyWord, option);
    }
};

struct Expected
{
    QString japan[3][JapanEngineCount];
    QString world[WorldEngineCount];
};

QString escapeInFull(QStringView url)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(url.toString()));
}

// Fixture lines: condition, group, index, path and query after the host.
Expected readFixture(const QString &name)
{
    Expected expected;
    QFile file(QStringLiteral(QUORBIS_TEST_DATA) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const int index = fields[2].toInt();
        QString rest = QString::fromUtf8(fields[3]);
        rest.replace(u"{lbl}"_s, escapeInFull(matildaPartnerHomeUrl()));
        rest.replace(u"{lbg}"_s, escapeInFull(matildaPartnerLogoUrl()));
        if (fields[1] == "J") {
            expected.japan[fields[0].toInt()][index] =
                u"http://"_s + engineHosts(EngineGroup::Japan, index).search + rest;
        } else {
            expected.world[index] = u"http://"_s + engineHosts(EngineGroup::World, index).search + rest;
        }
    }
    return expected;
}

} // namespace

class tst_SearchQuery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_reports.clear();
        mdlMain::setMessageHandler([this](const QString &prompt, int, const QString &) {
            m_reports.append(prompt);
            return int(mdlMain::vbOK);
        });
    }
    void cleanup() { mdlMain::setMessageHandler({}); }

    void urlTable_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("condition");
        for (int condition = 0; condition < 3; ++condition) {
            QTest::addRow("abc, condition %d", condition) << u"abc"_s << u"urls_abc.tsv"_s << condition;
            QTest::addRow("japanese, condition %d", condition)
                << u"ｶﾞｲﾄﾞ 日本語　表"_s << u"urls_japanese.tsv"_s << condition;
        }
    }
    void urlTable()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, fixture);
        QFETCH(int, condition);
        const Expected expected = readFixture(fixture);

        SearchQuery query;
        query.KeyWord_Set(keyword, condition);

        for (int i = 0; i < JapanEngineCount; ++i)
            QCOMPARE(query.strSearchURL[0][i], expected.japan[condition][i]);
        for (int i = 0; i < WorldEngineCount; ++i)
            QCOMPARE(query.strSearchURL[1][i], expected.world[i]);
        for (int i = WorldEngineCount; i < JapanEngineCount; ++i)
            QVERIFY(query.strSearchURL[1][i].isEmpty());
        QVERIFY(m_reports.isEmpty());
    }

    void plusForm_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("altaVistaEnd");
        QTest::addColumn<QString>("odinKey");
        QTest::newRow("one space") << u"a b"_s << u"q=%2B%61%20%2B%62&search.x=50&search.y=6"_s
                                   << u"key=%2B%61%20%2B%62&"_s;
        QTest::newRow("two spaces") << u"a  b"_s << u"q=%2B%61%20%2B%20%2B%62&search.x=50&search.y=6"_s
                                    << u"key=%2B%61%20%2B%20%2B%62&"_s;
        QTest::newRow("no space") << u"ab"_s << u"q=%2B%61%62&search.x=50&search.y=6"_s << u"key=%2B%61%62&"_s;
        QTest::newRow("full-width space is no separator")
            << u"a\u3000b"_s << u"q=%2B%61%81%40%62&search.x=50&search.y=6"_s
            << u"key=%2B%61%1B%24%42%21%21%1B%28%42%62&"_s;
    }
    void plusForm()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, altaVistaEnd);
        QFETCH(QString, odinKey);
        SearchQuery query;
        query.KeyWord_Set(keyword, ConditionAnd);
        QVERIFY2(query.strSearchURL[0][4].endsWith(altaVistaEnd), qPrintable(query.strSearchURL[0][4]));
        QVERIFY2(query.strSearchURL[0][12].contains(odinKey), qPrintable(query.strSearchURL[0][12]));
        // Other engines take the plain form.
        QVERIFY(query.strSearchURL[0][3].contains(u"keyword="_s + query.strKeyWordEUC + u'&'));
    }

    void worldForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("ampersand") << u"a&b"_s << u"a%26b"_s;
        QTest::newRow("plus") << u"C++"_s << u"C%2B%2B"_s;
        QTest::newRow("umlaut") << u"ü"_s << u"%C3%BC"_s;
        QTest::newRow("hash") << u"#"_s << u"%23"_s;
        QTest::newRow("percent") << u"100%"_s << u"100%25"_s;
        QTest::newRow("space") << u"a b"_s << u"a%20b"_s;
        QTest::newRow("unreserved kept") << u"Az09-._~"_s << u"Az09-._~"_s;
        QTest::newRow("japanese") << u"日本"_s << u"%E6%97%A5%E6%9C%AC"_s;
    }
    void worldForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        SearchQuery query;
        query.KeyWord_Set_World(text);
        QCOMPARE(query.strSearchURL[1][0], u"http://"_s + engineHosts(EngineGroup::World, 0).search
                                               + u"/cgi-bin/WebQuery?searchText="_s + form);
        QVERIFY(query.strSearchURL[1][9].endsWith(u"query="_s + form + u"&x=31&y=9"_s));
    }

    void homePages()
    {
        SearchQuery query;
        query.HomePage_Set();
        QCOMPARE(query.strSearchURL[0][0], u"http://"_s + engineHosts(EngineGroup::Japan, 0).home);
        QVERIFY(query.strSearchURL[0][9].endsWith(u"/index.shtml"_s));
        QCOMPARE(query.strSearchURL[1][2], u"http://"_s + engineHosts(EngineGroup::World, 2).home);
        QCOMPARE(query.strSearchURL[1][7], u"http://"_s + engineHosts(EngineGroup::World, 7).home
                                               + u"/public/aliweb/search/doc/form.html"_s);
        for (int i = 0; i < JapanEngineCount; ++i)
            QVERIFY(QUrl(query.strSearchURL[0][i], QUrl::StrictMode).isValid());
        for (int i = WorldEngineCount; i < JapanEngineCount; ++i)
            QVERIFY(query.strSearchURL[1][i].isEmpty());
    }

    // A builder that fails reports it under its own name, and the cells it did
    // not reach keep the previous search's values.
    void failureKeepsUnwrittenCells_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("failingGroup");
        QTest::addColumn<int>("failingIndex");
        QTest::addColumn<QString>("failingForm");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("japanWritten"); // Japanese cells 0 … n-1 take the new keyword
        QTest::addColumn<int>("worldWritten");
        QTest::newRow("Japanese builder") << int(ConditionNone) << int(EngineGroup::Japan) << 5 << QString()
                                          << u"KeyWord_Set_Normal"_s << 5 << 0;
        QTest::newRow("overseas builder") << int(ConditionOr) << int(EngineGroup::World) << 4 << QString()
                                          << u"KeyWord_Set_World"_s << JapanEngineCount << 4;
        QTest::newRow("JIS form: no builder runs") << int(ConditionNone) << int(EngineGroup::Japan) << -1 << u"j"_s
                                                   << u"KeyWord_Set"_s << 0 << 0;
    }
    void failureKeepsUnwrittenCells()
    {
        QFETCH(int, condition);
        QFETCH(int, failingGroup);
        QFETCH(int, failingIndex);
        QFETCH(QString, failingForm);
        QFETCH(QString, handler);
        QFETCH(int, japanWritten);
        QFETCH(int, worldWritten);
        FailingQuery query;
        query.KeyWord_Set(u"old"_s, ConditionNone);
        const auto before = query.strSearchURL;
        const QString oldJis = query.strKeyWordJIS;

        query.failingGroup = EngineGroup(failingGroup);
        query.failingIndex = failingIndex;
        query.failingForm = failingForm;
        query.KeyWord_Set(u"new"_s, condition);

        for (int i = 0; i < JapanEngineCount; ++i) {
            if (i < japanWritten)
                QVERIFY(query.strSearchURL[0][i].contains(u"%6E%65%77"_s));
            else
                QCOMPARE(query.strSearchURL[0][i], before[0][i]);
        }
        for (int i = 0; i < WorldEngineCount; ++i) {
            if (i < worldWritten)
                QVERIFY(query.strSearchURL[1][i].contains(u"new"_s));
            else
                QCOMPARE(query.strSearchURL[1][i], before[1][i]);
        }
        if (!failingForm.isEmpty()) {
            // The forms made before the failure are new, the rest as they were.
            QCOMPARE(query.strKeyWordSJIS, u"%6E%65%77"_s);
            QCOMPARE(query.strKeyWordJIS, oldJis);
        }
        QCOMPARE(m_reports.size(), 1);
        QVERIFY2(m_reports[0].startsWith(u"ﾓｼﾞｭｰﾙ : frmMain\r\nﾊﾝﾄﾞﾗ  : "_s + handler + u"\r\n"_s),
                 qPrintable(m_reports[0]));
    }

    // A builder that fails does not stop the search: every selected engine is
    // planned, those the builder did not reach on the previous search's address.
    void planGoesOnAfterABuilderFailure()
    {
        FailingQuery query;
        query.KeyWord_Set(u"old"_s, ConditionNone);
        const auto before = query.strSearchURL;
        query.failingGroup = EngineGroup::World;
        query.failingIndex = 1;
        EngineSelection selection;
        selection.setSelected(EngineGroup::Japan, 0, true);
        selection.setSelected(EngineGroup::World, 0, true);
        selection.setSelected(EngineGroup::World, 1, true);
        const SearchPlan plan = PlanSearch({u"abc"_s, ConditionNone, {true, true}}, selection, query);
        QCOMPARE(plan.windows.size(), 3);
        QVERIFY(plan.windows[0].url.contains(u"%61%62%63"_s));
        QVERIFY(plan.windows[1].url.contains(u"abc"_s));
        QCOMPARE(plan.windows[2].url, before[1][1]);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].contains(u"ﾊﾝﾄﾞﾗ  : KeyWord_Set_World\r\n"_s));
    }

    void unknownConditionRunsNoBuilder_data()
    {
        QTest::addColumn<int>("condition");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
    }
    void unknownConditionRunsNoBuilder()
    {
        QFETCH(int, condition);
        SearchQuery query;
        query.KeyWord_Set(u"abc"_s, condition);
        QCOMPARE(query.strKeyWordEUC, u"%61%62%63"_s);
        for (const auto &row : query.strSearchURL)
            for (const QString &cell : row)
                QVERIFY(cell.isEmpty());
        QVERIFY(m_reports.isEmpty());
    }

private:
    QStringList m_reports;
};

QTEST_APPLESS_MAIN(tst_SearchQuery)
#include "tst_searchquery.moc"

#include "core/search/SearchQuery.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString setFile = QStringLiteral(QUORBIS_TEST_DATA "/../../data/engines-current.ini");

QByteArray setText()
{
    QFile file(setFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const EngineDefinitions &presentDay()
{
    static EngineDefinitions definitions;
    static const bool once = (definitions.parse(setText()), true);
    Q_UNUSED(once);
    return definitions;
}

QList<std::pair<EngineGroup, int>> allSlots()
{
    QList<std::pair<EngineGroup, int>> all;
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i)
            all.append({group, i});
    }
    return all;
}

} // namespace

Q_DECLARE_METATYPE(EngineGroup)

// The present-day engine set shipped with the program.
class tst_EngineSet : public QObject
{
    Q_OBJECT

private slots:
    // Every slot is replaced in full: nothing of the built-in engine is left to leak through.
    void everySlotIsDefinedInFull()
    {
        QVERIFY(!setText().isEmpty());
        for (const auto &[group, index] : allSlots()) {
            const EngineSlot &slot = presentDay().slot(group, index);
            const QString name = SlotGroupName(group, index);
            QVERIFY2(slot.problems.isEmpty(), qPrintable(name + u": "_s + slot.problems.join(u'\n')));
            QStringList wanted{u"MenuCaption"_s, u"ListCaption"_s, u"WindowCaption"_s, u"Home"_s};
            for (int c = 0; c < 3; ++c)
                wanted.append(group == EngineGroup::Japan ? ConditionQueryKey(SearchCondition(c)) : u"Query"_s);
            for (const QString &key : std::as_const(wanted))
                QVERIFY2(slot.overriddenKeys.contains(key), qPrintable(name + u" lacks "_s + key));
        }
    }

    // Every address is a full https address; every search address takes the keyword once.
    void addresses()
    {
        for (const auto &[group, index] : allSlots()) {
            const EngineSlot &slot = presentDay().slot(group, index);
            const QString name = SlotGroupName(group, index);
            QVERIFY2(slot.home.startsWith(u"https://"_s) && CheckHomeUrl(slot.home).isEmpty(), qPrintable(name));
            for (const EngineQuery &query : slot.query) {
                const QString text = query.url.text();
                QVERIFY2(!query.relative && text.startsWith(u"https://"_s), qPrintable(name + u": "_s + text));
                const auto placeholders = FindPlaceholders(text);
                QVERIFY2(placeholders && placeholders->size() == 1, qPrintable(name + u": "_s + text));
                QVERIFY2(CheckUserTemplate(text).url, qPrintable(name + u": "_s + text));
            }
        }
    }

    // Each menu caption has its access key, and no two items of a group share one.
    void accessKeys()
    {
        static const QRegularExpression key(u"(?<!&)&([A-Z0-9])"_s);
        for (const EngineGroup group : EngineGroups) {
            QStringList keys;
            for (int i = 0; i < engineCount(group); ++i) {
                const QString caption = presentDay().slot(group, i).menuCaption;
                const QRegularExpressionMatch match = key.match(caption);
                QVERIFY2(match.hasMatch(), qPrintable(caption));
                QVERIFY2(!keys.contains(match.captured(1)), qPrintable(caption + u" shares its access key"_s));
                keys.append(match.captured(1));
            }
        }
    }

    // Each group says where its address was taken from, and when.
    void everyGroupNamesItsSource()
    {
        const QStringList lines = QString::fromUtf8(setText()).split(u'\n');
        static const QRegularExpression header(u"^\\[(Japan|World)\\d+\\]$"_s);
        static const QRegularExpression source(u"^; Source \\(\\d{4}-\\d{2}-\\d{2}\\): \\S"_s);
        int groups = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (!header.match(lines.at(i)).hasMatch())
                continue;
            ++groups;
            int top = i;
            while (top > 0 && lines.at(top - 1).startsWith(u';'))
                --top;
            bool named = false;
            for (int k = top; k < i; ++k)
                named = named || source.match(lines.at(k)).hasMatch();
            QVERIFY2(named, qPrintable(lines.at(i)));
        }
        QCOMPARE(groups, JapanEngineCount + WorldEngineCount);
    }

    // A Japanese keyword under each condition, as the set's engines receive it.
    void searchBytes_data()
    {
        QTest::addColumn<EngineGroup>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("url");
        const QString tokyoOsaka = u"%E6%9D%B1%E4%BA%AC%20%E5%A4%A7%E9%98%AA"_s;
        const QString tokyoOrOsaka = u"%E6%9D%B1%E4%BA%AC%20OR%20%E5%A4%A7%E9%98%AA"_s;
        const QString google = u"https://www.google.co.jp/search?q="_s;
        QTest::newRow("Google, none") << EngineGroup::Japan << 0 << 0 << google + tokyoOsaka;
        QTest::newRow("Google, all words") << EngineGroup::Japan << 0 << 1 << google + tokyoOsaka;
        QTest::newRow("Google, any word") << EngineGroup::Japan << 0 << 2 << google + tokyoOrOsaka;
        const QString yahoo = u"https://search.yahoo.co.jp/search?p=%1&ei=UTF-8"_s;
        QTest::newRow("Yahoo! JAPAN, any word: no operator")
            << EngineGroup::Japan << 1 << 2 << yahoo.arg(tokyoOsaka);
        const QString auctions = u"https://auctions.yahoo.co.jp/search/search?p=%1&ei=EUC-JP"_s;
        QTest::newRow("auctions, EUC-JP, none") << EngineGroup::Japan << 8 << 0 << auctions.arg(u"%C5%EC%B5%FE%20%C2%E7%BA%E5"_s);
        QTest::newRow("auctions, EUC-JP, any word")
            << EngineGroup::Japan << 8 << 2 << auctions.arg(u"%C5%EC%B5%FE%20%C2%E7%BA%E5"_s);
        const QString wikipedia = u"https://ja.wikipedia.org/wiki/%E7%89%B9%E5%88%A5:%E6%A4%9C%E7%B4%A2?search="_s;
        QTest::newRow("Wikipedia, all words") << EngineGroup::Japan << 5 << 1 << wikipedia + tokyoOsaka;
        QTest::newRow("Bing news, any word")
            << EngineGroup::Japan << 12 << 2 << u"https://www.bing.com/news/search?q="_s + tokyoOrOsaka;
        QTest::newRow("overseas Google, all words")
            << EngineGroup::World << 0 << 1 << u"https://www.google.com/search?q="_s + tokyoOsaka;
        QTest::newRow("overseas Google, any word")
            << EngineGroup::World << 0 << 2 << u"https://www.google.com/search?q="_s + tokyoOrOsaka;
        QTest::newRow("GitHub, any word")
            << EngineGroup::World << 11 << 2 << u"https://github.com/search?q=%1&ref=opensearch"_s.arg(tokyoOrOsaka);
        QTest::newRow("Baidu, any word: no operator")
            << EngineGroup::World << 7 << 2 << u"https://www.baidu.com/s?ie=utf-8&wd="_s + tokyoOsaka;
    }
    void searchBytes()
    {
        QFETCH(EngineGroup, group);
        QFETCH(int, index);
        QFETCH(int, condition);
        QFETCH(QString, url);
        SearchQuery query(&presentDay());
        query.KeyWord_Set(u"東京 大阪"_s, condition);
        QCOMPARE(query.strSearchURL[int(group)][index], url);
    }
};

QTEST_APPLESS_MAIN(tst_EngineSet)
#include "tst_engineset.moc"

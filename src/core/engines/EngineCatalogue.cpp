#include "core/engines/EngineCatalogue.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

struct EngineEntry
{
    EngineCaptions captions;
    QStringView homePath;
};

const std::array<EngineEntry, JapanEngineCount> japanEngines{{
    {{u"goo(&G)", u"goo", u"ｇｏｏ"}, u""},
    {{u"YAHOO(&Y)", u"YAHOO", u"YAHOO JAPAN"}, u"/"},
    {{u"Info Navigator(&I)", u"Info Navigator", u"Info Navigator"}, u"/"},
    {{u"NTT DIRECTORY(&D)", u"NTT DIRECTORY", u"NTT DIRECTORY"}, u"/"},
    {{u"Alta Vista(&A)", u"Alta Vista", u"Alta Vista"}, u"/"},
    {{u"NETPLAZA(&P)", u"NETPLAZA", u"NETPLAZA"}, u"/"},
    {{u"infoseek(&I)", u"infoseek", u"infoseek Japan"}, u"/"},
    {{u"iNETGuide(&C)", u"iNETGuide", u"iNETGuide"}, u"/"},
    {{u"excite(&E)", u"Excite", u"Excite"}, u"/"},
    {{u"DragonNext(&R)", u"DragonNext", u"DragonNext"}, u"/index.shtml"},
    {{u"LYCOS(&L)", u"LYCOS", u"LYCOS"}, u"/"},
    {{u"hole-in-one(&H)", u"hole-in-one", u"hole-in-one"}, u"/hio/"},
    {{u"ODIN(&O)", u"ODIN", u"ODIN"}, u"/"},
    {{u"J.O.Y.(&J)", u"J.O.Y.", u"J.O.Y."}, u"/JOY.html"},
    {{u"mondou(&M)", u"mondou", u"mondou"}, u"/labs/infocom/mondou/search.html"},
    {{u"Net Office(&N)", u"Net Office", u"Net Office"}, u"/"},
    {{u"DOKODA(&K)", u"DOKODA", u"DOKODA"}, u"/"},
    {{u"DRAGONSEEK(&S)", u"DRAGONSEEK", u"DRAGONSEEK"}, u"/"},
}};

const std::array<EngineEntry, WorldEngineCount> worldEngines{{
    {{u"WebCrawler(&C)", u"WebCrawler", u"WebCrawler"}, u"/"},
    {{u"Alta Vista(&A)", u"Alta Vista", u"Alta Vista"}, u"/"},
    {{u"SNAP(&S)", u"SNAP", u"SNAP"}, u""},
    {{u"HotBot(&H)", u"HotBot", u"HotBot"}, u""},
    {{u"excite(&E)", u"excite", u"Excite"}, u"/"},
    {{u"YAHOO(&Y)", u"YAHOO", u"YAHOO"}, u"/search.html"},
    {{u"infoseek(&I)", u"infoseek", u"infoseek"}, u"/"},
    {{u"Aliweb(&B)", u"Aliweb", u"Aliweb"}, u"/public/aliweb/search/doc/form.html"},
    {{u"LinkStar(&L)", u"LinkStar", u"LinkStar"}, u"/home/partners/the-front-page-inc"},
    {{u"Lycos(&C)", u"Lycos", u"Lycos"}, u"/"},
    {{u"Matilda(&M)", u"Matilda", u"Matilda"}, u"/world/america/"},
    {{u"Open Text(&O)", u"Open Text", u"Open Text"}, u""},
    {{u"Magellan(&G)", u"Magellan", u"Magellan"}, u"/"},
    {{u"Tech Web(&T)", u"Tech Web", u"Tech Web"}, u"/"},
}};

// The query templates, written after the search host; one per condition
// (none, AND, OR) for a Japanese engine.
using JapanQueryTexts = std::array<QStringView, 3>;

constexpr JapanQueryTexts forEveryCondition(QStringView text)
{
    return {text, text, text};
}

const std::array<JapanQueryTexts, JapanEngineCount> japanQueryTexts{{
    // 0 goo
    {u"/default.asp?MT={E}&WTS=ntt&DE=2&SM=MC&DC=100&_v=2&act.search.x=36&act.search.y=10",
     u"/default.asp?MT={E}&WTS=ntt&DE=2&SM=MC&DC=100&_v=2&act.search.x=49&act.search.y=13",
     u"/default.asp?MT={E}&WTS=ntt&DE=2&SM=SC&DC=100&_v=2&act.search.x=30&act.search.y=11"},
    // 1 YAHOO
    {u"/bin/search?p={E}&s=a&n=100", u"/bin/search?p={E}&s=a&n=100", u"/bin/search?p={E}&s=o&n=100"},
    // 2 Info Navigator
    {u"/cgi-bin/para?Page=page_index&DB=DB&template=%2Fresults_rbt.html&OPE=AND&Max=10&Querystring={E}"
     u"&OPE=AND&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=30&y=12",
     u"/cgi-bin/para?Page=page_index&DB=DB&template=%2Fresults_rbt.html&OPE=AND&Max=10&Querystring={E}"
     u"&OPE=AND&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=20&y=7",
     u"/cgi-bin/para?Page=page_index&DB=DB&template=%2Fresults_rbt.html&OPE=AND&Max=10&Querystring={E}"
     u"&OPE=OR&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=34&y=15"},
    // 3 NTT DIRECTORY
    {u"/cgi-bin/ntt-dir-tret?keyword={E}&cond=all"
     u"&condition=%A4%B9%A4%D9%A4%C6%A4%CE%B8%EC%A4%F2%B4%DE%A4%DF%A1%A2&display=%C5%AC%B9%E7%C5%D9%BD%E7",
     u"/cgi-bin/ntt-dir-tret?keyword={E}&cond=all"
     u"&condition=%A4%B9%A4%D9%A4%C6%A4%CE%B8%EC%A4%F2%B4%DE%A4%DF%A1%A2&display=%C5%AC%B9%E7%C5%D9%BD%E7",
     u"/cgi-bin/ntt-dir-tret?keyword={E}&cond=all"
     u"&condition=%A4%A4%A4%BA%A4%EC%A4%AB%A4%CE%B8%EC%A4%F2%B4%DE%A4%DF%A1%A2&display=%C5%AC%B9%E7%C5%D9%BD%E7"},
    // 4 Alta Vista
    {u"/cgi-bin/query?pg=q&sc=on&q={S}&kl=ja&stype=stext&search.x=33&search.y=12",
     u"/cgi-bin/query?pg=q&opc=on&enc=sjis&what=web&kl=ja&fmt=%95W%8F%80%8C%60%8E%AE&q=%2B{S+}"
     u"&search.x=50&search.y=6",
     u"/cgi-bin/query?pg=q&opc=on&enc=sjis&what=web&kl=ja&fmt=%95W%8F%80%8C%60%8E%AE&q={S}"
     u"&search.x=38&search.y=4"},
    // 5 NETPLAZA
    {u"/cgi-bin/search-renew3.cgi?key={E}&condition=and&show_cond=yes&number=100&"
     u"comment=yes&order=date&adult=on&category=no&search.x=28&search.y=21",
     u"/cgi-bin/search-renew3.cgi?key={E}&condition=and&show_cond=yes&number=100&"
     u"comment=yes&order=date&adult=on&category=no&search.x=19&search.y=23",
     u"/cgi-bin/search-renew3.cgi?key={E}&condition=or&show_cond=yes&number=100&"
     u"comment=yes&order=date&adult=on&category=no&search.x=15&search.y=21"},
    // 6 infoseek
    {u"/Titles?qt={E}&SUBMIT=+%B8%A1%BA%F7+&lk=noframes&svx=10&col=JW&qp=1&nh=100",
     u"/Titles?qt={E}&SUBMIT=+%B8%A1%BA%F7+&lk=noframes&svx=10&col=JW&qp=0&nh=100",
     u"/Titles?qt={E}&SUBMIT=+%B8%A1%BA%F7+&lk=noframes&svx=10&col=JW&qp=1&nh=100"},
    // 7 iNETGuide
    forEveryCondition(u"/cgi-bin/fsearch/fsearch.cgi?key={S}&from=0&n=100&index=netguide"),
    // 8 excite
    {u"/search.gw?c=japan&FL_1=1&FT_1=w&FI_1={S}&FL_2=-1&FT_2=w&FI_2=&FL_3=0&FT_3=w&FI_3=&"
     u"sort=relevance&showSummary=true&perPage=50&advanced=%81@%83T%81%5B%83%60%81@&mode=advanced&numFields=3"
     u"&lk=excite_jp",
     u"/search.gw?c=japan&FL_1=1&FT_1=w&FI_1={S}&FL_2=-1&FT_2=w&FI_2=&FL_3=0&FT_3=w&FI_3=&"
     u"sort=relevance&showSummary=true&perPage=50&advanced=%81@%83T%81%5B%83%60%81@&mode=advanced&numFields=3"
     u"&lk=excite_jp",
     u"/search.gw?c=japan&FL_1=0&FT_1=w&FI_1={S}&FL_2=-1&FT_2=w&FI_2=&FL_3=0&FT_3=w&FI_3=&"
     u"sort=relevance&showSummary=true&perPage=50&advanced=%81@%83T%81%5B%83%60%81@&mode=advanced&numFields=3"
     u"&lk=excite_jp"},
    // 9 DragonNext
    forEveryCondition(u"/cgi-bin/search/search.cgi?log=0&cate=&item=20&query={E}"),
    // 10 LYCOS
    {u"/cgi-bin/pursuit?mtemp=main&query={S}&npl=matchmode%3Dand%26adv%3D0&cat=jp&results=default&maxhits=100",
     u"/cgi-bin/pursuit?mtemp=main&query={S}&npl=matchmode%3Dand%26adv%3D0&cat=jp&results=default&maxhits=100",
     u"/cgi-bin/pursuit?mtemp=main&query={S}&npl=matchmode%3Dor%26adv%3D0&cat=jp&results=default&maxhits=100"},
    // 11 hole-in-one
    forEveryCondition(u"/search.gw?s={S}&Search=%8C%9F%8D%F5&c=japan&lk=excite_hio_jp"),
    // 12 ODIN
    {u"/servlets/jerky?key={J}&from=0&go=%8C%9F%8D%F5&idx=0&exp=0&n=10&grp=1",
     u"/servlets/jerky?key=%2B{J+}&from=0&go=%8C%9F%8D%F5&idx=0&exp=1&n=10&grp=1",
     u"/servlets/jerky?key={J}&from=0&go=%8C%9F%8D%F5&idx=0&exp=0&n=10&grp=1"},
    // 13 J.O.Y.
    forEveryCondition(u"/cgi-bin/joy/nph-search.cgi?key={S}"),
    // 14 mondou
    {u"/cgi-bin/search.cgi?key={E}&rm=&am=100&tp=ex", u"/cgi-bin/search.cgi?key={E}&rm=&am=100&tp=ex",
     u"/cgi-bin/search.cgi?key={E}&rm=&am=100&tp=hd"},
    // 15 Net Office
    {u"/link/search.cgi?string={S}&condition=or&section=ALL", u"/link/search.cgi?string={S}&condition=and&section=ALL",
     u"/link/search.cgi?string={S}&condition=or&section=ALL"},
    // 16 DOKODA
    {u"/scripts/Moshix2/VCApp/alisesrcregular.dll?MAINURL=/ALISE&failed=/failed.htm&"
     u"RETURNURL=/index.htm&search_string={S}&type=or&NUMBER=0&END=END&",
     u"/scripts/Moshix2/VCApp/alisesrcregular.dll?MAINURL=/ALISE&failed=/failed.htm&"
     u"RETURNURL=/index.htm&search_string={S}&type=and&NUMBER=0&END=END&",
     u"/scripts/Moshix2/VCApp/alisesrcregular.dll?MAINURL=/ALISE&failed=/failed.htm&"
     u"RETURNURL=/index.htm&search_string={S}&type=or&NUMBER=0&END=END&"},
    // 17 DRAGONSEEK
    {u"/dragon/dragon.cgi?word={S}&type=%8C%9F%8D%F5&condition=or&limit=60&default=%8C%9F%8D%F5",
     u"/dragon/dragon.cgi?word={S}&type=%8C%9F%8D%F5&condition=and&limit=60&default=%8C%9F%8D%F5",
     u"/dragon/dragon.cgi?word={S}&type=%8C%9F%8D%F5&condition=or&limit=60&default=%8C%9F%8D%F5"},
}};

constexpr int MatildaIndex = 10;

const std::array<QStringView, WorldEngineCount> worldQueryTexts{{
    u"/cgi-bin/WebQuery?searchText={T}",
    u"/cgi-bin/query?pg=q&sc=on&hl=on&q={T}&kl=XX&stype=stext&search.x=31&search.y=14",
    u"/search/directory/results/1,61,home-0,00.html?keyword={T}",
    u"/?MT={T}&submit=SEARCH&SM=MC&DV=0&RG=all&RD=RG&DC=100&DE=2&_v=2&OPs=MDRTP/",
    u"/search.gw?search={T}",
    u"/search?o=1&p={T}&d=y&za=default&h=c&g=0&n=100",
    u"/WW/IS/Titles?qt={T}&col=DC",
    u"/public/aliweb/search/cgi-bin/form?query={T}&searchtype=Substring&types=Any&titlefield=on"
    u"&descriptionfield=on&keywordfield=on&showdescription=on&domain=&hits=",
    u"/linkstar/bin/dosearch-linkstar?keywords={T}&ORIGIN=the-front-page-inc&"
    u"rec-company=&rec-name=&rec-city=&rec-category=&rec-state=&rec-country=",
    u"/cgi-bin/pursuit?matchmode=and&cat=lycos&query={T}&x=31&y=9",
    u"", // Matilda: see matildaQueryText()
    u"/otcgi/llscgi60?db=corp-one&mode=phrase&SearchFor={T}",
    u"/searcher.cgi?onlyrr=0&query={T}",
    u"/se/techsearch.cgi?Action=FilterSearch&QueryMode=Simple&Filter=cmpfilter.hts&ResultTemplate=cmp.hts"
    u"&ViewTemplate=cmpview.hts&"
    u"newsearch=true&publication=All&collname=current&queryText={T}&submitbutton=Search",
}};

QString escapeInFull(QStringView url)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(url.toString()));
}

// Matilda's query carries the partner addresses of the host configuration.
QString matildaQueryText()
{
    return u"/search?lbl="_s + escapeInFull(matildaPartnerHomeUrl()) + u"&lbg="_s
        + escapeInFull(matildaPartnerLogoUrl()) + u"&lbt=Back+To+Matilda&q={T}&fs=web&ss=stop&to=twenty"_s;
}

UrlTemplate builtIn(QStringView text)
{
    // The table above is ours: every entry has its one placeholder.
    return *SplitTemplate(text).url;
}

struct BuiltInQueries
{
    std::array<std::array<UrlTemplate, 3>, JapanEngineCount> japan;
    std::array<UrlTemplate, WorldEngineCount> world;

    BuiltInQueries()
    {
        for (int i = 0; i < JapanEngineCount; ++i)
            for (int c = 0; c < 3; ++c)
                japan[i][c] = builtIn(japanQueryTexts[i][c]);
        for (int i = 0; i < WorldEngineCount; ++i)
            world[i] = i == MatildaIndex ? builtIn(matildaQueryText()) : builtIn(worldQueryTexts[i]);
    }
};

const BuiltInQueries &builtInQueries()
{
    static const BuiltInQueries queries;
    return queries;
}

const EngineEntry &entry(EngineGroup group, int index)
{
    return group == EngineGroup::Japan ? japanEngines.at(index) : worldEngines.at(index);
}

} // namespace

const EngineCaptions &engineCaptions(EngineGroup group, int index)
{
    return entry(group, index).captions;
}

QStringView engineHomePath(EngineGroup group, int index)
{
    return entry(group, index).homePath;
}

QString homePageUrl(EngineGroup group, int index)
{
    return u"http://"_s + engineHosts(group, index).home + engineHomePath(group, index);
}

const UrlTemplate &builtInQuery(EngineGroup group, int index, SearchCondition condition)
{
    const BuiltInQueries &queries = builtInQueries();
    return group == EngineGroup::Japan ? queries.japan.at(index).at(condition) : queries.world.at(index);
}

#include "EngineCatalogue.h"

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

enum class Form { S, SPlus, J, JPlus, E };

struct QueryTemplate
{
    QStringView before;
    Form form;
    QStringView after;
};

// One template per condition: none, AND, OR.
using JapanTemplates = std::array<QueryTemplate, 3>;

constexpr QStringView gooBefore = u"/default.asp?MT=";
constexpr QStringView yahooBefore = u"/bin/search?p=";
constexpr QStringView infoNaviBefore =
    u"/cgi-bin/para?Page=page_index&DB=DB&template=%2Fresults_rbt.html&OPE=AND&Max=10&Querystring=";
constexpr QStringView nttBefore = u"/cgi-bin/ntt-dir-tret?keyword=";
constexpr QStringView nttAllAfter =
    u"&cond=all&condition=%A4%B9%A4%D9%A4%C6%A4%CE%B8%EC%A4%F2%B4%DE%A4%DF%A1%A2&display=%C5%AC%B9%E7%C5%D9%BD%E7";
constexpr QStringView nttAnyAfter =
    u"&cond=all&condition=%A4%A4%A4%BA%A4%EC%A4%AB%A4%CE%B8%EC%A4%F2%B4%DE%A4%DF%A1%A2&display=%C5%AC%B9%E7%C5%D9%BD%E7";
constexpr QStringView netPlazaBefore = u"/cgi-bin/search-renew3.cgi?key=";
constexpr QStringView infoseekBefore = u"/Titles?qt=";
constexpr QStringView infoseekOrAfter = u"&SUBMIT=+%B8%A1%BA%F7+&lk=noframes&svx=10&col=JW&qp=1&nh=100";
constexpr QStringView inetGuide = u"/cgi-bin/fsearch/fsearch.cgi?key=";
constexpr QStringView inetGuideAfter = u"&from=0&n=100&index=netguide";
constexpr QStringView exciteAfter =
    u"&FL_2=-1&FT_2=w&FI_2=&FL_3=0&FT_3=w&FI_3=&"
    u"sort=relevance&showSummary=true&perPage=50&advanced=%81@%83T%81%5B%83%60%81@&mode=advanced&numFields=3&lk=excite_jp";
constexpr QStringView exciteAndBefore = u"/search.gw?c=japan&FL_1=1&FT_1=w&FI_1=";
constexpr QStringView dragonNextBefore = u"/cgi-bin/search/search.cgi?log=0&cate=&item=20&query=";
constexpr QStringView lycosBefore = u"/cgi-bin/pursuit?mtemp=main&query=";
constexpr QStringView lycosAndAfter = u"&npl=matchmode%3Dand%26adv%3D0&cat=jp&results=default&maxhits=100";
constexpr QStringView holeBefore = u"/search.gw?s=";
constexpr QStringView holeAfter = u"&Search=%8C%9F%8D%F5&c=japan&lk=excite_hio_jp";
constexpr QStringView odinOrTemplateBefore = u"/servlets/jerky?key=";
constexpr QStringView odinOrAfter = u"&from=0&go=%8C%9F%8D%F5&idx=0&exp=0&n=10&grp=1";
constexpr QStringView joyBefore = u"/cgi-bin/joy/nph-search.cgi?key=";
constexpr QStringView mondouBefore = u"/cgi-bin/search.cgi?key=";
constexpr QStringView mondouAndAfter = u"&rm=&am=100&tp=ex";
constexpr QStringView netOfficeBefore = u"/link/search.cgi?string=";
constexpr QStringView netOfficeOrAfter = u"&condition=or&section=ALL";
constexpr QStringView dokodaBefore =
    u"/scripts/Moshix2/VCApp/alisesrcregular.dll?MAINURL=/ALISE&failed=/failed.htm&"
    u"RETURNURL=/index.htm&search_string=";
constexpr QStringView dokodaOrAfter = u"&type=or&NUMBER=0&END=END&";
constexpr QStringView dragonSeekBefore = u"/dragon/dragon.cgi?word=";
constexpr QStringView dragonSeekOrAfter = u"&type=%8C%9F%8D%F5&condition=or&limit=60&default=%8C%9F%8D%F5";

const std::array<JapanTemplates, JapanEngineCount> japanTemplates{{
    // 0 goo
    {{{gooBefore, Form::E, u"&WTS=ntt&DE=2&SM=MC&DC=100&_v=2&act.search.x=36&act.search.y=10"},
      {gooBefore, Form::E, u"&WTS=ntt&DE=2&SM=MC&DC=100&_v=2&act.search.x=49&act.search.y=13"},
      {gooBefore, Form::E, u"&WTS=ntt&DE=2&SM=SC&DC=100&_v=2&act.search.x=30&act.search.y=11"}}},
    // 1 YAHOO
    {{{yahooBefore, Form::E, u"&s=a&n=100"},
      {yahooBefore, Form::E, u"&s=a&n=100"},
      {yahooBefore, Form::E, u"&s=o&n=100"}}},
    // 2 Info Navigator
    {{{infoNaviBefore, Form::E, u"&OPE=AND&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=30&y=12"},
      {infoNaviBefore, Form::E, u"&OPE=AND&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=20&y=7"},
      {infoNaviBefore, Form::E, u"&OPE=OR&Max=100&QueryRule=%24QueryString+URL%3D%24URL1&URL1=&x=34&y=15"}}},
    // 3 NTT DIRECTORY
    {{{nttBefore, Form::E, nttAllAfter},
      {nttBefore, Form::E, nttAllAfter},
      {nttBefore, Form::E, nttAnyAfter}}},
    // 4 Alta Vista
    {{{u"/cgi-bin/query?pg=q&sc=on&q=", Form::S, u"&kl=ja&stype=stext&search.x=33&search.y=12"},
      {u"/cgi-bin/query?pg=q&opc=on&enc=sjis&what=web&kl=ja&fmt=%95W%8F%80%8C%60%8E%AE&q=%2B", Form::SPlus,
       u"&search.x=50&search.y=6"},
      {u"/cgi-bin/query?pg=q&opc=on&enc=sjis&what=web&kl=ja&fmt=%95W%8F%80%8C%60%8E%AE&q=", Form::S,
       u"&search.x=38&search.y=4"}}},
    // 5 NETPLAZA
    {{{netPlazaBefore, Form::E,
       u"&condition=and&show_cond=yes&number=100&"
       u"comment=yes&order=date&adult=on&category=no&search.x=28&search.y=21"},
      {netPlazaBefore, Form::E,
       u"&condition=and&show_cond=yes&number=100&"
       u"comment=yes&order=date&adult=on&category=no&search.x=19&search.y=23"},
      {netPlazaBefore, Form::E,
       u"&condition=or&show_cond=yes&number=100&"
       u"comment=yes&order=date&adult=on&category=no&search.x=15&search.y=21"}}},
    // 6 infoseek
    {{{infoseekBefore, Form::E, infoseekOrAfter},
      {infoseekBefore, Form::E, u"&SUBMIT=+%B8%A1%BA%F7+&lk=noframes&svx=10&col=JW&qp=0&nh=100"},
      {infoseekBefore, Form::E, infoseekOrAfter}}},
    // 7 iNETGuide
    {{{inetGuide, Form::S, inetGuideAfter}, {inetGuide, Form::S, inetGuideAfter}, {inetGuide, Form::S, inetGuideAfter}}},
    // 8 excite
    {{{exciteAndBefore, Form::S, exciteAfter},
      {exciteAndBefore, Form::S, exciteAfter},
      {u"/search.gw?c=japan&FL_1=0&FT_1=w&FI_1=", Form::S, exciteAfter}}},
    // 9 DragonNext
    {{{dragonNextBefore, Form::E, u""}, {dragonNextBefore, Form::E, u""}, {dragonNextBefore, Form::E, u""}}},
    // 10 LYCOS
    {{{lycosBefore, Form::S, lycosAndAfter},
      {lycosBefore, Form::S, lycosAndAfter},
      {lycosBefore, Form::S, u"&npl=matchmode%3Dor%26adv%3D0&cat=jp&results=default&maxhits=100"}}},
    // 11 hole-in-one
    {{{holeBefore, Form::S, holeAfter}, {holeBefore, Form::S, holeAfter}, {holeBefore, Form::S, holeAfter}}},
    // 12 ODIN
    {{{odinOrTemplateBefore, Form::J, odinOrAfter},
      {u"/servlets/jerky?key=%2B", Form::JPlus, u"&from=0&go=%8C%9F%8D%F5&idx=0&exp=1&n=10&grp=1"},
      {odinOrTemplateBefore, Form::J, odinOrAfter}}},
    // 13 J.O.Y.
    {{{joyBefore, Form::S, u""}, {joyBefore, Form::S, u""}, {joyBefore, Form::S, u""}}},
    // 14 mondou
    {{{mondouBefore, Form::E, mondouAndAfter},
      {mondouBefore, Form::E, mondouAndAfter},
      {mondouBefore, Form::E, u"&rm=&am=100&tp=hd"}}},
    // 15 Net Office
    {{{netOfficeBefore, Form::S, netOfficeOrAfter},
      {netOfficeBefore, Form::S, u"&condition=and&section=ALL"},
      {netOfficeBefore, Form::S, netOfficeOrAfter}}},
    // 16 DOKODA
    {{{dokodaBefore, Form::S, dokodaOrAfter},
      {dokodaBefore, Form::S, u"&type=and&NUMBER=0&END=END&"},
      {dokodaBefore, Form::S, dokodaOrAfter}}},
    // 17 DRAGONSEEK
    {{{dragonSeekBefore, Form::S, dragonSeekOrAfter},
      {dragonSeekBefore, Form::S, u"&type=%8C%9F%8D%F5&condition=and&limit=60&default=%8C%9F%8D%F5"},
      {dragonSeekBefore, Form::S, dragonSeekOrAfter}}},
}};

struct WorldTemplate
{
    QStringView before;
    QStringView after;
};

constexpr int MatildaIndex = 10;

const std::array<WorldTemplate, WorldEngineCount> worldTemplates{{
    {u"/cgi-bin/WebQuery?searchText=", u""},
    {u"/cgi-bin/query?pg=q&sc=on&hl=on&q=", u"&kl=XX&stype=stext&search.x=31&search.y=14"},
    {u"/search/directory/results/1,61,home-0,00.html?keyword=", u""},
    {u"/?MT=", u"&submit=SEARCH&SM=MC&DV=0&RG=all&RD=RG&DC=100&DE=2&_v=2&OPs=MDRTP/"},
    {u"/search.gw?search=", u""},
    {u"/search?o=1&p=", u"&d=y&za=default&h=c&g=0&n=100"},
    {u"/WW/IS/Titles?qt=", u"&col=DC"},
    {u"/public/aliweb/search/cgi-bin/form?query=",
     u"&searchtype=Substring&types=Any&titlefield=on"
     u"&descriptionfield=on&keywordfield=on&showdescription=on&domain=&hits="},
    {u"/linkstar/bin/dosearch-linkstar?keywords=",
     u"&ORIGIN=the-front-page-inc&"
     u"rec-company=&rec-name=&rec-city=&rec-category=&rec-state=&rec-country="},
    {u"/cgi-bin/pursuit?matchmode=and&cat=lycos&query=", u"&x=31&y=9"},
    {u"", u"&fs=web&ss=stop&to=twenty"}, // Matilda: see matildaBefore()
    {u"/otcgi/llscgi60?db=corp-one&mode=phrase&SearchFor=", u""},
    {u"/searcher.cgi?onlyrr=0&query=", u""},
    {u"/se/techsearch.cgi?Action=FilterSearch&QueryMode=Simple&Filter=cmpfilter.hts&ResultTemplate=cmp.hts"
     u"&ViewTemplate=cmpview.hts&"
     u"newsearch=true&publication=All&collname=current&queryText=",
     u"&submitbutton=Search"},
}};

QString escapeInFull(QStringView url)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(url.toString()));
}

const QString &matildaBefore()
{
    static const QString before = u"/search?lbl="_s + escapeInFull(matildaPartnerHomeUrl())
        + u"&lbg="_s + escapeInFull(matildaPartnerLogoUrl()) + u"&lbt=Back+To+Matilda&q="_s;
    return before;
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

QString plusForm(const QString &form)
{
    QString plus = form;
    return plus.replace(u"%20"_s, u"%20%2B"_s);
}

QString japanQueryUrl(int index, SearchCondition condition, const KeyWordForms &forms, QStringView searchHost)
{
    const QueryTemplate &t = japanTemplates.at(index).at(condition);
    QString form;
    switch (t.form) {
    case Form::S: form = forms.sjis; break;
    case Form::SPlus: form = plusForm(forms.sjis); break;
    case Form::J: form = forms.jis; break;
    case Form::JPlus: form = plusForm(forms.jis); break;
    case Form::E: form = forms.euc; break;
    }
    return u"http://"_s + searchHost + t.before + form + t.after;
}

QString worldKeyWordForm(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString worldQueryUrl(int index, const QString &text, QStringView searchHost)
{
    const WorldTemplate &t = worldTemplates.at(index);
    const QStringView before = index == MatildaIndex ? QStringView(matildaBefore()) : t.before;
    return u"http://"_s + searchHost + before + worldKeyWordForm(text) + t.after;
}

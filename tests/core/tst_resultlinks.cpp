#include "core/engines/EngineDefinitions.h"
#include "core/search/ResultLinks.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(PageLinks)
Q_DECLARE_METATYPE(EngineGroup)

namespace {
// A page whose links are ranked in list order.
PageLinks page(int index, const QStringList &urls)
{
    PageLinks links{EngineGroup::World, index, u"engine %1"_s.arg(index), {}};
    for (int i = 0; i < urls.size(); ++i)
        links.links.append({urls.at(i), QString(), i + 1});
    return links;
}

// "canonical page:rank … (mean)", one line per agreed link.
QStringList described(const QList<AgreedLink> &links)
{
    QStringList lines;
    for (const AgreedLink &link : links) {
        QString line = link.canonical;
        for (const PageHit &hit : link.hits)
            line += u" %1:%2"_s.arg(hit.page).arg(hit.rank);
        lines.append(line + u" (%1)"_s.arg(link.meanRank));
    }
    return lines;
}
// A page's link as collected: flags "n" navigation, "a" advert, "h" hidden.
LinkCandidate candidate(const QString &url, const QString &flags = {})
{
    return {url, u"text of "_s + url, flags.contains(u'n'), flags.contains(u'a'), flags.contains(u'h')};
}

// "rank anchor url", one line per picked link.
QStringList picked(const QList<ResultLink> &links)
{
    QStringList lines;
    for (const ResultLink &link : links)
        lines.append(u"%1 %2 %3"_s.arg(link.rank).arg(link.anchor).arg(link.url));
    return lines;
}
} // namespace

class tst_ResultLinks : public QObject
{
    Q_OBJECT

private slots:
    // Each engine's own redirect, unwrapped to its target; anything else kept.
    void unwrap_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain link") << u"https://example.com/a?q=https://example.org/"_s
                                    << u"https://example.com/a?q=https://example.org/"_s;
        QTest::newRow("/url?q=") << u"https://www.google.com/url?q=https://example.com/a%3Fb%3D1&sa=U&ved=2a"_s
                                 << u"https://example.com/a?b=1"_s;
        QTest::newRow("/url?url= after the search words in q")
            << u"https://www.google.co.jp/url?sa=t&q=example&url=https%3A%2F%2Fexample.com%2Fa&usg=x"_s
            << u"https://example.com/a"_s;
        QTest::newRow("/url relative to the page") << u"/url?q=http://example.com/a&sa=U"_s
                                                   << u"http://example.com/a"_s;
        QTest::newRow("/url?q= with words") << u"https://www.google.com/url?q=example+words"_s
                                            << u"https://www.google.com/url?q=example+words"_s;
        QTest::newRow("/url?q= to a script") << u"https://www.google.com/url?q=javascript:alert(1)"_s
                                             << u"https://www.google.com/url?q=javascript:alert(1)"_s;
        QTest::newRow("/url?q= to ftp") << u"https://www.google.com/url?q=ftp://example.com/a"_s
                                        << u"https://www.google.com/url?q=ftp://example.com/a"_s;
        QTest::newRow("/redirect?url=") << u"https://news.example.net/redirect?url=https%3A%2F%2Fexample.com%2Fa"_s
                                        << u"https://example.com/a"_s;
        QTest::newRow("/link?q=") << u"https://example.net/out/link?q=https%3A%2F%2Fexample.com%2Fa"_s
                                  << u"https://example.com/a"_s;
        QTest::newRow("url= on another path") << u"https://example.net/go?url=https%3A%2F%2Fexample.com%2Fa"_s
                                              << u"https://example.net/go?url=https%3A%2F%2Fexample.com%2Fa"_s;
        QTest::newRow("/l/?uddg=") << u"https://duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.com%2Fa&rut=f00"_s
                                   << u"https://example.com/a"_s;
        QTest::newRow("//host/l/?uddg=") << u"//duckduckgo.com/l/?kh=-1&uddg=https%3A%2F%2Fexample.com%2Fa"_s
                                         << u"https://example.com/a"_s;
        QTest::newRow("uddg= outside /l/") << u"https://duckduckgo.com/?uddg=https%3A%2F%2Fexample.com%2Fa"_s
                                           << u"https://duckduckgo.com/?uddg=https%3A%2F%2Fexample.com%2Fa"_s;
        QTest::newRow("RU= path segment")
            << u"https://r.search.yahoo.com/_ylt=AwrFO;_ylu=Y29sbwM-/RV=2/RE=1700000000/RO=10/"
               "RU=https%3a%2f%2fexample.com%2fa%3fb%3d1/RK=2/RS=x-"_s
            << u"https://example.com/a?b=1"_s;
        QTest::newRow("RU= query") << u"https://rdsig.yahoo.co.jp/r?K=1&RU=https%3A%2F%2Fexample.com%2Fa"_s
                                   << u"https://example.com/a"_s;
        QTest::newRow("/ck/a?u=a1 base64url")
            << u"https://www.bing.com/ck/a?!&&p=0f1e&ptn=3&u=a1aHR0cHM6Ly9leGFtcGxlLmNvbS9wYWdlP2lkPTc&ntb=1"_s
            << u"https://example.com/page?id=7"_s;
        QTest::newRow("/ck/a base64url with - and no padding")
            << u"https://www.bing.com/ck/a?u=a1aHR0cHM6Ly9leGFtcGxlLmNvbS9-dXNlci8&ntb=1"_s
            << u"https://example.com/~user/"_s;
        QTest::newRow("/ck/a without a1") << u"https://www.bing.com/ck/a?u=aHR0cHM6Ly9leGFtcGxlLmNvbS9wYWdl"_s
                                          << u"https://www.bing.com/ck/a?u=aHR0cHM6Ly9leGFtcGxlLmNvbS9wYWdl"_s;
        QTest::newRow("/ck/a not base64") << u"https://www.bing.com/ck/a?u=a1!!*"_s
                                          << u"https://www.bing.com/ck/a?u=a1!!*"_s;
        QTest::newRow("/ck/a to ftp") << u"https://www.bing.com/ck/a?u=a1ZnRwOi8vZXhhbXBsZS5jb20vcGFnZQ"_s
                                      << u"https://www.bing.com/ck/a?u=a1ZnRwOi8vZXhhbXBsZS5jb20vcGFnZQ"_s;
        QTest::newRow("wrapper in a wrapper")
            << u"https://www.google.com/url?q=https%3A%2F%2Fduckduckgo.com%2Fl%2F%3Fuddg%3Dhttps%253A%252F%252F"
               "example.com%252Fa"_s
            << u"https://example.com/a"_s;
        QTest::newRow("not http") << u"mailto:a@example.com?url=https://example.com/"_s
                                  << u"mailto:a@example.com?url=https://example.com/"_s;
    }
    void unwrap()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QCOMPARE(UnwrapRedirect(QUrl(link)), QUrl(target));
    }

    // The text itself, for the callers that keep or show it.
    void canonicalForm_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("all at once") << u"HTTPS://WWW.Example.COM:443/a/./b/?utm_source=x&id=7#top"_s
                                     << u"example.com/a/b?id=7"_s;
        QTest::newRow("root") << u"http://example.com"_s << u"example.com/"_s;
        QTest::newRow("other port") << u"http://example.com:8080/"_s << u"example.com:8080/"_s;
        QTest::newRow("IDN and escapes") << u"https://日本語.jp/caf%c3%a9%7e%2f"_s
                                         << u"xn--wgv71a119e.jp/caf%C3%A9~%2F"_s;
        QTest::newRow("www. as the name itself") << u"https://www.com/"_s << u"www.com/"_s;
        QTest::newRow("IPv6") << u"http://[::1]:8080/a"_s << u"[::1]:8080/a"_s;
        QTest::newRow("mailto") << u"mailto:a@example.com"_s << QString();
        QTest::newRow("script") << u"javascript:void(0)"_s << QString();
        QTest::newRow("ftp") << u"ftp://example.com/a"_s << QString();
        QTest::newRow("relative") << u"/a/b"_s << QString();
    }
    void canonicalForm()
    {
        QFETCH(QString, link);
        QFETCH(QString, canonical);
        QCOMPARE(CanonicalUrl(QUrl(link)), canonical);
    }

    void samePage_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString page = u"https://example.com/page"_s;

        // Redirect wrappers.
        QTest::newRow("/url?q=") << u"https://www.google.com/url?q=https://example.com/page&sa=U"_s << page << true;
        QTest::newRow("/url?url=") << u"https://www.google.co.jp/url?sa=t&q=&url=https%3A%2F%2Fexample.com%2Fpage"_s
                                   << page << true;
        QTest::newRow("relative /url") << u"/url?q=https%3A%2F%2Fexample.com%2Fpage%3Fid%3D7&sa=U"_s
                                       << u"https://example.com/page?id=7"_s << true;
        QTest::newRow("/redirect?url=") << u"https://news.example.org/redirect?url=https%3A%2F%2Fexample.com%2Fpage"_s
                                        << page << true;
        QTest::newRow("/link?q=") << u"https://example.org/link?q=https%3A%2F%2Fexample.com%2Fpage"_s << page << true;
        QTest::newRow("uddg=") << u"https://duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.com%2Fpage&rut=1"_s << page
                               << true;
        QTest::newRow("RU= segment")
            << u"https://r.search.yahoo.com/_ylt=A;_ylu=B/RV=2/RE=1/RO=10/"
               "RU=https%3a%2f%2fexample.com%2fpage/RK=2/RS=C"_s
            << page << true;
        QTest::newRow("RU= query") << u"https://r.example.net/r?RU=https%3A%2F%2Fexample.com%2Fpage&K=1"_s << page
                                   << true;
        QTest::newRow("u=a1") << u"https://www.bing.com/ck/a?!&&p=1&u=a1aHR0cHM6Ly9leGFtcGxlLmNvbS9wYWdl&ntb=1"_s
                              << page << true;
        QTest::newRow("two wrappers")
            << u"https://www.google.com/url?q=https%3A%2F%2Fduckduckgo.com%2Fl%2F%3Fuddg%3Dhttps%253A%252F%252F"
               "example.com%252Fpage"_s
            << page << true;
        // Tracking parameters.
        QTest::newRow("utm_*") << u"https://example.com/page?utm_source=a&utm_medium=b&utm_campaign=c"_s << page
                               << true;
        QTest::newRow("UTM_ in capitals") << u"https://example.com/page?UTM_Source=a"_s << page << true;
        QTest::newRow("click ids between real parameters")
            << u"https://example.com/p?id=7&fbclid=a&lang=ja&gclid=b&msclkid=c"_s
            << u"https://example.com/p?id=7&lang=ja"_s << true;
        QTest::newRow("more click ids") << u"https://example.com/page?dclid=a&yclid=b&srsltid=c&_gl=d"_s << page
                                        << true;
        QTest::newRow("mail, analytics, social")
            << u"https://example.com/page?mc_cid=a&mc_eid=b&_ga=c&igshid=d&ref_src=e"_s << page << true;
        // Host, scheme and port.
        QTest::newRow("www.") << u"https://www.example.com/page"_s << page << true;
        QTest::newRow("case of scheme and host") << u"HTTPS://Example.COM/page"_s << page << true;
        QTest::newRow("http and https") << u"http://example.com/page"_s << page << true;
        QTest::newRow("http port 80") << u"http://example.com:80/page"_s << page << true;
        QTest::newRow("https port 443") << u"https://example.com:443/page"_s << page << true;
        QTest::newRow("host with a final dot") << u"https://example.com./page"_s << page << true;
        QTest::newRow("IDN: Unicode and ACE") << u"https://日本語.jp/page"_s << u"https://xn--wgv71a119e.jp/page"_s
                                              << true;
        QTest::newRow("IDN: capitals and www.") << u"http://www.BÜCHER.de/page"_s
                                                << u"https://xn--bcher-kva.de/page"_s << true;
        // Path, query and fragment.
        QTest::newRow("trailing slash") << u"https://example.com/page/"_s << page << true;
        QTest::newRow("root: / and nothing") << u"https://example.com/"_s << u"https://example.com"_s << true;
        QTest::newRow("dot segments") << u"https://example.com/a/../page"_s << page << true;
        QTest::newRow("fragment") << u"https://example.com/page#section-2"_s << page << true;
        QTest::newRow("empty query") << u"https://example.com/page?"_s << page << true;
        QTest::newRow("empty query and fragment") << u"https://example.com/page/?#top"_s << page << true;
        QTest::newRow("%7e and ~") << u"https://example.com/%7euser/"_s << u"https://example.com/~user"_s << true;
        QTest::newRow("escape in lower case") << u"https://example.com/caf%c3%a9"_s
                                              << u"https://example.com/caf%C3%A9"_s << true;
        QTest::newRow("escape and character") << u"https://example.com/caf%C3%A9"_s
                                              << u"https://example.com/café"_s << true;
        QTest::newRow("escape in the query") << u"https://example.com/s?q=caf%c3%a9&x=a%2Db"_s
                                             << u"https://example.com/s?q=café&x=a-b"_s << true;
        QTest::newRow("reserved escape in lower case") << u"https://example.com/a%2fb"_s
                                                       << u"https://example.com/a%2Fb"_s << true;

        // Different pages.
        QTest::newRow("other path") << u"https://example.com/other"_s << page << false;
        QTest::newRow("path case") << u"https://example.com/Page"_s << page << false;
        QTest::newRow("other value") << u"https://example.com/p?id=7"_s << u"https://example.com/p?id=8"_s << false;
        QTest::newRow("with and without a parameter") << u"https://example.com/page?id=7"_s << page << false;
        QTest::newRow("an ordinary parameter stays") << u"https://example.com/page?source=news"_s << page << false;
        QTest::newRow("other host") << u"https://example.org/page"_s << page << false;
        QTest::newRow("subdomain") << u"https://blog.example.com/page"_s << page << false;
        QTest::newRow("www2. and www.") << u"https://www2.example.com/page"_s << u"https://www.example.com/page"_s
                                        << false;
        QTest::newRow("other port") << u"https://example.com:8443/page"_s << page << false;
        QTest::newRow("other IDN host") << u"https://bücher.de/page"_s << u"https://bucher.de/page"_s << false;
        QTest::newRow("escaped slash") << u"https://example.com/a%2Fb"_s << u"https://example.com/a/b"_s << false;
        QTest::newRow("escaped ampersand") << u"https://example.com/s?q=a%26b"_s << u"https://example.com/s?q=a&b"_s
                                           << false;
        QTest::newRow("wrapper to another page") << u"https://www.google.com/url?q=https://example.com/other"_s
                                                 << page << false;
        QTest::newRow("url= on an ordinary path") << u"https://example.com/go?url=https://example.com/page"_s
                                                  << page << false;
        QTest::newRow("a search for an address") << u"https://example.com/search?q=https://example.com/page"_s
                                                 << page << false;
    }
    void samePage()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString first = CanonicalUrl(QUrl(a));
        const QString second = CanonicalUrl(QUrl(b));
        QVERIFY(!first.isEmpty());
        QVERIFY(!second.isEmpty());
        if (same)
            QCOMPARE(first, second);
        else
            QVERIFY2(first != second, qPrintable(first));
    }

    void agreement_data()
    {
        QTest::addColumn<QList<PageLinks>>("pages");
        QTest::addColumn<QStringList>("agreed");
        QTest::newRow("one link in three forms")
            << QList<PageLinks>{page(0, {u"https://www.example.com/a?utm_source=x"_s, u"https://example.com/b"_s}),
                                page(1, {u"http://example.net/"_s, u"/url?q=http://example.com/a/&sa=U"_s}),
                                page(2, {u"https://duckduckgo.com/l/?uddg=https%3A%2F%2FEXAMPLE.com%2Fa%23top"_s})}
            << QStringList{u"example.com/a 0:1 1:2 2:1 (1.33333)"_s};
        QTest::newRow("a repeat counts once, at its best rank")
            << QList<PageLinks>{{EngineGroup::Japan, 3, u"j"_s,
                                 {{u"https://example.com/a"_s, {}, 5}, {u"https://example.com/x"_s, {}, 6},
                                  {u"http://www.example.com/a/"_s, {}, 2}, {u"https://example.com/a#b"_s, {}, 7}}},
                                page(1, {u"https://example.com/y"_s, u"https://example.com/a"_s})}
            << QStringList{u"example.com/a 0:2 1:2 (2)"_s};
        QTest::newRow("a repeat in one page is no agreement")
            << QList<PageLinks>{page(0, {u"https://example.com/a"_s, u"https://www.example.com/a"_s}),
                                page(1, {u"https://example.com/b"_s})}
            << QStringList();
        QTest::newRow("most pages first")
            << QList<PageLinks>{page(0, {u"https://example.com/two"_s, u"https://example.com/three"_s}),
                                page(1, {u"https://example.com/two"_s, u"https://example.com/x"_s,
                                         u"https://example.com/three"_s}),
                                page(2, {u"https://example.com/y"_s, u"https://example.com/z"_s,
                                         u"https://example.com/three"_s})}
            << QStringList{u"example.com/three 0:2 1:3 2:3 (2.66667)"_s, u"example.com/two 0:1 1:1 (1)"_s};
        QTest::newRow("then the better mean rank")
            << QList<PageLinks>{page(0, {u"https://example.com/x"_s, u"https://example.com/a"_s,
                                         u"https://example.com/z"_s}),
                                page(1, {u"https://example.com/z"_s, u"https://example.com/y"_s,
                                         u"https://example.com/w"_s, u"https://example.com/a"_s})}
            << QStringList{u"example.com/z 0:3 1:1 (2)"_s, u"example.com/a 0:2 1:4 (3)"_s};
        QTest::newRow("then the canonical text")
            << QList<PageLinks>{page(0, {u"https://example.com/b"_s, u"https://example.com/a"_s}),
                                page(1, {u"https://example.com/a"_s, u"https://example.com/b"_s})}
            << QStringList{u"example.com/a 0:2 1:1 (1.5)"_s, u"example.com/b 0:1 1:2 (1.5)"_s};
        QTest::newRow("only http(s) links count")
            << QList<PageLinks>{page(0, {u"mailto:a@example.com"_s, u"javascript:void(0)"_s, u"/a"_s}),
                                page(1, {u"mailto:a@example.com"_s, u"javascript:void(0)"_s, u"/a"_s})}
            << QStringList();
        QTest::newRow("no page") << QList<PageLinks>() << QStringList();
    }
    void agreement()
    {
        QFETCH(QList<PageLinks>, pages);
        QFETCH(QStringList, agreed);
        QCOMPARE(described(Agreement(pages)), agreed);
    }

    // A page may give a link without text (an image link); another page's text serves.
    void agreementTakesTheFirstTitle()
    {
        const QList<PageLinks> pages{{EngineGroup::Japan, 0, u"j"_s, {{u"https://example.com/a"_s, {}, 1}}},
                                     {EngineGroup::World, 0, u"w"_s, {{u"https://example.com/a"_s, u"A"_s, 1}}},
                                     {EngineGroup::World, 1, u"v"_s, {{u"https://example.com/a"_s, u"B"_s, 1}}}};
        const QList<AgreedLink> agreed = Agreement(pages);
        QCOMPARE(agreed.size(), 1);
        QCOMPARE(agreed.first().title, u"A"_s);
    }

    // The engine's own site: its hosts and the hosts under the same name.
    void engineSite_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("siteHosts");
        QTest::addColumn<bool>("own");
        const QStringList yahoo{u"www.yahoo.co.jp"_s, u"search.yahoo.co.jp"_s};
        QTest::newRow("the search host") << u"search.yahoo.co.jp"_s << yahoo << true;
        QTest::newRow("another service of the site") << u"news.yahoo.co.jp"_s << yahoo << true;
        QTest::newRow("the site's name itself") << u"yahoo.co.jp"_s << yahoo << true;
        QTest::newRow("deeper under the site") << u"a.b.yahoo.co.jp"_s << yahoo << true;
        QTest::newRow("case and a final dot") << u"News.Yahoo.CO.JP."_s << yahoo << true;
        QTest::newRow("another site under co.jp") << u"example.co.jp"_s << yahoo << false;
        QTest::newRow("a name that only ends alike") << u"notyahoo.co.jp"_s << yahoo << false;
        QTest::newRow("a three-label name under co.jp is its own site")
            << u"shop.example.co.jp"_s << QStringList{u"example.co.jp"_s} << true;
        QTest::newRow("and not co.jp's") << u"other.co.jp"_s << QStringList{u"example.co.jp"_s} << false;
        QTest::newRow("two labels") << u"www.example.com"_s << QStringList{u"example.com"_s} << true;
        QTest::newRow("under a .com host") << u"images.example.com"_s << QStringList{u"search.example.com"_s}
                                           << true;
        QTest::newRow("another .com") << u"example.net"_s << QStringList{u"search.example.com"_s} << false;
        QTest::newRow("a university's department") << u"mondou.kuamp.kyoto-u.ac.jp"_s
                                                   << QStringList{u"www.kuamp.kyoto-u.ac.jp"_s} << true;
        QTest::newRow("not the whole university") << u"www.kyoto-u.ac.jp"_s
                                                  << QStringList{u"www.kuamp.kyoto-u.ac.jp"_s} << false;
        QTest::newRow("an IP address is its own site") << u"127.0.0.1"_s << QStringList{u"127.0.0.1"_s} << true;
        QTest::newRow("and no other") << u"10.0.0.1"_s << QStringList{u"127.0.0.1"_s} << false;
        QTest::newRow("no site") << u"example.com"_s << QStringList() << false;
    }
    void engineSite()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, siteHosts);
        QFETCH(bool, own);
        QCOMPARE(OnEngineSite(host, siteHosts), own);
    }

    // Built in, the home and search hosts; repointed, the hosts engines.ini gives.
    void engineSiteHosts_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<EngineGroup>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("hosts");
        QTest::newRow("built in") << QByteArray() << EngineGroup::Japan << 1
                                  << QStringList{u"www.yahoo.co.jp"_s, u"search.yahoo.co.jp"_s};
        QTest::newRow("built in, one host") << QByteArray() << EngineGroup::World << 0
                                            << QStringList{u"www.webcrawler.com"_s};
        QTest::newRow("home and a query repointed")
            << QByteArray("[Japan1]\nHome=https://Portal.Example.test/\nQueryAnd=https://find.example.test/s?q={E}\n")
            << EngineGroup::Japan << 1
            << QStringList{u"portal.example.test"_s, u"search.yahoo.co.jp"_s, u"find.example.test"_s};
        QTest::newRow("overseas query repointed") << QByteArray("[World0]\nQuery=http://127.0.0.1:8080/?q={T}\n")
                                                  << EngineGroup::World << 0
                                                  << QStringList{u"www.webcrawler.com"_s, u"127.0.0.1"_s};
    }
    void engineSiteHosts()
    {
        QFETCH(QByteArray, ini);
        QFETCH(EngineGroup, group);
        QFETCH(int, index);
        QFETCH(QStringList, hosts);
        EngineDefinitions definitions;
        definitions.parse(ini);
        QCOMPARE(EngineSiteHosts(definitions.slot(group, index), group, index), hosts);
    }

    // The result links among a page's links, in page order.
    void pick_data()
    {
        QTest::addColumn<QList<LinkCandidate>>("links");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("results");
        const QStringList site{u"search.example.jp"_s};
        QTest::newRow("results ranked in page order, the rest skipped")
            << QList<LinkCandidate>{candidate(u"http://search.example.jp/help"_s),
                                    candidate(u"https://partner.test/"_s, u"n"_s),
                                    candidate(u"https://one.test/a"_s),
                                    candidate(u"https://advertiser.test/"_s, u"a"_s),
                                    candidate(u"https://hidden.test/"_s, u"h"_s),
                                    candidate(u"http://news.example.jp/today"_s),
                                    candidate(u"https://two.test/"_s),
                                    candidate(u"mailto:someone@example.test"_s),
                                    candidate(u"javascript:void(0)"_s),
                                    candidate(u"https://three.test/?utm_source=x"_s)}
            << false
            << QStringList{u"1 2 https://one.test/a"_s, u"2 6 https://two.test/"_s,
                           u"3 9 https://three.test/?utm_source=x"_s};
        QTest::newRow("a redirect of the engine's own counts as its target")
            << QList<LinkCandidate>{candidate(u"http://search.example.jp/url?q=https://one.test/a&sa=U"_s),
                                    candidate(u"http://r.example.jp/RU=https%3a%2f%2ftwo.test%2f/RK=2"_s),
                                    candidate(u"http://search.example.jp/url?q=http://news.example.jp/"_s)}
            << false << QStringList{u"1 0 https://one.test/a"_s, u"2 1 https://two.test/"_s};
        QTest::newRow("a result again keeps its first rank")
            << QList<LinkCandidate>{candidate(u"https://one.test/a"_s), candidate(u"https://two.test/"_s),
                                    candidate(u"https://www.one.test/a/#more"_s), candidate(u"https://three.test/"_s)}
            << false
            << QStringList{u"1 0 https://one.test/a"_s, u"2 1 https://two.test/"_s,
                           u"1 2 https://www.one.test/a/#more"_s, u"3 3 https://three.test/"_s};
        QTest::newRow("chosen by the selector: every http(s) link counts")
            << QList<LinkCandidate>{candidate(u"http://search.example.jp/help"_s),
                                    candidate(u"https://partner.test/"_s, u"nah"_s),
                                    candidate(u"ftp://files.test/"_s)}
            << true
            << QStringList{u"1 0 http://search.example.jp/help"_s, u"2 1 https://partner.test/"_s};
        QTest::newRow("no links") << QList<LinkCandidate>() << false << QStringList();
    }
    void pick()
    {
        QFETCH(QList<LinkCandidate>, links);
        QFETCH(bool, selected);
        QFETCH(QStringList, results);
        QCOMPARE(picked(PickResultLinks(links, {u"search.example.jp"_s}, selected)), results);
    }

    // A page's link text, spaces tidied, becomes the result's title.
    void pickKeepsTheText()
    {
        const QList<ResultLink> links = PickResultLinks({{u"https://one.test/"_s, u"  Example\n  page "_s}}, {}, false);
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().title, u"Example page"_s);
    }

    // Badges go on every link of an agreed result, a repeat included, and say
    // how many of the search's windows return it, which and at what rank.
    void marks_data()
    {
        QTest::addColumn<QList<PageLinks>>("pages");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QStringList>("marks"); // "page anchor text tooltip"
        const auto link = [](const QString &url, int rank, int anchor) { return ResultLink{url, {}, rank, anchor}; };
        QTest::newRow("two of three windows")
            << QList<PageLinks>{{EngineGroup::Japan, 0, u"goo"_s,
                                 {link(u"https://one.test/"_s, 1, 4), link(u"https://two.test/"_s, 2, 6)}},
                                {EngineGroup::Japan, 3, u"NTT"_s, {link(u"https://three.test/"_s, 1, 0)}},
                                {EngineGroup::World, 2, u"SNAP"_s,
                                 {link(u"https://x.test/"_s, 1, 1), link(u"http://www.one.test"_s, 2, 3)}}}
            << 3 << QStringList{u"0 4 2/3 goo: 1位|SNAP: 2位"_s, u"2 3 2/3 goo: 1位|SNAP: 2位"_s};
        QTest::newRow("a repeat on a page carries a badge too")
            << QList<PageLinks>{{EngineGroup::Japan, 0, u"goo"_s,
                                 {link(u"https://one.test/"_s, 1, 0), link(u"https://one.test/#top"_s, 1, 5)}},
                                {EngineGroup::World, 0, u"Lycos"_s, {link(u"https://one.test/"_s, 3, 2)}}}
            << 5 << QStringList{u"0 0 2/5 goo: 1位|Lycos: 3位"_s, u"0 5 2/5 goo: 1位|Lycos: 3位"_s,
                                u"1 2 2/5 goo: 1位|Lycos: 3位"_s};
        QTest::newRow("nothing shared")
            << QList<PageLinks>{{EngineGroup::Japan, 0, u"goo"_s, {link(u"https://one.test/"_s, 1, 0)}},
                                {EngineGroup::Japan, 1, u"YAHOO"_s, {link(u"https://two.test/"_s, 1, 0)}}}
            << 2 << QStringList();
    }
    void marks()
    {
        QFETCH(QList<PageLinks>, pages);
        QFETCH(int, windows);
        QFETCH(QStringList, marks);
        const QList<QList<LinkMark>> shown = AgreementMarks(pages, Agreement(pages), windows);
        QCOMPARE(shown.size(), pages.size());
        QStringList lines;
        for (int p = 0; p < shown.size(); ++p) {
            for (const LinkMark &mark : shown.at(p))
                lines.append(u"%1 %2 %3 %4"_s.arg(p).arg(mark.anchor).arg(mark.text, QString(mark.toolTip).replace(u'\n', u'|')));
        }
        QCOMPARE(lines, marks);
    }
};

QTEST_APPLESS_MAIN(tst_ResultLinks)
#include "tst_resultlinks.moc"

#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QList>
#include <QString>
#include <QUrl>

struct EngineSlot;

// The target of a link that an engine wraps in its own redirect, unwrapped
// again while the target is itself such a link (a few levels); the link itself
// when it is no wrapper or its target is not an absolute http(s) address.
// Wrappers, on any host: "/url", "/redirect" or "/link" with "url=" or "q=";
// "/l/" with "uddg="; a path segment "RU=<target>" or a query "RU=<target>";
// "/ck/a" with "u=a1<base64url of the target>".
QUrl UnwrapRedirect(const QUrl &link);

// One text for all the addresses of one page, to compare links; empty when
// the link (unwrapped) is not http(s). The form has no scheme, as http and
// https count as one: "host[:port]/path[?query]", for example
// "example.com/a/b?id=7". Redirects are unwrapped; the host is lower case, in
// ACE form ("xn--…"), without a leading "www." label or a trailing dot; the
// default port (80 for http, 443 for https), user info and fragment are
// dropped; "." and ".." segments are resolved and trailing slashes removed
// (the root path is "/"); the query loses its empty parameters and the
// tracking parameters, the others keep their order; percent-encoding is "%XX"
// with upper-case hex, except for the unreserved characters (letters, digits,
// "-._~"), which are written as themselves.
// Tracking parameters (names compared case-blind): every utm_*, _hsenc, _hsmi,
// fbclid, gclid, gclsrc, dclid, gbraid, wbraid, msclkid, yclid, ysclid,
// twclid, ttclid, li_fat_id, igshid, srsltid, mc_cid, mc_eid, _ga, _gl,
// ref_src, ref_url, mkt_tok.
QString CanonicalUrl(const QUrl &link);

// One result link of a page.
struct ResultLink
{
    QString url;
    QString title;
    int rank = 0; // from 1, in page order
    int anchor = -1; // the page's link it came from, in the order collected
    QString canonical{}; // CanonicalUrl(url); empty: worked out where needed
};

// The result links of one engine's page.
struct PageLinks
{
    EngineGroup group = EngineGroup::Japan;
    int index = 0;
    QString engine; // its caption, as the user named it
    QList<ResultLink> links;
};

// A page that returned an agreed link, and the link's best rank there.
struct PageHit
{
    int page = 0; // position in the list given to Agreement
    int rank = 0;

    bool operator==(const PageHit &other) const { return page == other.page && rank == other.rank; }
};

// A link that several pages returned.
struct AgreedLink
{
    QString canonical; // CanonicalUrl
    QString title;     // the first non-empty title, in page then link order
    QString url;       // the first link's address, unwrapped
    QList<PageHit> hits; // in page order, each page once
    double meanRank = 0;
};

// The links that at least two pages returned (compared by CanonicalUrl; a
// page counts once per link, at its best rank), most pages first, then the
// best mean rank, then the canonical text. Links that are not http(s) are
// left out. Linear in the number of links, then a sort of the agreed ones.
QList<AgreedLink> Agreement(const QList<PageLinks> &pages);

// A link of a page, as the result window collected it in page order.
struct LinkCandidate
{
    QString url; // absolute, as the page gives it
    QString text{};
    bool navigation = false; // inside a page's navigation, header or footer
    bool advert = false;     // marked as an advertisement
    bool hidden = false;     // takes no room on the page
};

// The hosts of the engine's own site: those of its home page and search
// addresses, the built-in ones or those engines.ini gives.
QStringList EngineSiteHosts(const EngineSlot &slot, EngineGroup group, int index);
// Whether `host` belongs to the site of one of `siteHosts`: the host itself,
// or any host under its name less the first label ("search.example.co.jp"
// and "www.example.co.jp" are one site, "example.co.jp" stays whole).
bool OnEngineSite(const QString &host, const QStringList &siteHosts);

// The result links among a page's links, ranked from 1 in page order (a link
// that comes again keeps its first rank). Links the engine wraps in its own
// redirect count as their target. `selected`: the engine's selector chose the
// links, all of which count; otherwise links of navigation, advertisements,
// hidden links and links to the engine's own site are skipped. Links that are
// not http(s) never count.
QList<ResultLink> PickResultLinks(const QList<LinkCandidate> &links, const QStringList &siteHosts, bool selected);

// The badge of one result link.
struct LinkMark
{
    int anchor = -1; // ResultLink::anchor
    QString text{};    // "3/5": the pages that return it / the windows of the search
    QString toolTip{}; // those pages' engines and their ranks, a line each

    bool operator==(const LinkMark &other) const
    {
        return anchor == other.anchor && text == other.text && toolTip == other.toolTip;
    }
};

// The badges of each page (in the order of `pages`): one for every link of
// the page that `agreed` (Agreement of the same pages) holds; `windows` is the
// number of the search's windows. Linear in the number of links.
QList<QList<LinkMark>> AgreementMarks(const QList<PageLinks> &pages, const QList<AgreedLink> &agreed, int windows);

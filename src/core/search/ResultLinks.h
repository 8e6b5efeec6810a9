#pragma once

#include "core/engines/EngineCatalogue.h"

#include <QList>
#include <QString>
#include <QUrl>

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
    QList<PageHit> hits; // in page order, each page once
    double meanRank = 0;
};

// The links that at least two pages returned (compared by CanonicalUrl; a
// page counts once per link, at its best rank), most pages first, then the
// best mean rank, then the canonical text. Links that are not http(s) are
// left out. Linear in the number of links, then a sort of the agreed ones.
QList<AgreedLink> Agreement(const QList<PageLinks> &pages);

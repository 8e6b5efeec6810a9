#include "core/search/ResultLinks.h"

#include "core/engines/EngineDefinitions.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Deeper nests are not made by engines; the bound keeps a crafted link cheap.
constexpr int MaxRedirectLevels = 4;

bool httpScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https";
}

// `text` as an absolute http(s) address with a host.
std::optional<QUrl> httpTarget(const QString &text)
{
    const QUrl target(text);
    if (!target.isValid() || !httpScheme(target.scheme()) || target.host().isEmpty())
        return std::nullopt;
    return target;
}

// The percent-decoded value of the first parameter `key` of an encoded query.
std::optional<QString> queryValue(QStringView query, QStringView key)
{
    for (const QStringView item : query.tokenize(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals == key.size() && item.startsWith(key))
            return QUrl::fromPercentEncoding(item.mid(equals + 1).toLatin1());
    }
    return std::nullopt;
}

std::optional<QUrl> unwrapOnce(const QUrl &link)
{
    if (!link.scheme().isEmpty() && !httpScheme(link.scheme()))
        return std::nullopt;
    const QString path = link.path(QUrl::FullyEncoded);
    const QString query = link.query(QUrl::FullyEncoded);
    const auto fromQuery = [&query](QStringView key) -> std::optional<QUrl> {
        const std::optional<QString> value = queryValue(query, key);
        return value ? httpTarget(*value) : std::nullopt;
    };

    const QString lowerPath = path.toLower();
    if (lowerPath.endsWith(u"/url") || lowerPath.endsWith(u"/redirect") || lowerPath.endsWith(u"/link")) {
        // Google's own form carries the search words in an empty or non-URL "q".
        if (auto target = fromQuery(u"url"))
            return target;
        if (auto target = fromQuery(u"q"))
            return target;
    }
    if (path == u"/l/" || path == u"/l") {
        if (auto target = fromQuery(u"uddg"))
            return target;
    }
    if (path == u"/ck/a") {
        const std::optional<QString> u = queryValue(query, u"u");
        if (u && u->startsWith(u"a1")) {
            const auto decoded = QByteArray::fromBase64Encoding(
                u->mid(2).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                if (auto target = httpTarget(QString::fromUtf8(*decoded)))
                    return target;
        }
    }
    for (const QStringView segment : QStringView(path).tokenize(u'/')) {
        if (segment.startsWith(u"RU="))
            return httpTarget(QUrl::fromPercentEncoding(segment.mid(3).toLatin1()));
    }
    return fromQuery(u"RU");
}

bool trackingParameter(QStringView key)
{
    static constexpr std::array<QStringView, 23> Names{
        u"_hsenc", u"_hsmi", u"fbclid", u"gclid", u"gclsrc", u"dclid", u"gbraid", u"wbraid",
        u"msclkid", u"yclid", u"ysclid", u"twclid", u"ttclid", u"li_fat_id", u"igshid", u"srsltid",
        u"mc_cid", u"mc_eid", u"_ga", u"_gl", u"ref_src", u"ref_url", u"mkt_tok"};
    if (key.startsWith(u"utm_", Qt::CaseInsensitive))
        return true;
    return std::any_of(Names.begin(), Names.end(),
                       [key](QStringView name) { return key.compare(name, Qt::CaseInsensitive) == 0; });
}

QString canonicalHost(const QUrl &url)
{
    QString host = QString::fromLatin1(QUrl::toAce(url.host()));
    if (host.isEmpty()) // an IP address, or a name that has no ACE form
        host = url.host();
    host = host.toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    // "www.com" is a name of its own, not "com".
    if (host.startsWith(u"www.") && host.indexOf(u'.', 4) > 0)
        host.remove(0, 4);
    if (host.contains(u':'))
        host = QChar(u'[') + host + QChar(u']');
    return host;
}
QString canonicalOf(const ResultLink &link)
{
    return link.canonical.isEmpty() ? CanonicalUrl(QUrl(link.url)) : link.canonical;
}

QString plainHost(const QString &host)
{
    QString plain = host.toLower();
    if (plain.endsWith(u'.'))
        plain.chop(1);
    return plain;
}

// A second-level name that registries hand out under a country code ("co.jp",
// "ne.jp", "ac.jp", "co.uk", "com.au"): no site of its own.
bool registryName(QStringView second, QStringView top)
{
    return top.size() == 2 && second.size() <= 3;
}

// The host less its first label, where that leaves a name of its own.
QString siteOf(const QString &host)
{
    if (host.contains(u':') || host.isEmpty() || host.back().isDigit()) // an IP address
        return host;
    const QList<QStringView> labels = QStringView(host).split(u'.');
    if (labels.size() < 3 || (labels.size() == 3 && registryName(labels.at(1), labels.at(2))))
        return host;
    return host.mid(labels.first().size() + 1);
}
} // namespace

QUrl UnwrapRedirect(const QUrl &link)
{
    QUrl current = link;
    for (int level = 0; level < MaxRedirectLevels; ++level) {
        std::optional<QUrl> target = unwrapOnce(current);
        if (!target)
            break;
        current = std::move(*target);
    }
    return current;
}

QString CanonicalUrl(const QUrl &link)
{
    const QUrl url = UnwrapRedirect(link).adjusted(QUrl::NormalizePathSegments);
    const QString scheme = url.scheme();
    if (!url.isValid() || !httpScheme(scheme) || url.host().isEmpty())
        return {};

    QString canonical = canonicalHost(url);
    const int port = url.port();
    if (port >= 0 && !(port == 80 && scheme == u"http") && !(port == 443 && scheme == u"https"))
        canonical += u':' + QString::number(port);

    // QUrl writes escapes one way already: unreserved characters decoded, hex in upper case.
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    canonical += path.isEmpty() ? u"/"_s : path;

    QChar separator = u'?';
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QStringView parameter : QStringView(query).tokenize(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (trackingParameter(equals < 0 ? parameter : parameter.first(equals)))
            continue;
        canonical += separator + parameter;
        separator = u'&';
    }
    return canonical;
}

QList<AgreedLink> Agreement(const QList<PageLinks> &pages)
{
    QList<AgreedLink> links;
    QHash<QString, qsizetype> byCanonical;
    for (int page = 0; page < pages.size(); ++page) {
        for (const ResultLink &link : pages.at(page).links) {
            QString canonical = canonicalOf(link);
            if (canonical.isEmpty())
                continue;
            const auto found = byCanonical.constFind(canonical);
            if (found == byCanonical.cend()) {
                byCanonical.insert(canonical, links.size());
                links.append({std::move(canonical), link.title, UnwrapRedirect(QUrl(link.url)).toString(),
                              {{page, link.rank}}, 0});
                continue;
            }
            AgreedLink &agreed = links[*found];
            if (agreed.title.isEmpty())
                agreed.title = link.title;
            // Pages come in order, so a repeat within this page is the last hit.
            PageHit &last = agreed.hits.last();
            if (last.page == page)
                last.rank = std::min(last.rank, link.rank);
            else
                agreed.hits.append({page, link.rank});
        }
    }

    links.removeIf([](const AgreedLink &link) { return link.hits.size() < 2; });
    for (AgreedLink &link : links) {
        double sum = 0;
        for (const PageHit &hit : link.hits)
            sum += hit.rank;
        link.meanRank = sum / double(link.hits.size());
    }
    std::sort(links.begin(), links.end(), [](const AgreedLink &a, const AgreedLink &b) {
        if (a.hits.size() != b.hits.size())
            return a.hits.size() > b.hits.size();
        if (a.meanRank != b.meanRank)
            return a.meanRank < b.meanRank;
        return a.canonical < b.canonical;
    });
    return links;
}

QStringList EngineSiteHosts(const EngineSlot &slot, EngineGroup group, int index)
{
    QStringList hosts;
    const auto add = [&hosts](const QString &host) {
        const QString plain = plainHost(host);
        if (!plain.isEmpty() && !hosts.contains(plain))
            hosts.append(plain);
    };
    add(QUrl(slot.home).host());
    for (const EngineQuery &query : slot.query)
        add(query.relative ? engineHosts(group, index).search.toString() : QUrl(query.url.before).host());
    return hosts;
}

bool OnEngineSite(const QString &host, const QStringList &siteHosts)
{
    const QString plain = plainHost(host);
    for (const QString &siteHost : siteHosts) {
        const QString site = siteOf(plainHost(siteHost));
        if (plain == site || (plain.endsWith(site) && plain.at(plain.size() - site.size() - 1) == u'.'))
            return true;
    }
    return false;
}

QList<ResultLink> PickResultLinks(const QList<LinkCandidate> &links, const QStringList &siteHosts, bool selected)
{
    QList<ResultLink> picked;
    QHash<QString, int> ranks;
    for (int i = 0; i < links.size(); ++i) {
        const LinkCandidate &link = links.at(i);
        if (!selected && (link.navigation || link.advert || link.hidden))
            continue;
        const QUrl target = UnwrapRedirect(QUrl(link.url));
        const QString canonical = CanonicalUrl(target);
        if (canonical.isEmpty() || (!selected && OnEngineSite(target.host(), siteHosts)))
            continue;
        int rank = int(ranks.size()) + 1;
        if (const auto known = ranks.constFind(canonical); known != ranks.cend())
            rank = *known;
        else
            ranks.insert(canonical, rank);
        picked.append({target.toString(QUrl::FullyEncoded), link.text.simplified(), rank, i, canonical});
    }
    return picked;
}

QList<QList<LinkMark>> AgreementMarks(const QList<PageLinks> &pages, const QList<AgreedLink> &agreed, int windows)
{
    QHash<QString, qsizetype> byCanonical;
    byCanonical.reserve(agreed.size());
    for (qsizetype i = 0; i < agreed.size(); ++i)
        byCanonical.insert(agreed.at(i).canonical, i);
    // Each agreed link's badge, made when a page first needs it.
    QList<LinkMark> badges(agreed.size());

    QList<QList<LinkMark>> marks(pages.size());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const ResultLink &link : pages.at(p).links) {
            const auto found = byCanonical.constFind(canonicalOf(link));
            if (found == byCanonical.cend())
                continue;
            LinkMark &badge = badges[*found];
            if (badge.text.isEmpty()) {
                const AgreedLink &agreedLink = agreed.at(*found);
                QStringList lines;
                for (const PageHit &hit : agreedLink.hits)
                    lines.append(pages.value(hit.page).engine + u": "_s + QString::number(hit.rank) + u"位"_s);
                badge.text = QString::number(agreedLink.hits.size()) + u'/' + QString::number(windows);
                badge.toolTip = lines.join(u'\n');
            }
            marks[p].append({link.anchor, badge.text, badge.toolTip});
        }
    }
    return marks;
}

#include "core/browser/LoadOutcome.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// The browser's network error numbers this classing tells apart.
constexpr int errorAborted = -3;
constexpr int errorTimedOut = -7;
constexpr int errorConnectionClosed = -100;
constexpr int errorConnectionRefused = -102;
constexpr int errorNameNotResolved = -105;
constexpr int errorConnectionTimedOut = -118;
constexpr int errorNameResolutionFailed = -137;
constexpr int errorEmptyResponse = -324;

bool certificateError(int code)
{
    // Chromium numbers its certificate errors from -200 to -299.
    return code <= -200 && code > -300;
}

} // namespace

bool LoadWasReplaced(const LoadEnd &end)
{
    return end.status == LoadEnd::Status::Failed && end.code == errorAborted
        && end.domain != LoadEnd::Domain::HttpStatus;
}

QString SiteOfHost(const QString &host)
{
    QString name = host.toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    // An address is its own site.
    static const QRegularExpression ipv4(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s);
    if (name.contains(u':') || ipv4.match(name).hasMatch())
        return name;
    const QStringList labels = name.split(u'.');
    if (labels.size() <= 2)
        return name;
    static const QStringList generic{u"co"_s, u"ne"_s, u"or"_s, u"ac"_s, u"go"_s, u"ed"_s, u"gr"_s, u"lg"_s,
                                     u"ad"_s, u"com"_s, u"net"_s, u"org"_s, u"gov"_s, u"edu"_s};
    const qsizetype n = labels.size();
    const int kept = labels.at(n - 1).size() == 2 && generic.contains(labels.at(n - 2)) ? 3 : 2;
    return labels.mid(n - kept).join(u'.');
}

ProbeOutcome ClassifyLoad(const QUrl &requested, const LoadEnd &end)
{
    ProbeOutcome outcome;
    if (end.domain == LoadEnd::Domain::HttpStatus && end.code >= 400) {
        outcome.kind = HealthClass::HttpError;
        outcome.httpStatus = end.code;
        return outcome;
    }
    if (end.status == LoadEnd::Status::Stopped) {
        outcome.kind = HealthClass::OtherError;
        outcome.detail = u"中止しました"_s;
        return outcome;
    }
    if (end.status == LoadEnd::Status::Failed) {
        if (end.domain == LoadEnd::Domain::Certificate || certificateError(end.code)) {
            outcome.kind = HealthClass::Certificate;
        } else if (end.domain == LoadEnd::Domain::Dns || end.code == errorNameNotResolved
                   || end.code == errorNameResolutionFailed) {
            outcome.kind = HealthClass::NoHost;
        } else if (end.code == errorConnectionRefused || end.code == errorConnectionClosed
                   || end.code == errorEmptyResponse) {
            outcome.kind = HealthClass::Refused;
        } else if (end.code == errorTimedOut || end.code == errorConnectionTimedOut) {
            outcome.kind = HealthClass::Timeout;
        } else {
            outcome.kind = HealthClass::OtherError;
        }
        if (outcome.kind == HealthClass::OtherError || outcome.kind == HealthClass::Certificate)
            outcome.detail = end.errorText;
        return outcome;
    }
    if (end.domain == LoadEnd::Domain::HttpStatus)
        outcome.httpStatus = end.code;
    if (!end.url.host().isEmpty() && SiteOfHost(end.url.host()) != SiteOfHost(requested.host())) {
        outcome.kind = HealthClass::Moved;
        outcome.target = end.url.toString(QUrl::FullyEncoded);
    }
    return outcome;
}

#include "core/engines/EngineHealth.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ClassName
{
    HealthClass kind;
    QStringView token;
    QStringView text;
};

constexpr std::array<ClassName, 8> classNames{{
    {HealthClass::Ok, u"ok", u"正常"},
    {HealthClass::Moved, u"moved", u"移転"},
    {HealthClass::HttpError, u"http", u"HTTP ｴﾗｰ"},
    {HealthClass::OtherError, u"error", u"通信ｴﾗｰ"},
    {HealthClass::Certificate, u"cert", u"証明書ｴﾗｰ"},
    {HealthClass::Refused, u"refused", u"接続拒否"},
    {HealthClass::NoHost, u"nohost", u"名前解決できない"},
    {HealthClass::Timeout, u"timeout", u"応答なし"},
}};

const ClassName &nameOf(HealthClass kind)
{
    return classNames.at(size_t(kind));
}

} // namespace

ProbeOutcome ClassifyProbe(const QUrl &requested, ProbeFailure failure, int httpStatus, const QString &location,
                           const QString &errorText)
{
    ProbeOutcome outcome;
    outcome.httpStatus = httpStatus;
    // An HTTP status means the server answered, whatever else the network layer says.
    if (httpStatus == 0) {
        switch (failure) {
        case ProbeFailure::Timeout: outcome.kind = HealthClass::Timeout; break;
        case ProbeFailure::HostNotFound: outcome.kind = HealthClass::NoHost; break;
        case ProbeFailure::Refused:
        case ProbeFailure::Closed: outcome.kind = HealthClass::Refused; break;
        case ProbeFailure::None:
        case ProbeFailure::Other:
            outcome.kind = HealthClass::OtherError;
            outcome.detail = errorText;
            break;
        }
        return outcome;
    }
    if (httpStatus >= 200 && httpStatus < 300) {
        outcome.kind = HealthClass::Ok;
    } else if (httpStatus >= 300 && httpStatus < 400 && !location.isEmpty()) {
        const QUrl target = requested.resolved(QUrl(location));
        outcome.target = target.toString(QUrl::FullyEncoded);
        const bool sameHost = target.host().compare(requested.host(), Qt::CaseInsensitive) == 0;
        outcome.kind = sameHost ? HealthClass::Ok : HealthClass::Moved;
    } else {
        outcome.kind = HealthClass::HttpError;
    }
    return outcome;
}

QString HealthClassText(HealthClass kind)
{
    return nameOf(kind).text.toString();
}

QString OutcomeText(const ProbeOutcome &outcome)
{
    QString text = HealthClassText(outcome.kind);
    if (outcome.kind == HealthClass::HttpError)
        return text + u' ' + QString::number(outcome.httpStatus);
    if (outcome.httpStatus != 0)
        text += u" ("_s + QString::number(outcome.httpStatus) + u')';
    if (!outcome.target.isEmpty())
        text += u" → "_s + outcome.target;
    if (!outcome.detail.isEmpty())
        text += u" ("_s + outcome.detail + u')';
    return text;
}

QString OutcomeToken(const ProbeOutcome &outcome)
{
    QString token = nameOf(outcome.kind).token.toString();
    if (outcome.httpStatus != 0)
        token += u' ' + QString::number(outcome.httpStatus);
    if (!outcome.target.isEmpty())
        token += u' ' + outcome.target;
    if (!outcome.detail.isEmpty())
        token += u' ' + outcome.detail;
    return token;
}

std::optional<ProbeOutcome> OutcomeFromToken(const QString &token)
{
    const QStringList parts = token.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    const auto known = std::find_if(classNames.begin(), classNames.end(),
                                    [&](const ClassName &name) { return name.token == parts.first(); });
    if (known == classNames.end())
        return std::nullopt;
    ProbeOutcome outcome;
    outcome.kind = known->kind;
    qsizetype next = 1;
    if (next < parts.size()) {
        bool number = false;
        const int status = parts.at(next).toInt(&number);
        if (number && status >= 100 && status <= 999) {
            outcome.httpStatus = status;
            ++next;
        }
    }
    const QString rest = parts.mid(next).join(u' ');
    if (outcome.kind == HealthClass::OtherError || outcome.kind == HealthClass::Certificate)
        outcome.detail = rest;
    else
        outcome.target = rest;
    return outcome;
}

QString EngineHealth::summary() const
{
    return u"点検 "_s + checked.toString(u"yyyy/MM/dd HH:mm"_s) + u": "_s + HealthClassText(overall())
        + u"\nﾎｰﾑ: "_s + OutcomeText(home) + u"\n検索: "_s + OutcomeText(query);
}

QString HealthCheckKeyword()
{
    return u"検索"_s;
}

QString SearchOutcomeText(const SearchOutcome &outcome)
{
    const ProbeOutcome &probe = outcome.outcome;
    switch (probe.kind) {
    case HealthClass::Ok:
        return outcome.elapsedMs < 0 ? u"表示"_s
                                     : u"表示 (%1 秒)"_s.arg(QString::number(double(outcome.elapsedMs) / 1000.0, 'f', 1));
    // The site is what tells: the whole address is in the tooltips and engines.ini.
    case HealthClass::Moved: return u"移転 → "_s + QUrl(probe.target).host();
    case HealthClass::HttpError: return HealthClassText(probe.kind) + u' ' + QString::number(probe.httpStatus);
    case HealthClass::OtherError:
    case HealthClass::Certificate:
        return probe.detail.isEmpty() ? HealthClassText(probe.kind)
                                      : HealthClassText(probe.kind) + u" ("_s + probe.detail + u')';
    default: return HealthClassText(probe.kind);
    }
}

QString SearchRecord::summary() const
{
    return u"検索 "_s + searched.toString(u"yyyy/MM/dd HH:mm"_s) + u": "_s + SearchOutcomeText(outcome);
}

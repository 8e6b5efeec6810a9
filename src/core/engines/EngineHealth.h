#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// How one address answered a health check, worst last.
enum class HealthClass { Ok, Moved, HttpError, OtherError, Refused, NoHost, Timeout };

// What the network layer saw for one GET (redirects not followed).
enum class ProbeFailure { None, Timeout, HostNotFound, Refused, Closed, Other };

struct ProbeOutcome
{
    HealthClass kind = HealthClass::Ok;
    int httpStatus = 0;   // 0 when no answer came
    QString target;       // where a redirect points (absolute)
    QString detail;       // the network layer's text for OtherError

    bool operator==(const ProbeOutcome &other) const
    {
        return kind == other.kind && httpStatus == other.httpStatus && target == other.target
            && detail == other.detail;
    }
};

// Classes one answer: 2xx 正常; a redirect to another host 移転 (to the same
// host 正常, it still answers); other statuses an HTTP error; no answer by
// what went wrong. A connection closed without an answer counts as refused.
ProbeOutcome ClassifyProbe(const QUrl &requested, ProbeFailure failure, int httpStatus, const QString &location,
                           const QString &errorText = {});

// "正常 (200)", "移転 (301) → http://…", "HTTP ｴﾗｰ 404", "応答なし" …
QString OutcomeText(const ProbeOutcome &outcome);
// The short class name: 正常, 移転, HTTP ｴﾗｰ, 応答なし, 名前解決できない, 接続拒否, 通信ｴﾗｰ.
QString HealthClassText(HealthClass kind);

// The value engines.ini keeps for an outcome ("ok 200", "moved 301 http://…", "timeout" …) and back.
QString OutcomeToken(const ProbeOutcome &outcome);
std::optional<ProbeOutcome> OutcomeFromToken(const QString &token);

// One engine's last check: its home page and its condition-none query.
struct EngineHealth
{
    QDateTime checked;
    ProbeOutcome home;
    ProbeOutcome query;

    // The worse of the two.
    HealthClass overall() const { return std::max(home.kind, query.kind); }
    // Lines for the engine list's tooltip and the report.
    QString summary() const;
};

// The keyword every health check searches for.
QString HealthCheckKeyword();

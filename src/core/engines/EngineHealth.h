#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// How one address answered a health check or a search, worst last.
enum class HealthClass { Ok, Moved, HttpError, OtherError, Certificate, Refused, NoHost, Timeout };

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
// The short class name: 正常, 移転, HTTP ｴﾗｰ, 応答なし, 名前解決できない, 接続拒否, 証明書ｴﾗｰ, 通信ｴﾗｰ.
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

// How a result window's search ended.
struct SearchOutcome
{
    ProbeOutcome outcome;     // Ok: the page was shown (表示)
    qint64 elapsedMs = -1;    // from the search to the end of the load; -1 when it did not load
    bool provisional = false; // 応答なし by the answer time-out, while the browser still waits
    bool withdrawn = false;   // the window closed before its search ended

    bool failed() const { return outcome.kind != HealthClass::Ok && outcome.kind != HealthClass::Moved; }
    bool operator==(const SearchOutcome &other) const
    {
        return outcome == other.outcome && elapsedMs == other.elapsedMs && provisional == other.provisional
            && withdrawn == other.withdrawn;
    }
};
Q_DECLARE_METATYPE(SearchOutcome)

// "表示 (1.2 秒)", "HTTP ｴﾗｰ 404", "移転 → host", "応答なし" …
QString SearchOutcomeText(const SearchOutcome &outcome);

// The last search of an engine, as engines.ini keeps it beside the last check.
struct SearchRecord
{
    QDateTime searched;
    SearchOutcome outcome;

    // The line of the engine list's tooltip.
    QString summary() const;
};

#pragma once

#include "core/engines/EngineHealth.h"

#include <QString>
#include <QUrl>

// How the browser saw one navigation of a result window end, without the
// browser's own types.
struct LoadEnd
{
    enum class Status { Succeeded, Failed, Stopped };
    // In the order of the browser's error domains.
    enum class Domain { None, Internal, Connection, Certificate, Http, Ftp, Dns, HttpStatus };

    Status status = Status::Succeeded;
    Domain domain = Domain::None;
    int code = 0;    // an HTTP status, or a negative network error number
    QUrl url;        // where the navigation ended
    QString errorText;
};

// Whether the navigation was only replaced by another one (it did not end).
bool LoadWasReplaced(const LoadEnd &end);

// The class of a result window's search page: 表示, HTTP ｴﾗｰ with the status,
// 名前解決できない, 接続拒否 (also a connection closed without an answer),
// 応答なし, 証明書ｴﾗｰ, 移転 (ended on another site than `requested`), or 通信ｴﾗｰ.
ProbeOutcome ClassifyLoad(const QUrl &requested, const LoadEnd &end);

// The site of a host: its registrable domain, roughly: the last two labels,
// three under a country code's generic second level (co.jp, ac.uk, com.au …).
QString SiteOfHost(const QString &host);

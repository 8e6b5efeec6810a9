#pragma once

#include "core/engines/EngineHealth.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

// The network as the health check and the OpenSearch import use it. The
// implementation lives in a library of its own (libquorbis_net.so, see
// NetProbeLoader.h), so that start-up does not load Qt Network. It goes
// through the system's proxy settings (the http_proxy family of variables),
// as the browser does.
class NetProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // At most `parallel` requests at a time, each given up after `timeoutMs`.
    virtual void setLimits(int parallel, int timeoutMs) = 0;
    // GET without following redirects; answered by probed().
    virtual void probe(int id, const QUrl &url) = 0;
    // GET following redirects; answered by fetched().
    virtual void fetch(int id, const QUrl &url) = 0;
    // Drops every waiting and running request; none of them is answered.
    virtual void cancel() = 0;

signals:
    void probed(int id, ProbeFailure failure, int httpStatus, const QString &location, const QString &errorText);
    // `problem` (Japanese) is empty when the body came.
    void fetched(int id, const QByteArray &body, const QString &problem);
};

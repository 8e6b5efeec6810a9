// The network prober of libquorbis_net.so: Qt Network, loaded at first use.
#include "core/engines/NetProbe.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 maximumBody = 1 << 20; // an OpenSearch description is a few kilobytes

ProbeFailure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError: return ProbeFailure::None;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return ProbeFailure::Timeout;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return ProbeFailure::HostNotFound;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError: return ProbeFailure::Refused;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError: return ProbeFailure::Closed;
    default: return ProbeFailure::Other;
    }
}

class NetworkProbe : public NetProbe
{
public:
    explicit NetworkProbe(QObject *parent) : NetProbe(parent), m_manager(new QNetworkAccessManager(this))
    {
        // The same proxy as the browser: Chromium honours http_proxy and friends, so does this.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }

    void setLimits(int parallel, int timeoutMs) override
    {
        m_parallel = std::max(1, parallel);
        m_timeout = timeoutMs;
    }
    void probe(int id, const QUrl &url) override { enqueue({id, url, false}); }
    void fetch(int id, const QUrl &url) override { enqueue({id, url, true}); }

    void cancel() override
    {
        m_waiting.clear();
        const auto running = m_running.keys();
        m_running.clear();
        for (QNetworkReply *reply : running) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }

private:
    struct Request
    {
        int id;
        QUrl url;
        bool follow; // redirects: followed for a fetch, reported for a probe
    };
    struct Running
    {
        Request request;
        bool timedOut = false;
    };

    void enqueue(const Request &request)
    {
        m_waiting.append(request);
        startWaiting();
    }

    void startWaiting()
    {
        while (m_running.size() < m_parallel && !m_waiting.isEmpty()) {
            const Request request = m_waiting.takeFirst();
            QNetworkRequest network(request.url);
            network.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 request.follow ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                : QNetworkRequest::ManualRedirectPolicy);
            network.setHeader(QNetworkRequest::UserAgentHeader, u"Quorbis/1.0"_s);
            QNetworkReply *reply = m_manager->get(network);
            m_running.insert(reply, {request});
            auto *timer = new QTimer(reply);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, reply] {
                if (m_running.contains(reply)) {
                    m_running[reply].timedOut = true;
                    reply->abort();
                }
            });
            timer->start(m_timeout);
            connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
        }
    }

    void finish(QNetworkReply *reply)
    {
        reply->deleteLater();
        if (!m_running.contains(reply))
            return;
        const Running running = m_running.take(reply);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const ProbeFailure failure = running.timedOut ? ProbeFailure::Timeout : failureOf(reply->error());
        if (running.request.follow) {
            const QByteArray body = reply->read(maximumBody);
            QString problem;
            if (running.timedOut)
                problem = u"応答がありません"_s;
            else if (reply->error() != QNetworkReply::NoError)
                problem = reply->errorString();
            emit fetched(running.request.id, body, problem);
        } else {
            const QString location = QString::fromUtf8(reply->rawHeader("Location"));
            emit probed(running.request.id, failure, status, location, reply->errorString());
        }
        startWaiting();
    }

    QNetworkAccessManager *m_manager;
    QList<Request> m_waiting;
    QHash<QNetworkReply *, Running> m_running;
    int m_parallel = 6;
    int m_timeout = 10000;
};

} // namespace

extern "C" Q_DECL_EXPORT NetProbe *quorbis_createNetProbe(QObject *parent)
{
    return new NetworkProbe(parent);
}

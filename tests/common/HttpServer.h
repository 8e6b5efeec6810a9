#pragma once

#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <functional>
#include <optional>

// A small HTTP server on 127.0.0.1 for the browser tests. It also serves as
// a proxy: requests then carry absolute URLs, recorded as they arrive. Given a
// certificate and its key it speaks HTTPS instead.
class HttpServer : public QObject
{
public:
    struct Page
    {
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray status = "200 OK";
        QByteArray headers; // further header lines, each ending in CRLF
        bool hangUp = false; // close the connection without an answer
        bool silent = false; // never answer
        bool unfinished = false; // the head and half the body, then nothing
        int delayMs = 0;     // answer this long after the request
    };

    static Page html(const QByteArray &body)
    {
        Page page;
        page.body = body;
        return page;
    }

    // A page that sends the browser on to `location`.
    static Page redirect(const QByteArray &location)
    {
        Page page;
        page.status = "302 Found";
        page.headers = "Location: " + location + "\r\n";
        return page;
    }

    QMap<QByteArray, Page> pages;      // by path (without the query)
    std::function<std::optional<Page>(const QByteArray &target)> handler; // asked first
    QList<QByteArray> requests;        // request targets as received
    QList<QByteArray> headers;         // their header lines, one block per request

    HttpServer(const QString &certificate = {}, const QString &key = {})
    {
        if (certificate.isEmpty()) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            QFile certificateFile(certificate);
            QFile keyFile(key);
            if (certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
                configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
                configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            }
            tls->setSslConfiguration(configuration);
            m_scheme = QStringLiteral("https");
            m_server = std::move(tls);
        }
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpServer::accept);
        m_server->listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server->serverPort(); }
    QString base() const { return m_scheme + QStringLiteral("://127.0.0.1:%1").arg(port()); }
    int count(const QByteArray &path) const
    {
        int n = 0;
        for (const QByteArray &target : requests)
            if (pathOf(target) == path)
                ++n;
        return n;
    }

    // Every request target received, a line each (for failure messages).
    QString requestList() const
    {
        QStringList lines;
        for (const QByteArray &target : requests)
            lines.append(QString::fromLatin1(target));
        return lines.join(u'\n');
    }

    static QByteArray pathOf(QByteArray target)
    {
        if (target.startsWith("http://")) {
            const qsizetype slash = target.indexOf('/', 7);
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
        }
        const qsizetype query = target.indexOf('?');
        return query < 0 ? target : target.left(query);
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket *socket)
    {
        m_buffers[socket] += socket->readAll();
        const qsizetype end = m_buffers[socket].indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray buffer = m_buffers.take(socket);
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        if (requestLine.size() < 2)
            return socket->disconnectFromHost();
        const QByteArray target = requestLine[1];
        requests.append(target);
        headers.append(buffer.left(end));
        const QByteArray path = pathOf(target);
        Page page = pages.value(path);
        const std::optional<Page> handled = handler ? handler(target) : std::nullopt;
        if (handled) {
            page = *handled;
        } else if (!pages.contains(path)) {
            if (path == "/favicon.ico") {
                page.status = "404 Not Found";
                page.body = "";
            } else {
                page.body = "<html><head><title>" + path + "</title></head><body>" + path + "</body></html>";
            }
        }
        if (page.silent)
            return;
        if (page.hangUp)
            return socket->disconnectFromHost();
        const auto answer = [socket, page] {
            socket->write("HTTP/1.1 " + page.status + "\r\nContent-Type: " + page.contentType
                          + "\r\nContent-Length: " + QByteArray::number(page.body.size()) + "\r\n" + page.headers
                          + "Connection: close\r\n\r\n" + (page.unfinished ? page.body.left(page.body.size() / 2) : page.body));
            if (!page.unfinished)
                socket->disconnectFromHost();
        };
        if (page.delayMs > 0)
            QTimer::singleShot(page.delayMs, socket, answer);
        else
            answer();
    }

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme = QStringLiteral("http");
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

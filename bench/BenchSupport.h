#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

inline QElapsedTimer &benchClock()
{
    static QElapsedTimer clock;
    return clock;
}

// A page server on 127.0.0.1 that also answers as a proxy, so that fake
// engine hosts load locally. BENCH_TRACE=1 prints every request as it comes.
class BenchServer : public QObject
{
public:
    int served = 0;

    BenchServer()
    {
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "<p>検索結果 " + QByteArray::number(i) + " — Quorbis benchmark page with some text.</p>\n";
        m_body = "<!doctype html><html><head><meta charset='utf-8'><title>result</title></head><body>" + text
            + "</body></html>";
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "request %lld %s\n", benchClock().elapsed(), buffer.left(buffer.indexOf("\r\n")).constData());
        const bool favicon = buffer.left(buffer.indexOf("\r\n")).contains("/favicon.ico");
        m_buffers.remove(socket);
        const QByteArray body = favicon ? QByteArray() : m_body;
        if (!favicon)
            ++served;
        socket->write(QByteArray(favicon ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK")
                      + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Routes Chromium through the bench server; call before QApplication.
inline void useBenchProxy(quint16 port)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:" + QByteArray::number(port));
}

// Proportional set size of this process and all its descendants, in KiB.
inline qint64 totalPssKiB()
{
    QHash<qint64, qint64> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(pid, fields[1].toLongLong());
    }
    const qint64 self = QCoreApplication::applicationPid();
    qint64 total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 pid = it.key();
        while (pid > 1 && pid != self)
            pid = parentOf.value(pid, 0);
        if (pid != self)
            continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(it.key()));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &row : rollup.readAll().split('\n')) {
            if (row.startsWith("Pss:")) {
                total += row.mid(4).trimmed().split(' ').first().toLongLong();
                break;
            }
        }
    }
    return total;
}

inline void report(const char *name, double handlerMs, double loadedMs, qint64 pssKiB)
{
    std::printf("%s handler_ms=%.1f loaded_ms=%.1f pss_mib=%.1f\n", name, handlerMs, loadedMs, pssKiB / 1024.0);
    std::fflush(stdout);
}

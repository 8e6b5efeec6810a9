#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// Waits for the first loadFinished of every view given, by the signal's name:
// Quorbis loads Qt WebEngine itself, so its views are only QObjects here.
class LoadWatcher : public QObject
{
    Q_OBJECT
public:
    void watch(const QList<QObject *> &views)
    {
        m_pending = int(views.size());
        for (QObject *view : views)
            connect(view, SIGNAL(loadFinished(bool)), this, SLOT(finished()));
    }

signals:
    void allFinished();

private slots:
    void finished()
    {
        disconnect(sender(), nullptr, this, nullptr);
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "done %lld\n", benchClock().elapsed());
        if (--m_pending == 0)
            emit allFinished();
    }

private:
    int m_pending = 0;
};

// One timed search: `start` runs the handler and returns the views to wait for.
struct SearchTiming
{
    double handlerMs = 0;
    double loadedMs = 0;
};
template <typename Start, typename Done>
void timeSearch(Start start, Done done)
{
    auto *watcher = new LoadWatcher;
    QElapsedTimer clock;
    clock.start();
    benchClock().start();
    const QList<QObject *> views = start();
    SearchTiming timing;
    timing.handlerMs = clock.nsecsElapsed() / 1e6;
    QObject::connect(watcher, &LoadWatcher::allFinished, watcher, [watcher, clock, timing, done]() mutable {
        timing.loadedMs = clock.nsecsElapsed() / 1e6;
        watcher->deleteLater();
        done(timing);
    });
    watcher->watch(views);
}

inline void reportIdle(const char *name, const char *mode, qint64 pssKiB, bool webEngine)
{
    std::printf("%s mode=%s idle_pss_mib=%.1f webengine_started=%d\n", name, mode, pssKiB / 1024.0, webEngine ? 1 : 0);
    std::fflush(stdout);
}

// Whether this process has Qt WebEngine's library mapped.
inline bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The keywords of the first and the repeat search.
inline const char *benchKeyword(int search)
{
    return search == 0 ? "日本語 ｶﾀｶﾅ keyword" : "東京 天気 weather";
}

// Calls `then` once `window` is on screen and has had half a second to settle.
template <typename Then>
void whenShown(QWidget *window, Then then)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, then] {
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        poll->deleteLater();
        QTimer::singleShot(500, window, then);
    });
    poll->start(10);
}

// The run's figures on one line, as bench_compare reads them.
inline void report(const char *name, const char *mode, SearchTiming first, SearchTiming repeat, qint64 pssKiB,
                   double prepareMs)
{
    std::printf("%s mode=%s first_handler_ms=%.1f first_loaded_ms=%.1f repeat_handler_ms=%.1f repeat_loaded_ms=%.1f "
                "pss_mib=%.1f prepare_ms=%.1f\n",
                name, mode, first.handlerMs, first.loadedMs, repeat.handlerMs, repeat.loadedMs, pssKiB / 1024.0,
                prepareMs);
    std::fflush(stdout);
}

// The run both search benchmarks make once their window is shown: in `warm`
// mode `prepare` starts Qt WebEngine first (timed) and things settle; then the
// first search, memory once the renderers settle, the repeat search, the
// report, and the end of the program.
template <typename Prepare, typename First, typename Repeat>
void runSearches(QObject *context, const char *name, const QByteArray &mode, Prepare prepare, First first,
                 Repeat repeat)
{
    double prepareMs = 0;
    if (mode == "warm") {
        QElapsedTimer clock;
        clock.start();
        prepare();
        prepareMs = clock.nsecsElapsed() / 1e6;
    }
    QTimer::singleShot(mode == "warm" ? 2000 : 0, context, [=] {
        timeSearch(first, [=](SearchTiming firstTiming) {
            QTimer::singleShot(2000, context, [=] {
                const qint64 pss = totalPssKiB();
                timeSearch(repeat, [=](SearchTiming repeatTiming) {
                    report(name, mode.constData(), firstTiming, repeatTiming, pss, prepareMs);
                    QCoreApplication::exit(0);
                });
            });
        });
    });
}

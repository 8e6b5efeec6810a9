#pragma once

#include "core/engines/EngineCatalogue.h"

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

// How many engines a run searches: BENCH_ENGINES (1–32, all 32 by default),
// the first ones of the engine list, Japanese first.
inline int benchEngines()
{
    const int n = qEnvironmentVariableIntValue("BENCH_ENGINES");
    return n > 0 && n <= 32 ? n : 32;
}

// BENCH_PAGES=heavy: result pages as real ones are, with about 300 KB of
// HTML, 500 KB of script that builds a few thousand nodes as the page loads,
// and 20 images; otherwise a light page of text.
inline bool heavyPages()
{
    return qgetenv("BENCH_PAGES") == "heavy";
}

// BENCH_PAGES=results: each engine's own page of BENCH_RESULTS results (10
// by default), which other engines' pages share, beside links of its own.
inline bool resultPages()
{
    return qgetenv("BENCH_PAGES") == "results";
}

inline int benchResults()
{
    const int n = qEnvironmentVariableIntValue("BENCH_RESULTS");
    return n > 0 ? n : 10;
}

// Page `k` of the result pages: the first result on every page, the others
// each on several pages, written in the forms engines use (their own
// redirect, tracking parameters, www., a fragment), between navigation and
// links to the engine's own pages.
inline QByteArray resultPage(int k, int results)
{
    QByteArray html = "<!doctype html><html><head><meta charset='utf-8'><title>results " + QByteArray::number(k)
        + "</title></head><body><nav>";
    for (int i = 0; i < 8; ++i)
        html += "<a href='/menu" + QByteArray::number(i) + "'>menu " + QByteArray::number(i) + "</a> ";
    html += "<a href='https://partner.example.test/'>partner</a></nav><ol>\n";
    // Distinct on each page: 5 and the modulus share no factor.
    const int targets = 2 * results + 3;
    for (int j = 0; j < results; ++j) {
        const QByteArray site = j == 0 ? QByteArray("common")
                                       : "r" + QByteArray::number((k * 7 + j * 5) % targets);
        QByteArray href;
        switch ((k + j) % 4) {
        case 0: href = "https://" + site + ".example.test/page"; break;
        case 1: href = "/url?q=https%3A%2F%2F" + site + ".example.test%2Fpage&sa=U"; break;
        case 2: href = "http://www." + site + ".example.test/page?utm_source=bench"; break;
        default: href = "https://" + site + ".example.test/page/#top"; break;
        }
        html += "<li><a href='" + href + "'>検索結果 " + site + "</a><p>Snippet text of the result, with words "
                "that a search engine shows under each link.</p></li>\n";
    }
    html += "</ol><p><a href='/next'>next</a> <a href='/help'>help</a></p><footer>";
    for (int i = 0; i < 5; ++i)
        html += "<a href='/about" + QByteArray::number(i) + "'>about</a> ";
    return html + "</footer></body></html>";
}

// A page server on 127.0.0.1 that also answers as a proxy, so that fake
// engine hosts load locally. BENCH_TRACE=1 prints every request as it comes.
class BenchServer : public QObject
{
public:
    int served = 0;

    BenchServer()
    {
        if (heavyPages()) {
            makeHeavyPage();
        } else {
            QByteArray text;
            for (int i = 0; i < 200; ++i)
                text += "<p>検索結果 " + QByteArray::number(i) + " — Quorbis benchmark page with some text.</p>\n";
            m_body = "<!doctype html><html><head><meta charset='utf-8'><title>result</title></head><body>" + text
                + "</body></html>";
        }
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
    void makeHeavyPage()
    {
        QByteArray html = "<!doctype html><html><head><meta charset='utf-8'><title>result</title>"
                          "<script src='/bench/app.js'></script></head><body><div id='results'>\n";
        for (int i = 0; html.size() < 300 * 1024; ++i) {
            html += "<div class='r'><h3><a href='https://site" + QByteArray::number(i % 97) + ".example.test/page/"
                + QByteArray::number(i) + "'>検索結果 " + QByteArray::number(i)
                + " — a heavy benchmark result</a></h3><p>Snippet text of the result, with words that a search "
                  "engine shows under each link to say what the page holds.</p></div>\n";
            if (i % 40 == 0 && i / 40 < 20)
                html += "<img width='120' height='90' src='/bench/img" + QByteArray::number(i / 40) + ".svg'>\n";
        }
        m_body = html + "</div></body></html>";
        // Script that parses, runs on load and builds a DOM of a few thousand nodes.
        QByteArray script = "var words=[";
        for (int i = 0; script.size() < 480 * 1024; ++i)
            script += "'word" + QByteArray::number(i) + " 検索語',";
        script += "''];\nwindow.addEventListener('load',function(){var root=document.createElement('div');"
                  "for(var i=0;i<3000;i++){var e=document.createElement('span');e.textContent=words[i%words.length];"
                  "e.className='w'+(i%7);root.appendChild(e);}document.body.appendChild(root);"
                  "var n=0;for(var j=0;j<words.length;j++)n+=words[j].length;document.title='result '+n;});\n";
        m_script = script;
        QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='90'>";
        for (int i = 0; i < 60; ++i)
            svg += "<circle cx='" + QByteArray::number(i * 2) + "' cy='" + QByteArray::number(i % 90)
                + "' r='" + QByteArray::number(5 + i % 20) + "' fill='#" + QByteArray::number(0x234567 + i * 0x10305, 16).right(6)
                + "'/>";
        m_image = svg + "</svg>";
    }

    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "request %lld %s\n", benchClock().elapsed(), buffer.left(buffer.indexOf("\r\n")).constData());
        const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
        const bool favicon = requestLine.contains("/favicon.ico");
        const bool script = requestLine.contains("/bench/app.js");
        const bool image = requestLine.contains("/bench/img");
        m_buffers.remove(socket);
        QByteArray body = favicon ? QByteArray() : script ? m_script : image ? m_image : m_body;
        if (resultPages() && !favicon)
            body = resultPage(engineOf(requestLine), benchResults());
        const QByteArray type = script ? "application/javascript" : image ? "image/svg+xml" : "text/html; charset=utf-8";
        if (!favicon && !script && !image)
            ++served;
        socket->write(QByteArray(favicon ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") + "\r\nContent-Type: " + type
                      + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    // The engine whose search host the request (absolute, through the proxy) goes to.
    static int engineOf(const QByteArray &requestLine)
    {
        const qsizetype start = requestLine.indexOf("://") + 3;
        const QByteArray host = requestLine.mid(start, requestLine.indexOf('/', start) - start);
        for (int k = 0; k < JapanEngineCount + WorldEngineCount; ++k) {
            const bool japan = k < JapanEngineCount;
            const EngineHosts &hosts = engineHosts(japan ? EngineGroup::Japan : EngineGroup::World,
                                                   japan ? k : k - JapanEngineCount);
            if (hosts.search.toLatin1() == host)
                return k;
        }
        return 0;
    }

    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_script;
    QByteArray m_image;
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

// Figures a mode adds to the run's line ("key=number …").
inline QByteArray &extraFigures()
{
    static QByteArray figures;
    return figures;
}

// The run's figures on one line, as bench_compare reads them.
inline void report(const char *name, const char *mode, SearchTiming first, SearchTiming repeat, qint64 pssKiB,
                   double prepareMs)
{
    std::printf("%s mode=%s engines=%d first_handler_ms=%.1f first_loaded_ms=%.1f repeat_handler_ms=%.1f "
                "repeat_loaded_ms=%.1f pss_mib=%.1f prepare_ms=%.1f%s\n",
                name, mode, benchEngines(), first.handlerMs, first.loadedMs, repeat.handlerMs, repeat.loadedMs,
                pssKiB / 1024.0, prepareMs, extraFigures().constData());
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

#pragma once

#include "HttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <optional>

// Result pages of five engines that share eight results, each written in
// other forms (redirect links, tracking parameters, www., case, slashes,
// fragments, escapes, an IDN host), beside results of their own and links that
// are no results (navigation, a marked advertisement, a hidden link, the
// engine's own pages, a footer link to a shared result). Every page tells the
// proxy what badges it shows (GET /quorbis-report?d=…) whenever its document
// changes. WebCrawler's page rewrites its result links into its own redirect
// links as it loads, puts a target back on mousedown, and once badges show,
// rebuilds its result list from its own data.
namespace AgreementPages {

struct Engine
{
    bool world;
    int index;
    QByteArray host; // the built-in search host
    QString caption; // the engine list's caption
};

// Japanese engines 0–2 and overseas engines 0–1.
inline const QList<Engine> &engines()
{
    static const QList<Engine> list{{false, 0, "www.goo.ne.jp", QStringLiteral("goo")},
                                    {false, 1, "search.yahoo.co.jp", QStringLiteral("YAHOO")},
                                    {false, 2, "search.infonavigator.ne.jp", QStringLiteral("Info Navigator")},
                                    {true, 0, "www.webcrawler.com", QStringLiteral("WebCrawler")},
                                    {true, 1, "www.altavista.com", QStringLiteral("Alta Vista")}};
    return list;
}

// The store's engine selection for them.
inline QByteArray selectionSettings()
{
    return "SEngineJ=111000000000000000\nSEngineW=11000000000000\nTargetJ=1\nTargetW=1\n";
}

struct Result
{
    QByteArray id;   // S1 … S8 shared, U… of the page alone
    QByteArray href; // as the page writes it
};

// Each page's results in rank order.
inline QList<Result> results(int engine)
{
    switch (engine) {
    case 0: // goo
        return {{"S1", "https://www.example-one.test/page"},
                {"S2", "http://example-two.test/caf%C3%A9"},
                {"U0", "https://example-one.test/page2"},
                {"S3", "https://b\xc3\xbc" "cher.test/"},
                {"S5", "https://www.example-five.test/x/"},
                {"U1", "https://unique-goo.test/"}};
    case 1: // YAHOO
        return {{"S2", "http://example-two.test/caf\xc3\xa9"},
                {"S1", "/url?q=https://example-one.test/page&sa=U"},
                {"S4", "http://rdsig.yahoo.co.jp/_ylt=A/RV=2/RE=1/RO=10/"
                       "RU=https%3a%2f%2fexample-four.test%2fdoc%3fid%3d4/RK=2/RS=x"},
                {"S6", "https://example-six.test/"},
                {"U0", "https://blog.example-one.test/page"}};
    case 2: // Info Navigator
        return {{"S1", "HTTP://Example-One.test/page/#top"},
                {"S3", "https://xn--bcher-kva.test"},
                {"S2", "http://EXAMPLE-TWO.test:80/caf%c3%a9"},
                {"S7", "https://example-seven.test/news?id=7&lang=ja"},
                {"U0", "https://example-two.test/cafe"},
                {"S8", "https://example-eight.test/a/./b"}};
    case 3: // WebCrawler
        return {{"S4", "https://example-four.test/doc?id=4&fbclid=abc"},
                {"S1", "https://example-one.test/page?utm_source=webcrawler&utm_medium=cpc"},
                {"S2", "https://example-two.test/caf%C3%A9?gclid=abc"},
                {"U0", "https://example-one.test/Page"},
                {"S6", "http://www.example-six.test"},
                {"S8", "https://example-eight.test/a/c/../b/"}};
    default: // Alta Vista
        return {{"S3", "http://www.B\xc3\x9c" "CHER.test/?fbclid=x"},
                {"S4", "https://www.example-four.test/doc?id=4#reviews"},
                {"S1", "/l/?uddg=https%3A%2F%2Fexample-one.test%2Fpage&rut=1"},
                {"S7", "https://example-seven.test/news?id=7&utm_campaign=x&lang=ja"},
                {"S5", "/ck/a?!&&p=1&u=a1aHR0cHM6Ly9leGFtcGxlLWZpdmUudGVzdC94&ntb=1"},
                {"U0", "https://example-seven.test/news?id=8&lang=ja"}};
    }
}

// The shared results' titles, as the pages show them.
inline QString title(const QByteArray &id)
{
    return QStringLiteral("Shared page ") + QString::fromLatin1(id);
}

// What each shared result's badge says and its tooltip, by page: engines and ranks.
struct Badge
{
    QString text;
    QString toolTip;
};
inline QMap<QByteArray, Badge> badges()
{
    const auto tip = [](std::initializer_list<std::pair<int, int>> hits) {
        QStringList lines;
        for (const auto &[engine, rank] : hits)
            lines.append(engines().at(engine).caption + QStringLiteral(": %1位").arg(rank));
        return lines.join(u'\n');
    };
    return {{"S1", {QStringLiteral("5/5"), tip({{0, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 3}})}},
            {"S2", {QStringLiteral("4/5"), tip({{0, 2}, {1, 1}, {2, 3}, {3, 3}})}},
            {"S3", {QStringLiteral("3/5"), tip({{0, 4}, {2, 2}, {4, 1}})}},
            {"S4", {QStringLiteral("3/5"), tip({{1, 3}, {3, 1}, {4, 2}})}},
            {"S5", {QStringLiteral("2/5"), tip({{0, 5}, {4, 5}})}},
            {"S6", {QStringLiteral("2/5"), tip({{1, 4}, {3, 5}})}},
            {"S7", {QStringLiteral("2/5"), tip({{2, 4}, {4, 4}})}},
            {"S8", {QStringLiteral("2/5"), tip({{2, 6}, {3, 6}})}}};
}

// The agreement list's order: most engines, then the better mean rank.
inline QList<QByteArray> listOrder()
{
    return {"S1", "S2", "S4", "S3", "S7", "S6", "S5", "S8"};
}

// Tells the proxy what the page shows: its badges (the link before each, its
// text and tooltip), its own state and its errors.
inline const char *reporter = R"JS(
(function () {
  var errors = [], timer = 0, last = '';
  window.addEventListener('error', function (e) { errors.push(String(e.message)); schedule(); });
  function state() {
    var marks = [];
    document.querySelectorAll('quorbis-mark').forEach(function (m) {
      var a = m.previousElementSibling;
      marks.push([a ? a.id : '', m.shadowRoot ? m.shadowRoot.textContent : '', m.title]);
    });
    return JSON.stringify({marks: marks, rebuilt: !!window.rebuilt, scrolled: window.scrollY,
                           results: document.querySelectorAll('#results a').length, errors: errors});
  }
  function send() {
    timer = 0;
    var s = state();
    if (s === last) return;
    last = s;
    fetch('/quorbis-report?d=' + encodeURIComponent(s)).catch(function () {});
  }
  function schedule() { if (!timer) timer = setTimeout(send, 50); }
  new MutationObserver(schedule).observe(document, {childList: true, subtree: true, attributes: true});
  window.addEventListener('scroll', schedule);
  window.addEventListener('load', schedule);
})();
)JS";

// WebCrawler's own script: its redirect links, the target put back on
// mousedown, and a list rebuilt from its data once badges show.
inline const char *rewriter = R"JS(
(function () {
  var data = [].map.call(document.querySelectorAll('#results a'), function (a) {
    return {id: a.id, href: a.getAttribute('href'), text: a.textContent};
  });
  document.querySelectorAll('#results a').forEach(function (a) {
    a.href = '/url?q=' + encodeURIComponent(a.href) + '&sa=U';
  });
  document.addEventListener('mousedown', function (e) {
    var a = e.target.closest && e.target.closest('#results a');
    if (a) a.href = data.find(function (d) { return d.id === a.id; }).href;
  });
  new MutationObserver(function (records, observer) {
    if (!document.querySelector('quorbis-mark')) return;
    observer.disconnect();
    data.forEach(function (d) {
      var old = document.getElementById(d.id);
      var a = document.createElement('a');
      a.id = d.id;
      a.href = d.href;
      a.textContent = d.text;
      old.replaceWith(a);
    });
    window.rebuilt = true;
  }).observe(document, {childList: true, subtree: true});
})();
)JS";

inline QByteArray page(int engine)
{
    const Engine &e = engines().at(engine);
    QByteArray items;
    const QList<Result> list = results(engine);
    for (int i = 0; i < list.size(); ++i) {
        // The fifth result and those after it lie below the first screen.
        if (i == 4)
            items += "<li class='spacer' style='height:1500px'></li>\n";
        const QByteArray text = list[i].id.startsWith('S') ? title(list[i].id).toUtf8()
                                                          : "Only on " + e.caption.toUtf8() + ' ' + list[i].id;
        items += "<li class='r'><a id='" + list[i].id + "' href='" + list[i].href + "'>" + text
            + "</a><br><span>snippet of " + list[i].id + "</span></li>\n";
    }
    const QByteArray caption = e.caption.toUtf8();
    return "<!doctype html><html><head><meta charset='utf-8'><title>" + caption + " - agreement</title>"
           "<style>body{font:14px sans-serif;margin:8px} li{margin:6px 0}</style></head><body>\n"
           "<header><a href='/'>" + caption + "</a> <a href='https://partner.test/'>partner</a></header>\n"
           "<nav><a href='/help'>help</a> <a href='https://www.example-one.test/page'>S1 in the menu</a></nav>\n"
           "<div class='ad'><a id='ad' href='https://advertiser.test/buy'>advertisement</a></div>\n"
           "<div style='display:none'><a id='hidden' href='https://hidden.test/'>hidden</a></div>\n"
           "<ol id='results'>\n" + items + "</ol>\n"
           "<p><a href='/search?p=2'>next</a> <a href='http://news." + e.host.mid(e.host.indexOf('.') + 1)
        + "/'>news</a></p>\n"
          "<footer><a id='footer' href='https://example-two.test/caf%C3%A9'>S2 in the footer</a></footer>\n"
          "<script>" + reporter + "</script>\n"
        + (engine == 3 ? "<script>" + QByteArray(rewriter) + "</script>\n" : QByteArray()) + "</body></html>";
}

// What a page last reported.
struct Report
{
    QMap<QByteArray, Badge> marks; // by the id of the link before the badge
    int count = 0;                 // badges, those after no link with an id included
    bool rebuilt = false;
    int results = 0;
    double scrolled = 0;
    QStringList errors;
};

// Answers each engine's host with its page and keeps the reports.
class Server
{
public:
    HttpServer proxy;
    QMap<int, Report> reports; // by engine
    QList<int> served;          // engines whose page was served, in order
    // The last engine's page waits (its window shows a page without results)
    // until this is false again.
    bool holdLast = false;

    Server()
    {
        proxy.handler = [this](const QByteArray &target) -> std::optional<HttpServer::Page> {
            const QUrl url(QString::fromLatin1(target));
            for (int k = 0; k < engines().size(); ++k) {
                if (url.host().toLatin1() != engines().at(k).host)
                    continue;
                const QString path = url.path();
                if (path == u"/quorbis-report") {
                    take(k, url.query(QUrl::FullyDecoded).mid(2).toUtf8());
                    return HttpServer::html("");
                }
                if (path == u"/favicon.ico")
                    return std::nullopt;
                if (path == u"/quorbis-go")
                    return HttpServer::html(holdLast ? "wait" : "go");
                if (holdLast && k == engines().size() - 1 && path != u"/late") {
                    return HttpServer::html(
                        "<!doctype html><title>waiting</title><p>waiting</p><script>setInterval(function () {"
                        "fetch('/quorbis-go').then(function (r) { return r.text(); }).then(function (t) {"
                        "if (t === 'go') location.replace('/late'); }); }, 100);</script>");
                }
                served.append(k);
                return HttpServer::html(page(k));
            }
            return std::nullopt;
        };
    }

    // Every page reported, and each as `check` wants it.
    template<typename Check>
    bool all(Check check) const
    {
        if (reports.size() != engines().size())
            return false;
        for (auto it = reports.cbegin(); it != reports.cend(); ++it) {
            if (!check(it.key(), it.value()))
                return false;
        }
        return true;
    }

    // Page `engine` shows exactly the badges of its shared results, with
    // their counts and tooltips, its own script having done its work.
    static QString problem(int engine, const Report &report)
    {
        const QMap<QByteArray, Badge> all = badges();
        QMap<QByteArray, Badge> wanted;
        for (const Result &result : results(engine)) {
            if (all.contains(result.id))
                wanted.insert(result.id, all.value(result.id));
        }
        QStringList problems;
        if (report.count != wanted.size())
            problems.append(QStringLiteral("%1 badges, not %2").arg(report.count).arg(wanted.size()));
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            const Badge shown = report.marks.value(it.key());
            if (shown.text != it->text || shown.toolTip != it->toolTip)
                problems.append(QString::fromLatin1(it.key()) + QStringLiteral(" shows \"%1\" \"%2\"")
                                    .arg(shown.text, QString(shown.toolTip).replace(u'\n', u'|')));
        }
        if (!report.errors.isEmpty())
            problems.append(QStringLiteral("errors: ") + report.errors.join(u"; "));
        if (report.results != results(engine).size())
            problems.append(QStringLiteral("%1 results on the page").arg(report.results));
        if (engine == 3 && !report.rebuilt)
            problems.append(QStringLiteral("the page did not rebuild its list"));
        return problems.isEmpty() ? QString()
                                  : engines().at(engine).caption + QStringLiteral(": ") + problems.join(u", ");
    }

    // Why the pages do not all show their badges, or an empty text.
    QString badgeProblems() const
    {
        QStringList problems;
        for (int k = 0; k < engines().size(); ++k) {
            if (!reports.contains(k))
                problems.append(engines().at(k).caption + QStringLiteral(": no report"));
            else if (const QString p = problem(k, reports.value(k)); !p.isEmpty())
                problems.append(p);
        }
        return problems.join(u'\n');
    }

private:
    void take(int engine, const QByteArray &json)
    {
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        Report report;
        const QJsonArray marks = object.value(QStringLiteral("marks")).toArray();
        report.count = int(marks.size());
        for (const QJsonValue &value : marks) {
            const QJsonArray mark = value.toArray();
            report.marks.insert(mark.at(0).toString().toLatin1(), {mark.at(1).toString(), mark.at(2).toString()});
        }
        report.rebuilt = object.value(QStringLiteral("rebuilt")).toBool();
        report.results = object.value(QStringLiteral("results")).toInt();
        report.scrolled = object.value(QStringLiteral("scrolled")).toDouble();
        const QJsonArray errors = object.value(QStringLiteral("errors")).toArray();
        for (const QJsonValue &error : errors)
            report.errors.append(error.toString());
        reports.insert(engine, report);
    }
};

} // namespace AgreementPages

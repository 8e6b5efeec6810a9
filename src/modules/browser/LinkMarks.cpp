#include "modules/browser/LinkMarks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace Qt::Literals::StringLiterals;

namespace {

// Not the page's world (0), nor the application world other features may use.
constexpr quint32 marksWorld = QWebEngineScript::UserWorld + 1;

// Defined once per document in the marks' world, by the collection.
// A badge is a <quorbis-mark> after the link, its look in a shadow root so
// that the page's style sheets leave it alone (its text is all it holds).
// Should the page replace its links, the badges follow to the new ones with
// the same address (or one that carries it, as redirect links do).
const QString library = uR"JS(
var q = window.__quorbisMarks;
if (!q) {
  q = {serial: -1, links: [], hrefs: [], marks: [], pairs: [], observer: null, index: null, replaced: 0, sheet: null};
  Object.defineProperty(window, '__quorbisMarks', {value: q});
  var NAV = 'nav,header,footer,[role=navigation],[role=banner],[role=contentinfo],[role=search],[role=menubar]';
  var AD = '[data-ad],[data-text-ad],[data-ad-slot],[data-ad-client],.ad,.ads,.adsbygoogle,.ad-slot,.sponsored,' +
      '[aria-label="広告"],[aria-label="スポンサー"],[aria-label="Ad"],[aria-label="Ads"],[aria-label="Sponsored"]';
  var STYLE = ':host{all:initial!important;display:inline-block!important;margin-inline-start:.4em!important;' +
      'vertical-align:baseline!important}' +
      'span{display:inline-block;padding:0 .4em;border:1px solid #b07a00;border-radius:.7em;background:#ffe9a8;' +
      'color:#4a3200;font:bold 11px/15px sans-serif;white-space:nowrap;cursor:default}' +
      'span.flash{background:#ff9f1a;box-shadow:0 0 0 3px #ff7a00}';
  q.anchors = function (selector) {
    var list = [], seen = new Set();
    document.querySelectorAll(selector).forEach(function (e) {
      var a = e.matches('a[href]') ? e : e.querySelector('a[href]');
      if (a && typeof a.href === 'string' && !seen.has(a)) { seen.add(a); list.push(a); }
    });
    return list;
  };
  q.keys = function (href) {
    var keys = [href];
    try {
      new URL(href).searchParams.forEach(function (v) { if (/^https?:/i.test(v)) keys.push(v); });
    } catch (e) {}
    return keys;
  };
  q.refind = function (i, used) {
    if (!q.index) {
      q.index = new Map();
      var known = new Set(q.links);
      q.anchors('a[href]').forEach(function (a) {
        if (known.has(a)) return;
        q.keys(a.href).forEach(function (k) {
          if (!q.index.has(k)) q.index.set(k, []);
          q.index.get(k).push(a);
        });
      });
    }
    var keys = q.keys(q.hrefs[i]);
    for (var k = 0; k < keys.length; ++k) {
      var found = (q.index.get(keys[k]) || []).find(function (a) { return a.isConnected && !used.has(a); });
      if (found) { q.links[i] = found; return found; }
    }
    return null;
  };
  q.badge = function (text, tip) {
    var host = document.createElement('quorbis-mark');
    host.title = tip;
    var root = host.attachShadow({mode: 'open'});
    if (!q.sheet) {
      q.sheet = new CSSStyleSheet();
      q.sheet.replaceSync(STYLE);
    }
    root.adoptedStyleSheets = [q.sheet];
    var span = document.createElement('span');
    span.textContent = text;
    root.append(span);
    return host;
  };
  q.remove = function () {
    q.pairs.forEach(function (p) { p[1].remove(); });
    q.pairs = [];
  };
  q.place = function () {
    q.index = null;
    var used = new Set();
    q.marks.forEach(function (m) {
      var a = q.links[m[0]];
      if (!a) return;
      if (!a.isConnected) a = q.refind(m[0], used);
      if (!a || !a.parentNode) return;
      used.add(a);
      var b = q.badge(m[1], m[2]);
      a.after(b);
      q.pairs.push([a, b]);
    });
  };
  q.unwatch = function () {
    if (q.observer) q.observer.disconnect();
    q.observer = null;
  };
  q.watch = function () {
    q.observer = new MutationObserver(function (records) {
      var broken = q.pairs.some(function (p) { return !p[1].isConnected || p[0].nextSibling !== p[1]; });
      var lacking = q.pairs.length < q.marks.length && records.some(function (r) { return r.addedNodes.length; });
      // A page that keeps changing must not keep us busy.
      if (!(broken || lacking) || ++q.replaced > 100) return;
      q.observer.disconnect();
      q.remove();
      q.place();
      q.observer.observe(document, {childList: true, subtree: true});
    });
    q.observer.observe(document, {childList: true, subtree: true});
  };
  q.collect = function (serial, selector) {
    q.unwatch();
    q.remove();
    q.marks = [];
    var anchors = null, selected = false;
    if (selector) {
      try { anchors = q.anchors(selector); selected = true; } catch (e) {}
    }
    if (!anchors) anchors = q.anchors('a[href]');
    q.serial = serial;
    q.links = anchors;
    q.hrefs = anchors.map(function (a) { return a.href; });
    q.replaced = 0;
    var links = anchors.map(function (a) {
      var text = (a.textContent || '').replace(/\s+/g, ' ').trim();
      if (!text) {
        var image = a.querySelector('img[alt]');
        text = image ? image.alt.trim() : (a.title || '');
      }
      var flags = (a.closest(NAV) ? 1 : 0) | (a.relList.contains('sponsored') || a.closest(AD) ? 2 : 0) |
          (a.getClientRects().length ? 0 : 4);
      return [a.href, text.slice(0, 300), flags];
    });
    return JSON.stringify({links: links, selected: selected});
  };
  q.show = function (serial, marks) {
    q.unwatch();
    q.remove();
    q.marks = serial === q.serial ? marks : [];
    q.place();
    if (q.marks.length) q.watch();
    return q.pairs.length;
  };
  q.reveal = function (serial, i) {
    if (serial !== q.serial || !q.links[i]) return false;
    var a = q.links[i].isConnected ? q.links[i] : (q.index = null, q.refind(i, new Set()));
    if (!a) return false;
    a.scrollIntoView({block: 'center', inline: 'nearest'});
    q.pairs.forEach(function (p) {
      if (p[0] !== a) return;
      var span = p[1].shadowRoot.querySelector('span');
      span.classList.add('flash');
      setTimeout(function () { span.classList.remove('flash'); }, 2000);
    });
    return true;
  };
}
)JS"_s;

// The library comes with a collection, which every document starts with;
// badges and reveals find it there or, on a document not collected, do nothing.
QString call(const QString &expression)
{
    return u"(function () {\n'use strict';\nvar q = window.__quorbisMarks;\nreturn q ? "_s + expression
        + u" : 0;\n})()"_s;
}

QString callWithLibrary(const QString &expression)
{
    return u"(function () {\n'use strict';\n"_s + library + u"return "_s + expression + u";\n})()"_s;
}

QString json(const QJsonValue &value)
{
    // A lone value is no JSON document: wrap it in an array and take the brackets off.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

enum Flag { Navigation = 1, Advert = 2, Hidden = 4 };

} // namespace

namespace LinkMarks {

void collect(QWebEnginePage *page, int serial, const QString &selector, QObject *context,
             std::function<void(const QList<LinkCandidate> &, bool)> done)
{
    const QString script = callWithLibrary(u"q.collect("_s + QString::number(serial) + u", "_s + json(selector) + u')');
    page->runJavaScript(script, marksWorld, [context = QPointer<QObject>(context), done](const QVariant &result) {
        // No answer: the page went away first.
        if (!context || result.userType() != QMetaType::QString)
            return;
        const QJsonObject answer = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        const QJsonArray found = answer.value(u"links"_s).toArray();
        QList<LinkCandidate> links;
        links.reserve(found.size());
        for (const QJsonValue &item : found) {
            const QJsonArray link = item.toArray();
            const int flags = link.at(2).toInt();
            links.append({link.at(0).toString(), link.at(1).toString(), (flags & Navigation) != 0,
                          (flags & Advert) != 0, (flags & Hidden) != 0});
        }
        done(links, answer.value(u"selected"_s).toBool());
    });
}

void show(QWebEnginePage *page, int serial, const QList<LinkMark> &marks, QObject *context,
          std::function<void(int)> done)
{
    QJsonArray list;
    for (const LinkMark &mark : marks)
        list.append(QJsonArray{mark.anchor, mark.text, mark.toolTip});
    const QString script = call(u"q.show("_s + QString::number(serial) + u", "_s
                                + QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) + u')');
    page->runJavaScript(script, marksWorld, [context = QPointer<QObject>(context), done](const QVariant &result) {
        if (context)
            done(result.toInt());
    });
}

void reveal(QWebEnginePage *page, int serial, int anchor)
{
    page->runJavaScript(call(u"q.reveal("_s + QString::number(serial) + u", "_s + QString::number(anchor) + u')'),
                        marksWorld);
}

} // namespace LinkMarks

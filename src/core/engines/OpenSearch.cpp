#include "core/engines/OpenSearch.h"

#include <QUrl>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UrlElement
{
    QString type;
    QString method;
    QString templateText;
    QString indexOffset;
    QString pageOffset;
};

bool isHtmlGet(const UrlElement &url)
{
    const QString type = url.type.section(u';', 0, 0).trimmed();
    const QString method = url.method.isEmpty() ? u"get"_s : url.method;
    return type.compare(u"text/html", Qt::CaseInsensitive) == 0 && method.compare(u"get", Qt::CaseInsensitive) == 0;
}

// The value of a required parameter other than {searchTerms}, or nothing when we cannot fill it.
std::optional<QString> requiredValue(QStringView name, const UrlElement &url, Charset charset)
{
    if (name == u"startIndex")
        return url.indexOffset.isEmpty() ? u"1"_s : url.indexOffset;
    if (name == u"startPage")
        return url.pageOffset.isEmpty() ? u"1"_s : url.pageOffset;
    if (name == u"count")
        return u"20"_s;
    if (name == u"language")
        return u"*"_s;
    if (name == u"inputEncoding")
        return CharsetName(charset);
    if (name == u"outputEncoding")
        return u"UTF-8"_s;
    return std::nullopt;
}

// Fills the template's parameters except {searchTerms}: an optional one goes
// (with its "name=" when it is a whole query parameter), a required one gets
// its default. The problem, or an empty text.
QString fillParameters(QString &text, const UrlElement &url, Charset charset)
{
    const std::optional<QList<Placeholder>> placeholders = FindPlaceholders(text);
    if (!placeholders)
        return u"Url の template の「{」が閉じていません"_s;
    QString out;
    qsizetype from = 0;
    for (const Placeholder &placeholder : *placeholders) {
        out += QStringView(text).mid(from, placeholder.start - from);
        from = placeholder.end;
        if (placeholder.name == u"searchTerms") {
            out += u"{searchTerms}"_s;
        } else if (placeholder.name.endsWith(u'?')) {
            // "name={x?}" as a whole parameter: drop the parameter with its separator.
            const qsizetype start = std::max(out.lastIndexOf(u'&'), out.lastIndexOf(u'?'));
            const bool wholeParameter = start >= 0 && out.indexOf(u'=', start) == out.size() - 1
                && (from == text.size() || text.at(from) == u'&' || text.at(from) == u'#');
            if (wholeParameter)
                out.truncate(out.at(start) == u'?' ? start + 1 : start);
            if (wholeParameter && out.endsWith(u'?') && from < text.size() && text.at(from) == u'&')
                ++from;
        } else if (const std::optional<QString> value = requiredValue(placeholder.name, url, charset)) {
            out += *value;
        } else {
            return u"対応していないﾊﾟﾗﾒｰﾀ {"_s + placeholder.name + u"} があります"_s;
        }
    }
    out += QStringView(text).mid(from);
    text = out;
    return {};
}

OpenSearchRead refused(const QString &problem)
{
    return {std::nullopt, problem};
}

} // namespace

EngineEntries OpenSearchEngine::entries(EngineGroup group) const
{
    EngineEntries result{{u"MenuCaption"_s, QString(shortName).replace(u'&', u"&&"_s)},
                         {u"ListCaption"_s, shortName},
                         {u"WindowCaption"_s, shortName},
                         {u"Home"_s, home}};
    for (int c = 0; c < (group == EngineGroup::Japan ? 3 : 1); ++c)
        result.append({QueryKey(group, SearchCondition(c)), queryTemplate});
    result.append({u"Charset"_s, CharsetName(charset)});
    return result;
}

OpenSearchRead ReadOpenSearch(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QString shortName;
    QStringList encodings;
    QList<UrlElement> urls;
    bool root = true;
    // Every child of the root is read or skipped whole, so each start element met here is one.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root) {
            if (reader.name() != u"OpenSearchDescription")
                return refused(u"OpenSearch 記述 (OpenSearchDescription) ではありません。"_s);
            root = false;
            continue;
        }
        const QStringView name = reader.name();
        if (name == u"ShortName") {
            shortName = reader.readElementText().trimmed();
        } else if (name == u"InputEncoding") {
            encodings.append(reader.readElementText().trimmed());
        } else if (name == u"Url") {
            const QXmlStreamAttributes attributes = reader.attributes();
            UrlElement url;
            url.type = attributes.value(u"type"_s).toString();
            url.templateText = attributes.value(u"template"_s).toString();
            url.indexOffset = attributes.value(u"indexOffset"_s).toString();
            url.pageOffset = attributes.value(u"pageOffset"_s).toString();
            // The method may come from the parameter extension's namespace, whatever its prefix.
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == u"method")
                    url.method = attribute.value().toString();
            }
            urls.append(url);
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return refused(u"XML として正しくないため読めません (%1 行目)。"_s.arg(reader.lineNumber()));
    if (root)
        return refused(u"OpenSearch 記述 (OpenSearchDescription) ではありません。"_s);

    OpenSearchEngine engine;
    engine.shortName = shortName;
    if (!encodings.isEmpty()) {
        const auto usable = std::find_if(encodings.begin(), encodings.end(),
                                         [](const QString &name) { return CharsetFromName(name).has_value(); });
        if (usable == encodings.end()) {
            return refused(u"文字ｺｰﾄﾞ「"_s + encodings.join(u", "_s)
                           + u"」では送れません (使えるのは UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP)。"_s);
        }
        engine.charset = *CharsetFromName(*usable);
    }

    const auto html = std::find_if(urls.begin(), urls.end(), isHtmlGet);
    if (html == urls.end())
        return refused(u"GET で結果の HTML を返す検索 URL (Url type=\"text/html\") がありません。"_s);
    QString text = html->templateText.trimmed();
    if (const QString problem = fillParameters(text, *html, engine.charset); !problem.isEmpty())
        return refused(problem + u"。"_s);
    const TemplateCheck check = CheckUserTemplate(text);
    if (!check.url)
        return refused(u"検索 URL を使えません: "_s + check.problem + u"。"_s);
    if (check.url->form != KeyWordForm::SearchTerms)
        return refused(u"検索 URL に {searchTerms} がありません。"_s);
    engine.queryTemplate = text;
    const QUrl site(check.url->before);
    engine.home = site.scheme() + u"://"_s + site.authority() + u'/';
    if (engine.shortName.isEmpty())
        engine.shortName = site.host();
    return {engine, {}};
}

#include "core/engines/OpenSearch.h"

#include <QStringEncoder>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UrlParam
{
    QString name;
    QString value;
};

struct UrlElement
{
    QString type;
    QString method;
    QString templateText;
    QString indexOffset;
    QString pageOffset;
    QList<UrlParam> params;
};

// The longest template read before its optional parameters are dropped.
constexpr qsizetype rawUrlLength = 4 * OpenSearchUrlLength;

// `text` for a message: a long one ends in "…".
QString quoted(QStringView text)
{
    constexpr qsizetype shown = 60;
    return text.size() <= shown ? text.toString() : text.left(shown - 1).toString() + u'…';
}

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
            return u"対応していないﾊﾟﾗﾒｰﾀ {"_s + quoted(placeholder.name) + u"} があります"_s;
        }
    }
    out += QStringView(text).mid(from);
    text = out;
    return {};
}

bool unreservedByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Literal text of a Param in `charset`, every byte escaped but the unreserved
// ones, as a form sends it; nothing when the charset cannot hold it.
std::optional<QString> escapedLiteral(QStringView text, Charset charset)
{
    QByteArray bytes;
    if (charset == Charset::Utf8) {
        bytes = text.toUtf8();
    } else {
        // Stateless, so that ISO-2022-JP returns to ASCII at the end of each piece.
        QStringEncoder encoder(CharsetName(charset).toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (!encoder.isValid())
            return std::nullopt;
        bytes = encoder.encode(text);
        if (encoder.hasError())
            return std::nullopt;
    }
    constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : std::as_const(bytes)) {
        if (unreservedByte(c)) {
            out += QLatin1Char(c);
        } else {
            out += u'%';
            out += QLatin1Char(hex[uchar(c) >> 4]);
            out += QLatin1Char(hex[uchar(c) & 0xF]);
        }
    }
    return out;
}

// A Param's name or value escaped, its placeholders kept as they are.
std::optional<QString> escapedParam(QStringView text, Charset charset)
{
    const std::optional<QList<Placeholder>> placeholders = FindPlaceholders(text);
    if (!placeholders)
        return escapedLiteral(text, charset); // an unclosed "{" is a character like any other
    QString out;
    qsizetype from = 0;
    for (const Placeholder &placeholder : *placeholders) {
        const std::optional<QString> literal = escapedLiteral(text.mid(from, placeholder.start - from), charset);
        if (!literal)
            return std::nullopt;
        out += *literal + text.mid(placeholder.start, placeholder.end - placeholder.start);
        from = placeholder.end;
    }
    const std::optional<QString> rest = escapedLiteral(text.mid(from), charset);
    if (!rest)
        return std::nullopt;
    return out + *rest;
}

// The template with the Url's Params appended as query parameters, in order
// (before a fragment); the problem, or an empty text.
QString appendParams(QString &text, const UrlElement &url, Charset charset)
{
    const qsizetype hash = text.indexOf(u'#');
    const QString fragment = hash < 0 ? QString() : text.mid(hash);
    if (hash >= 0)
        text.truncate(hash);
    bool query = text.contains(u'?');
    for (const UrlParam &param : url.params) {
        if (param.name.isEmpty())
            continue; // a form field without a name is not sent
        const std::optional<QString> name = escapedParam(param.name, charset);
        const std::optional<QString> value = escapedParam(param.value, charset);
        if (!name || !value) {
            return u"Param「"_s + quoted(param.name) + u"」を "_s + CharsetName(charset)
                + u" で送れません"_s;
        }
        if (!query)
            text += u'?';
        else if (!text.endsWith(u'?') && !text.endsWith(u'&'))
            text += u'&';
        query = true;
        text += *name + u'=' + *value;
    }
    text += fragment;
    return {};
}

// `name` cut to OpenSearchNameLength with "…", between two characters as a reader sees them.
QString cutName(const QString &name)
{
    if (name.size() <= OpenSearchNameLength)
        return name;
    const qsizetype keep = OpenSearchNameLength - 1;
    // A boundary depends only on the text before it and the character after.
    const QString head = name.left(keep + 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(keep);
    qsizetype end = graphemes.isAtBoundary() ? keep : graphemes.toPreviousBoundary();
    if (end <= 0) // one huge cluster: at least never split a surrogate pair
        end = head.at(keep).isLowSurrogate() ? keep - 1 : keep;
    return name.left(end) + u'…';
}

QString urlTooLong(qsizetype length)
{
    return u"検索 URL が %1 文字と長すぎます (%2 文字まで)。"_s.arg(length).arg(OpenSearchUrlLength);
}

OpenSearchRead refused(const QString &problem)
{
    return {std::nullopt, problem, {}};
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
            while (reader.readNextStartElement()) {
                // Param, or the parameter extension's Parameter; MozParam's value depends on the browser.
                if (reader.name() == u"Param" || reader.name() == u"Parameter") {
                    const QXmlStreamAttributes param = reader.attributes();
                    url.params.append({param.value(u"name"_s).toString(), param.value(u"value"_s).toString()});
                }
                reader.skipCurrentElement();
            }
            urls.append(url);
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return refused(u"XML として正しくないため読めません (%1 行目)。"_s.arg(reader.lineNumber()));
    if (root)
        return refused(u"OpenSearch 記述 (OpenSearchDescription) ではありません。"_s);

    OpenSearchEngine engine;
    if (!encodings.isEmpty()) {
        const auto usable = std::find_if(encodings.begin(), encodings.end(),
                                         [](const QString &name) { return CharsetFromName(name).has_value(); });
        if (usable == encodings.end()) {
            return refused(u"文字ｺｰﾄﾞ「"_s + quoted(encodings.join(u", "_s))
                           + u"」では送れません (使えるのは UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP)。"_s);
        }
        engine.charset = *CharsetFromName(*usable);
    }

    const auto html = std::find_if(urls.begin(), urls.end(), isHtmlGet);
    if (html == urls.end())
        return refused(u"GET で結果の HTML を返す検索 URL (Url type=\"text/html\") がありません。"_s);
    QString text = html->templateText.trimmed();
    if (text.size() > rawUrlLength)
        return refused(urlTooLong(text.size()));
    if (const QString problem = appendParams(text, *html, engine.charset); !problem.isEmpty())
        return refused(problem + u"。"_s);
    if (text.size() > rawUrlLength)
        return refused(urlTooLong(text.size()));
    if (const QString problem = fillParameters(text, *html, engine.charset); !problem.isEmpty())
        return refused(problem + u"。"_s);
    // Home is the template's site, so no field written is longer than this.
    if (text.size() > OpenSearchUrlLength)
        return refused(urlTooLong(text.size()));
    const TemplateCheck check = CheckUserTemplate(text);
    if (!check.url)
        return refused(u"検索 URL を使えません: "_s + check.problem + u"。"_s);
    if (check.url->form != KeyWordForm::SearchTerms)
        return refused(u"検索 URL に {searchTerms} がありません。"_s);
    engine.queryTemplate = text;
    const QUrl site(check.url->before);
    engine.home = site.scheme() + u"://"_s + site.authority() + u'/';
    // Captions are one line.
    engine.fullName = shortName.simplified();
    if (engine.fullName.isEmpty())
        engine.fullName = site.host();
    engine.shortName = cutName(engine.fullName);
    QString notice;
    if (engine.shortName != engine.fullName) {
        notice = u"名前 (ShortName) が %1 文字と長いため、%2 文字に切り詰めました。"_s.arg(engine.fullName.size())
                     .arg(OpenSearchNameLength);
    }
    return {engine, {}, notice};
}

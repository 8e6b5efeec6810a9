#include "core/engines/EngineTemplate.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FormName
{
    QStringView name;
    KeyWordForm form;
};

constexpr std::array<FormName, 8> formNames{{
    {u"S", KeyWordForm::S},
    {u"S+", KeyWordForm::SPlus},
    {u"J", KeyWordForm::J},
    {u"J+", KeyWordForm::JPlus},
    {u"E", KeyWordForm::E},
    {u"E+", KeyWordForm::EPlus},
    {u"T", KeyWordForm::T},
    {u"searchTerms", KeyWordForm::SearchTerms},
}};

struct CharsetAlias
{
    QStringView name;
    Charset charset;
};

constexpr std::array<CharsetAlias, 16> charsetAliases{{
    {u"UTF-8", Charset::Utf8},
    {u"UTF8", Charset::Utf8},
    {u"Shift_JIS", Charset::ShiftJis},
    {u"Shift-JIS", Charset::ShiftJis},
    {u"SJIS", Charset::ShiftJis},
    {u"x-sjis", Charset::ShiftJis},
    {u"MS_Kanji", Charset::ShiftJis},
    {u"csShiftJIS", Charset::ShiftJis},
    {u"Windows-31J", Charset::ShiftJis},
    {u"CP932", Charset::ShiftJis},
    {u"EUC-JP", Charset::EucJp},
    {u"EUCJP", Charset::EucJp},
    {u"x-euc-jp", Charset::EucJp},
    {u"ISO-2022-JP", Charset::Iso2022Jp},
    {u"csISO2022JP", Charset::Iso2022Jp},
    {u"JIS", Charset::Iso2022Jp},
}};

bool hasWhitespace(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The problem with `url` as a full http(s) address, or an empty text.
QString httpUrlProblem(const QUrl &url)
{
    if (!url.isValid())
        return u"URL として正しくありません"_s;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return u"http:// か https:// で始まる URL ではありません"_s;
    if (url.host().isEmpty())
        return u"ﾎｽﾄ名がありません"_s;
    return {};
}

bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Why `joiner` cannot join the words of `form`, or an empty text.
QString JoinerProblem(KeyWordForm form, const QString &joiner)
{
    if (form == KeyWordForm::SPlus || form == KeyWordForm::JPlus || form == KeyWordForm::EPlus)
        return u"「+」の付く形では語をつなげません"_s;
    if (joiner.isEmpty())
        return u"「:」の後に語をつなぐ演算子がありません"_s;
    for (const QChar c : joiner) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == u':' || c == u'{')
            return u"演算子には空白以外の半角英数字と記号だけを使えます"_s;
    }
    return {};
}

} // namespace

std::optional<Charset> CharsetFromName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (const CharsetAlias &alias : charsetAliases) {
        if (trimmed.compare(alias.name, Qt::CaseInsensitive) == 0)
            return alias.charset;
    }
    return std::nullopt;
}

QString CharsetName(Charset charset)
{
    switch (charset) {
    case Charset::Utf8: return u"UTF-8"_s;
    case Charset::ShiftJis: return u"Shift_JIS"_s;
    case Charset::EucJp: return u"EUC-JP"_s;
    case Charset::Iso2022Jp: return u"ISO-2022-JP"_s;
    }
    return {};
}

bool IsJapaneseCharset(KeyWordForm form, Charset charset)
{
    if (form == KeyWordForm::T)
        return false;
    if (form == KeyWordForm::SearchTerms)
        return charset != Charset::Utf8;
    return true;
}

QString UrlTemplate::text() const
{
    for (const FormName &name : formNames) {
        if (name.form == form)
            return before + u'{' + name.name + (joiner.isEmpty() ? QString() : u':' + joiner) + u'}' + after;
    }
    return before + after;
}

std::optional<QList<Placeholder>> FindPlaceholders(QStringView text)
{
    QList<Placeholder> found;
    for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', found.last().end)) {
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0)
            return std::nullopt;
        found.append({open, close + 1, text.mid(open + 1, close - open - 1)});
    }
    return found;
}

TemplateCheck SplitTemplate(QStringView text)
{
    TemplateCheck check;
    const std::optional<QList<Placeholder>> placeholders = FindPlaceholders(text);
    if (!placeholders) {
        check.problem = u"「{」に対応する「}」がありません"_s;
        return check;
    }
    std::optional<UrlTemplate> url;
    for (const Placeholder &placeholder : *placeholders) {
        const qsizetype colon = placeholder.name.indexOf(u':');
        const QStringView name = colon < 0 ? placeholder.name : placeholder.name.left(colon);
        const auto known = std::find_if(formNames.begin(), formNames.end(),
                                        [&](const FormName &f) { return f.name == name; });
        if (known == formNames.end()) {
            check.problem = u"不明な置き換え {"_s + placeholder.name + u"} があります"_s;
            return check;
        }
        QString joiner;
        if (colon >= 0) {
            joiner = placeholder.name.mid(colon + 1).toString();
            if (!JoinerProblem(known->form, joiner).isEmpty()) {
                check.problem = u"{"_s + placeholder.name + u"}: "_s + JoinerProblem(known->form, joiner);
                return check;
            }
        }
        url = UrlTemplate{text.left(placeholder.start).toString(), known->form, text.mid(placeholder.end).toString(),
                          joiner};
    }
    if (placeholders->isEmpty())
        check.problem = u"ｷｰﾜｰﾄﾞの位置 ({S} など) がありません"_s;
    else if (placeholders->size() > 1)
        check.problem = u"ｷｰﾜｰﾄﾞの位置が %1 つあります (1 つだけにしてください)"_s.arg(placeholders->size());
    else
        check.url = url;
    return check;
}

TemplateCheck CheckUserTemplate(QStringView text)
{
    TemplateCheck check = SplitTemplate(text);
    if (!check.url)
        return check;
    const UrlTemplate &url = *check.url;
    QString problem;
    if (hasWhitespace(text)) {
        problem = u"空白を含んでいます"_s;
    } else {
        // Two different keywords must leave the scheme and the host alone.
        const QUrl one(url.before + u"x"_s + url.after);
        const QUrl other(url.before + u"y"_s + url.after);
        problem = httpUrlProblem(one);
        if (problem.isEmpty() && (one.scheme() != other.scheme() || one.authority() != other.authority()))
            problem = u"ｷｰﾜｰﾄﾞの位置がﾎｽﾄ名より前にあります"_s;
    }
    if (!problem.isEmpty()) {
        check.url.reset();
        check.problem = problem;
    }
    return check;
}

QString CheckHomeUrl(QStringView text)
{
    if (text.contains(u'{') || text.contains(u'}'))
        return u"ﾎｰﾑにはｷｰﾜｰﾄﾞの位置を書けません"_s;
    if (hasWhitespace(text))
        return u"空白を含んでいます"_s;
    return httpUrlProblem(QUrl(text.toString()));
}

QString plusForm(const QString &form)
{
    QString plus = form;
    return plus.replace(u"%20"_s, u"%20%2B"_s);
}

QString worldKeyWordForm(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString unreservedKept(const QString &escaped)
{
    QString result;
    result.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) == u'%' && i + 2 < escaped.size()) {
            const int high = hexValue(escaped.at(i + 1));
            const int low = hexValue(escaped.at(i + 2));
            if (high >= 0 && low >= 0 && unreserved(char(high * 16 + low))) {
                result.append(QChar(high * 16 + low));
                i += 2;
                continue;
            }
        }
        result.append(escaped.at(i));
    }
    return result;
}

QString KeyWordFormText(KeyWordForm form, Charset charset, const KeyWordForms &forms, const QString &text)
{
    switch (form) {
    case KeyWordForm::S: return forms.sjis;
    case KeyWordForm::SPlus: return plusForm(forms.sjis);
    case KeyWordForm::J: return forms.jis;
    case KeyWordForm::JPlus: return plusForm(forms.jis);
    case KeyWordForm::E: return forms.euc;
    case KeyWordForm::EPlus: return plusForm(forms.euc);
    case KeyWordForm::T: return worldKeyWordForm(text);
    case KeyWordForm::SearchTerms:
        switch (charset) {
        case Charset::Utf8: return worldKeyWordForm(text);
        case Charset::ShiftJis: return unreservedKept(forms.sjis);
        case Charset::EucJp: return unreservedKept(forms.euc);
        case Charset::Iso2022Jp: return unreservedKept(forms.jis);
        }
    }
    return {};
}

QString JoinedWords(const QString &text, const QString &joiner)
{
    static const QRegularExpression spaces(u"[ \u3000]+"_s);
    return text.split(spaces, Qt::SkipEmptyParts).join(u' ' + joiner + u' ');
}

QString TemplateKeyWord(const UrlTemplate &url, Charset charset, const KeyWordForms &forms, const QString &text,
                        const KeyWordEncoder &encode)
{
    if (url.joiner.isEmpty())
        return KeyWordFormText(url.form, charset, forms, text);
    const QString joined = JoinedWords(text, url.joiner);
    // Only the form the template takes is encoded.
    KeyWordForms joinedForms;
    const bool utf8 = url.form == KeyWordForm::T || (url.form == KeyWordForm::SearchTerms && charset == Charset::Utf8);
    if (!utf8) {
        const bool sjis = url.form == KeyWordForm::S || (url.form == KeyWordForm::SearchTerms && charset == Charset::ShiftJis);
        const bool jis = url.form == KeyWordForm::J || (url.form == KeyWordForm::SearchTerms && charset == Charset::Iso2022Jp);
        if (sjis)
            joinedForms.sjis = encode(joined, u"s"_s);
        else if (jis)
            joinedForms.jis = encode(joined, u"j"_s);
        else
            joinedForms.euc = encode(joined, u"e"_s);
    }
    return KeyWordFormText(url.form, charset, joinedForms, joined);
}

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Where a template takes the keyword, and in which form:
// {S} {J} {E}   Shift_JIS, JIS, EUC-JP, every byte escaped;
// {S+} {J+} {E+} the same with "%20" turned into "%20%2B";
// {T}           UTF-8, escaped except A–Z a–z 0–9 - . _ ~;
// {searchTerms} the engine's declared charset, escaped like {T}.
// Any of {S} {J} {E} {T} {searchTerms} may name an operator after a colon,
// {T:OR}: the words of the keyword then travel joined by " OR ".
enum class KeyWordForm { S, SPlus, J, JPlus, E, EPlus, T, SearchTerms };

// The charset {searchTerms} is sent in.
enum class Charset { Utf8, ShiftJis, EucJp, Iso2022Jp };

// The charset a name stands for (IANA names and the usual aliases, any case).
std::optional<Charset> CharsetFromName(QStringView name);
// The name engines.ini and the editor use: "UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP".
QString CharsetName(Charset charset);
// Whether the keyword of `form` travels as Shift_JIS, JIS or EUC-JP bytes
// (so only what code page 932 holds gets through).
bool IsJapaneseCharset(KeyWordForm form, Charset charset);

// A URL with one place for the keyword: before + keyword + after.
struct UrlTemplate
{
    QString before;
    KeyWordForm form = KeyWordForm::T;
    QString after;
    // The operator the words are joined by ({T:OR}: "OR"); empty: the keyword as typed.
    QString joiner;

    // The template as written, "{E}" and so on included.
    QString text() const;
};

// A "{name}" in a text: where it starts, where it ends (after the "}"), and the name.
struct Placeholder
{
    qsizetype start;
    qsizetype end;
    QStringView name;
};
// The placeholders of `text`, in order; nothing when a "{" is not closed.
std::optional<QList<Placeholder>> FindPlaceholders(QStringView text);

// A template, or why it is none (Japanese, for the user).
struct TemplateCheck
{
    std::optional<UrlTemplate> url;
    QString problem;
};

// Splits `text` at its one placeholder.
TemplateCheck SplitTemplate(QStringView text);
// A user's template: one placeholder in a full http(s) URL, after the host.
TemplateCheck CheckUserTemplate(QStringView text);
// A home page: a full http(s) URL without a placeholder; the problem, or empty.
QString CheckHomeUrl(QStringView text);

// The keyword as the builders have it: the three escaped forms of the
// keyword encoding and the key bar text.
struct KeyWordForms
{
    QString sjis;
    QString jis;
    QString euc;
};

// The keyword in `form`; `text` is the key bar text (read for {T} and UTF-8 {searchTerms} only).
QString KeyWordFormText(KeyWordForm form, Charset charset, const KeyWordForms &forms, const QString &text);
// The words of `text` (separated by half- or full-width spaces) joined by
// " joiner "; a single word stays as it is.
QString JoinedWords(const QString &text, const QString &joiner);
// Turns a text into one every-byte-escaped form: option "s" Shift_JIS, "j" JIS, "e" EUC-JP.
using KeyWordEncoder = std::function<QString(const QString &text, const QString &option)>;
// The keyword as `url` takes it: `forms` and `text` are the keyword's own; a
// template that joins the words has the joined words encoded by `encode`.
QString TemplateKeyWord(const UrlTemplate &url, Charset charset, const KeyWordForms &forms, const QString &text,
                        const KeyWordEncoder &encode);
// The S+ / J+ / E+ form: every "%20" followed by an escaped plus sign.
QString plusForm(const QString &form);
// The overseas keyword form: UTF-8, every byte percent-escaped except A–Z a–z 0–9 - . _ ~.
QString worldKeyWordForm(const QString &text);
// An every-byte-escaped form with the unreserved characters written plainly again.
QString unreservedKept(const QString &escaped);

#include "core/engines/EngineDefinitions.h"

#include "core/QuorbisError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString keyMenuCaption = u"MenuCaption"_s;
const QString keyListCaption = u"ListCaption"_s;
const QString keyWindowCaption = u"WindowCaption"_s;
const QString keyHome = u"Home"_s;
const QString keyCharset = u"Charset"_s;
const QString keyCheckDate = u"Date"_s;
const QString keySearchDate = u"SearchDate"_s;
const QString keySearch = u"Search"_s;
const QString keySearchTime = u"SearchTime"_s;
const QString keyResultLinks = u"ResultLinks"_s;

QString checkGroupName(EngineGroup group, int index)
{
    return u"Check."_s + SlotGroupName(group, index);
}

int conditionCount(EngineGroup group)
{
    return group == EngineGroup::Japan ? 3 : 1;
}

std::optional<EngineHealth> readHealth(const IniText &text, EngineGroup group, int index)
{
    const QString name = checkGroupName(group, index);
    const std::optional<QString> date = text.value(name, keyCheckDate);
    const std::optional<QString> home = text.value(name, keyHome);
    const std::optional<QString> query = text.value(name, u"Query"_s);
    if (!date || !home || !query)
        return std::nullopt;
    EngineHealth health;
    health.checked = QDateTime::fromString(*date, Qt::ISODate);
    const std::optional<ProbeOutcome> homeOutcome = OutcomeFromToken(*home);
    const std::optional<ProbeOutcome> queryOutcome = OutcomeFromToken(*query);
    if (!health.checked.isValid() || !homeOutcome || !queryOutcome)
        return std::nullopt;
    health.home = *homeOutcome;
    health.query = *queryOutcome;
    return health;
}

std::optional<SearchRecord> readSearch(const IniText &text, EngineGroup group, int index)
{
    const QString name = checkGroupName(group, index);
    const std::optional<QString> date = text.value(name, keySearchDate);
    const std::optional<QString> token = text.value(name, keySearch);
    if (!date || !token)
        return std::nullopt;
    SearchRecord record;
    record.searched = QDateTime::fromString(*date, Qt::ISODate);
    const std::optional<ProbeOutcome> outcome = OutcomeFromToken(*token);
    if (!record.searched.isValid() || !outcome)
        return std::nullopt;
    record.outcome.outcome = *outcome;
    bool number = false;
    const qint64 elapsed = text.value(name, keySearchTime).value_or(QString()).toLongLong(&number);
    record.outcome.elapsedMs = number && elapsed >= 0 ? elapsed : -1;
    return record;
}

// Why `text` cannot be a CSS selector, as far as brackets, quotes and rule
// blocks tell; the page's browser judges the rest.
QString selectorProblem(QStringView text)
{
    QString open;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            ++i;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[' || c == u'(') {
            open.append(c);
        } else if (c == u']' || c == u')') {
            if (open.isEmpty() || open.back() != (c == u']' ? u'[' : u'('))
                return u"CSS ｾﾚｸﾀの括弧が合っていません"_s;
            open.chop(1);
        } else if (c == u'{' || c == u'}' || c == u';') {
            return u"CSS ｾﾚｸﾀに「{」「}」「;」は書けません"_s;
        }
    }
    if (!quote.isNull())
        return u"CSS ｾﾚｸﾀの引用符が閉じていません"_s;
    if (!open.isEmpty())
        return u"CSS ｾﾚｸﾀの括弧が合っていません"_s;
    return {};
}

} // namespace

QString EngineQuery::build(const KeyWordForms &forms, const QString &text, QStringView searchHost,
                           const KeyWordEncoder &encode) const
{
    const QString keyword = TemplateKeyWord(url, charset, forms, text, encode);
    if (relative)
        return u"http://"_s + searchHost + url.before + keyword + url.after;
    return url.before + keyword + url.after;
}

QString SlotGroupName(EngineGroup group, int index)
{
    return (group == EngineGroup::Japan ? u"Japan"_s : u"World"_s) + QString::number(index);
}

QString QueryKey(EngineGroup group, SearchCondition condition)
{
    if (group == EngineGroup::World)
        return u"Query"_s;
    return ConditionQueryKey(condition);
}

QString ConditionQueryKey(SearchCondition condition)
{
    switch (condition) {
    case ConditionNone: return u"QueryNone"_s;
    case ConditionAnd: return u"QueryAnd"_s;
    case ConditionOr: return u"QueryOr"_s;
    }
    return {};
}

QStringList SlotKeys(EngineGroup group)
{
    QStringList keys{keyMenuCaption, keyListCaption, keyWindowCaption, keyHome};
    for (int c = 0; c < conditionCount(group); ++c)
        keys.append(QueryKey(group, SearchCondition(c)));
    keys.append(keyCharset);
    keys.append(keyResultLinks);
    return keys;
}

QStringList AllowedSlotKeys(EngineGroup group)
{
    QStringList keys = SlotKeys(group);
    if (group == EngineGroup::World) {
        for (int c = 0; c < 3; ++c)
            keys.append(ConditionQueryKey(SearchCondition(c)));
    }
    return keys;
}

EngineSlot MakeEngineSlot(EngineGroup group, int index, const EngineEntries &entries)
{
    EngineSlot slot;
    const EngineCaptions &captions = engineCaptions(group, index);
    slot.menuCaption = captions.menu.toString();
    slot.listCaption = captions.list.toString();
    slot.optionsCaption = captions.options.toString();
    slot.home = homePageUrl(group, index);
    for (int c = 0; c < 3; ++c)
        slot.query[c].url = builtInQuery(group, index, SearchCondition(c));

    const QStringList keys = AllowedSlotKeys(group);
    const auto ignore = [&slot](const QString &key, const QString &why) {
        slot.problems.append(key + u" を無視しました: "_s + why);
    };
    const auto use = [&slot](const QString &key, QString &field, const QString &value) {
        field = value;
        slot.overriddenKeys.append(key);
    };

    // The charset first: the templates that use {searchTerms} depend on it.
    std::optional<Charset> charset = Charset::Utf8;
    for (const auto &[key, value] : entries) {
        if (key != keyCharset)
            continue;
        charset = CharsetFromName(value);
        if (!charset)
            ignore(key, u"対応していない文字ｺｰﾄﾞ「"_s + value + u"」です (UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP)"_s);
    }

    // An overseas slot's query of one condition counts over its Query, wherever it stands.
    std::array<std::optional<EngineQuery>, 3> conditionQueries;
    for (const auto &[key, value] : entries) {
        if (!keys.contains(key)) {
            ignore(key, u"このｸﾞﾙｰﾌﾟでは使えないｷｰです"_s);
            continue;
        }
        if (key == keyCharset)
            continue;
        if (value.isEmpty()) {
            ignore(key, u"値が空です"_s);
            continue;
        }
        if (key == keyMenuCaption) {
            use(key, slot.menuCaption, value);
        } else if (key == keyListCaption) {
            use(key, slot.listCaption, value);
            slot.optionsCaption = value;
        } else if (key == keyWindowCaption) {
            use(key, slot.windowCaption, value);
        } else if (key == keyResultLinks) {
            const QString problem = selectorProblem(value);
            if (problem.isEmpty())
                use(key, slot.resultLinks, value);
            else
                ignore(key, problem);
        } else if (key == keyHome) {
            const QString problem = CheckHomeUrl(value);
            if (problem.isEmpty())
                use(key, slot.home, value);
            else
                ignore(key, problem);
        } else {
            const TemplateCheck check = CheckUserTemplate(value);
            if (!check.url) {
                ignore(key, check.problem);
                continue;
            }
            if (check.url->form == KeyWordForm::SearchTerms && !charset) {
                ignore(key, u"{searchTerms} の文字ｺｰﾄﾞ (Charset) が正しくありません"_s);
                continue;
            }
            const EngineQuery query{*check.url, false, charset.value_or(Charset::Utf8)};
            if (key == QueryKey(EngineGroup::World, ConditionNone)) {
                slot.query.fill(query);
            } else {
                for (int c = 0; c < 3; ++c) {
                    if (key == ConditionQueryKey(SearchCondition(c)))
                        conditionQueries[c] = query;
                }
            }
            slot.overriddenKeys.append(key);
        }
    }
    for (int c = 0; c < 3; ++c) {
        if (conditionQueries[c])
            slot.query[c] = *conditionQueries[c];
    }
    slot.overriddenKeys.removeDuplicates();
    return slot;
}

QString EngineSlot::toolTip() const
{
    QStringList lines;
    if (fromPresentDaySet)
        lines.append(u"ｴﾝｼﾞﾝ一式: 現在のｻｲﾄ"_s);
    else if (overridden())
        lines.append(u"engines.ini で変更: "_s + overriddenKeys.join(u", "_s));
    lines += problems;
    if (health)
        lines.append(health->summary());
    if (lastSearch)
        lines.append(lastSearch->summary());
    return lines.join(u'\n');
}

std::optional<HealthClass> EngineSlot::markClass() const
{
    if (lastSearch && (!health || lastSearch->searched >= health->checked))
        return lastSearch->outcome.outcome.kind;
    if (health)
        return health->overall();
    return std::nullopt;
}

EngineDefinitions::EngineDefinitions()
{
    rebuild();
}

QString EngineDefinitions::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Quorbis/engines.ini"_s;
}

void EngineDefinitions::read(const QString &fileName)
{
    m_fileName = fileName;
    QFile file(fileName);
    parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void EngineDefinitions::parse(const QByteArray &text)
{
    m_text = IniText::parse(text);
    rebuild();
}

void EngineDefinitions::setPresentDaySet(const QByteArray &text)
{
    m_presentDay = IniText::parse(text);
    rebuild();
}

void EngineDefinitions::rebuild()
{
    const auto fill = [this](EngineGroup group, auto &table) {
        for (int i = 0; i < int(table.size()); ++i) {
            EngineSlot &slot = table[i];
            const QString name = SlotGroupName(group, i);
            const EngineEntries entries = m_text.entries(name);
            slot = MakeEngineSlot(group, i, entries);
            slot.fromPresentDaySet = !entries.isEmpty() && entries == m_presentDay.entries(name);
            for (const int line : m_text.unreadableLines(name))
                slot.problems.append(u"%1 行目を無視しました: ｷｰ=値 の形ではありません"_s.arg(line));
            slot.health = readHealth(m_text, group, i);
            slot.lastSearch = readSearch(m_text, group, i);
        }
    };
    fill(EngineGroup::Japan, m_japan);
    fill(EngineGroup::World, m_world);
}

const EngineSlot &EngineDefinitions::slot(EngineGroup group, int index) const
{
    return group == EngineGroup::Japan ? m_japan.at(index) : m_world.at(index);
}

EngineEntries EngineDefinitions::entries(EngineGroup group, int index) const
{
    return m_text.entries(SlotGroupName(group, index));
}

template<typename Change>
void EngineDefinitions::update(Change &&change)
{
    if (m_fileName.isEmpty())
        m_fileName = defaultFileName();
    // Start from the file as it is now: the user may have edited it meanwhile.
    QFile current(m_fileName);
    IniText text = IniText::parse(current.open(QIODevice::ReadOnly) ? current.readAll() : QByteArray());
    current.close();
    change(text);

    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw QuorbisError{QuorbisErrorNumber::FileAccess,
                           u"engines.ini に書き込めません。("_s + m_fileName + u')'};
    }
    m_text = text;
    rebuild();
}

void EngineDefinitions::writeSlot(EngineGroup group, int index, const EngineEntries &entries)
{
    update([&](IniText &text) {
        const QString name = SlotGroupName(group, index);
        const EngineEntries before = text.entries(name);
        for (const auto &entry : before) {
            const bool kept = std::any_of(entries.begin(), entries.end(),
                                          [&](const auto &e) { return e.first == entry.first; });
            if (!kept)
                text.removeKey(name, entry.first);
        }
        for (const auto &[key, value] : entries)
            text.setValue(name, key, value);
        if (entries.isEmpty())
            text.removeGroup(name);
    });
}

void EngineDefinitions::writeHealth(const QList<Checked> &results)
{
    update([&](IniText &text) {
        for (const Checked &result : results) {
            const QString name = checkGroupName(result.group, result.index);
            text.setValue(name, keyCheckDate, result.health.checked.toString(Qt::ISODate));
            text.setValue(name, keyHome, OutcomeToken(result.health.home));
            text.setValue(name, u"Query"_s, OutcomeToken(result.health.query));
        }
    });
}

void EngineDefinitions::writeSearchOutcomes(const QList<Searched> &results)
{
    update([&](IniText &text) {
        for (const Searched &result : results) {
            const QString name = checkGroupName(result.group, result.index);
            text.setValue(name, keySearchDate, result.record.searched.toString(Qt::ISODate));
            text.setValue(name, keySearch, OutcomeToken(result.record.outcome.outcome));
            if (result.record.outcome.elapsedMs >= 0)
                text.setValue(name, keySearchTime, QString::number(result.record.outcome.elapsedMs));
            else
                text.removeKey(name, keySearchTime);
        }
    });
}

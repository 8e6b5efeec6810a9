#include "core/search/SavedSelections.h"

#include "core/QuorbisError.h"
#include "core/engines/IniText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString keyName = u"Name"_s;
const QString keyJapan = u"Japan"_s;
const QString keyWorld = u"World"_s;
const QString keyCondition = u"Condition"_s;
const QString keyTargetJ = u"TargetJ"_s;
const QString keyTargetW = u"TargetW"_s;
const QString keyArrangement = u"Arrangement"_s;

QString digits(const std::bitset<JapanEngineCount> &bits, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += bits.test(size_t(i)) ? u'1' : u'0';
    return text;
}

std::optional<std::bitset<JapanEngineCount>> fromDigits(const QString &text, int count)
{
    if (text.size() != count)
        return std::nullopt;
    std::bitset<JapanEngineCount> bits;
    for (int i = 0; i < count; ++i) {
        if (text.at(i) != u'0' && text.at(i) != u'1')
            return std::nullopt;
        bits.set(size_t(i), text.at(i) == u'1');
    }
    return bits;
}

std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuorbisError{QuorbisErrorNumber::FileAccess, u"ﾌｧｲﾙに書き込めません。("_s + fileName + u')'};
}

} // namespace

QByteArray SavedSelectionsText(const QList<SavedSelection> &sets)
{
    QString text = u"; Saved engine selections (ｻｰﾁｴﾝｼﾞﾝ > 選択を保存)\n"_s;
    for (int i = 0; i < sets.size(); ++i) {
        const SavedSelection &set = sets.at(i);
        text += u"\n[Set%1]\n"_s.arg(i);
        text += keyName + u'=' + set.name + u'\n';
        text += keyJapan + u'=' + digits(set.engines[0], JapanEngineCount) + u'\n';
        text += keyWorld + u'=' + digits(set.engines[1], WorldEngineCount) + u'\n';
        text += keyCondition + u'=' + QString::number(set.condition) + u'\n';
        text += keyTargetJ + u'=' + (set.targets[0] ? u'1' : u'0') + u'\n';
        text += keyTargetW + u'=' + (set.targets[1] ? u'1' : u'0') + u'\n';
        text += keyArrangement + u'=' + QString::number(set.arrangement) + u'\n';
    }
    return text.toUtf8();
}

SavedSelectionsRead ReadSavedSelections(const QByteArray &bytes)
{
    SavedSelectionsRead read;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (QString::fromUtf8(body).toUtf8() != body)
        read.problems.append(u"UTF-8 として読めない部分があります"_s);
    const IniText ini = IniText::parse(bytes);
    if (!ini.entries(QString()).isEmpty() || !ini.unreadableLines(QString()).isEmpty())
        read.problems.append(u"ｸﾞﾙｰﾌﾟの外に行があります"_s);
    static const QRegularExpression setGroup(u"^Set\\d+$"_s);
    const QStringList groups = ini.groups();
    for (const QString &group : groups) {
        const auto problem = [&](const QString &why) { read.problems.append(u"["_s + group + u"] "_s + why); };
        if (!setGroup.match(group).hasMatch()) {
            problem(u"知らないｸﾞﾙｰﾌﾟです"_s);
            continue;
        }
        const QList<int> unreadable = ini.unreadableLines(group);
        for (const int line : unreadable)
            problem(u"%1 行目が キー=値 の形ではありません"_s.arg(line));
        SavedSelection set;
        set.name = ini.value(group, keyName).value_or(QString());
        const auto japan = fromDigits(ini.value(group, keyJapan).value_or(QString()), JapanEngineCount);
        const auto world = fromDigits(ini.value(group, keyWorld).value_or(QString()), WorldEngineCount);
        const auto condition = number(ini.value(group, keyCondition).value_or(QString()), 0, 2);
        const auto targetJ = number(ini.value(group, keyTargetJ).value_or(QString()), 0, 1);
        const auto targetW = number(ini.value(group, keyTargetW).value_or(QString()), 0, 1);
        const auto arrangement = number(ini.value(group, keyArrangement).value_or(QString()), 0, 3);
        if (set.name.isEmpty()) {
            problem(u"名前 (Name) がありません"_s);
        } else if (std::any_of(read.sets.begin(), read.sets.end(),
                               [&](const SavedSelection &other) { return other.name == set.name; })) {
            problem(u"名前「"_s + set.name + u"」が二つあります"_s);
        } else if (!japan || !world || !condition || !targetJ || !targetW || !arrangement) {
            problem(u"「"_s + set.name + u"」の値が足りないか正しくありません"_s);
        } else {
            set.engines = {*japan, *world};
            set.condition = *condition;
            set.targets = {*targetJ == 1, *targetW == 1};
            set.arrangement = *arrangement;
            if (unreadable.isEmpty())
                read.sets.append(set);
        }
    }
    return read;
}

QString SavedSelections::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Quorbis/selections.ini"_s;
}

QString SavedSelections::read(const QString &fileName)
{
    m_fileName = fileName;
    m_damagedCopy.clear();
    const SavedSelectionsRead read = ReadSavedSelections(readAll(fileName));
    m_sets = read.sets;
    m_damaged = !read.problems.isEmpty();
    emit changed();
    return read.problems.join(u'\n');
}

int SavedSelections::indexOf(const QString &name) const
{
    for (int i = 0; i < m_sets.size(); ++i) {
        if (m_sets.at(i).name == name)
            return i;
    }
    return -1;
}

void SavedSelections::write(const QList<SavedSelection> &sets)
{
    if (m_fileName.isEmpty())
        m_fileName = defaultFileName();
    if (m_damaged) {
        // What could not be read is kept as it was, beside the new file.
        const QString copy = m_fileName + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
        writeAll(copy, readAll(m_fileName));
        m_damaged = false;
        m_damagedCopy = copy;
    }
    writeAll(m_fileName, SavedSelectionsText(sets));
    m_sets = sets;
    emit changed();
}

void SavedSelections::save(const SavedSelection &set)
{
    QList<SavedSelection> sets = m_sets;
    const int index = indexOf(set.name);
    if (index >= 0)
        sets[index] = set;
    else
        sets.append(set);
    write(sets);
}

void SavedSelections::rename(int index, const QString &name)
{
    QList<SavedSelection> sets = m_sets;
    sets[index].name = name;
    write(sets);
}

void SavedSelections::remove(int index)
{
    QList<SavedSelection> sets = m_sets;
    sets.removeAt(index);
    write(sets);
}

#include "core/engines/IniText.h"

using namespace Qt::Literals::StringLiterals;

IniText IniText::parse(const QByteArray &utf8)
{
    IniText ini;
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return ini;
    QString group;
    const QStringList lines = text.split(u'\n');
    if (lines.first().endsWith(u'\r'))
        ini.m_lineEnd = u"\r"_s;
    // A line keeps its "\r" (CR LF files stay so); trimming drops it for reading.
    for (const QString &raw : lines) {
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
            line.kind = Kind::Other;
        } else if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            line.kind = Kind::Header;
            group = trimmed.mid(1, trimmed.size() - 2).trimmed();
        } else if (const qsizetype equals = trimmed.indexOf(u'='); equals > 0) {
            line.kind = Kind::Entry;
            line.key = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        } else {
            line.kind = Kind::Unreadable;
        }
        line.group = group;
        ini.m_lines.append(line);
    }
    return ini;
}

QByteArray IniText::toUtf8() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + u'\n';
    return text.toUtf8();
}

QStringList IniText::groups() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Header && !names.contains(line.group))
            names.append(line.group);
    }
    return names;
}

QList<std::pair<QString, QString>> IniText::entries(const QString &group) const
{
    QList<std::pair<QString, QString>> found;
    for (const Line &line : m_lines) {
        if (line.kind != Kind::Entry || line.group != group)
            continue;
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&line](const auto &entry) { return entry.first == line.key; });
        if (same != found.end())
            same->second = line.value;
        else
            found.append({line.key, line.value});
    }
    return found;
}

std::optional<QString> IniText::value(const QString &group, const QString &key) const
{
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const Line &line = m_lines.at(i);
        if (line.kind == Kind::Entry && line.group == group && line.key == key)
            return line.value;
    }
    return std::nullopt;
}

QList<int> IniText::unreadableLines(const QString &group) const
{
    QList<int> numbers;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind == Kind::Unreadable && m_lines.at(i).group == group)
            numbers.append(int(i + 1));
    }
    return numbers;
}

void IniText::setValue(const QString &group, const QString &key, const QString &value)
{
    Line entry;
    entry.kind = Kind::Entry;
    entry.group = group;
    entry.key = key;
    entry.value = value;
    entry.text = key + u'=' + value + m_lineEnd;
    qsizetype lastOfGroup = -1;
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const Line &line = m_lines.at(i);
        if (line.kind == Kind::Entry && line.group == group && line.key == key) {
            m_lines[i] = entry;
            return;
        }
        // Blank lines and comments after a group's last entry belong to what follows.
        if (lastOfGroup < 0 && line.group == group && (line.kind == Kind::Entry || line.kind == Kind::Header))
            lastOfGroup = i;
    }
    if (lastOfGroup < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append(Line{m_lineEnd, Kind::Other, m_lines.last().group, {}, {}});
        m_lines.append(Line{u'[' + group + u']' + m_lineEnd, Kind::Header, group, {}, {}});
        lastOfGroup = m_lines.size() - 1;
    }
    m_lines.insert(lastOfGroup + 1, entry);
}

void IniText::removeKey(const QString &group, const QString &key)
{
    m_lines.removeIf([&](const Line &line) { return line.kind == Kind::Entry && line.group == group && line.key == key; });
}

void IniText::removeGroup(const QString &group)
{
    // Comments stay: the user may have written them about what follows.
    m_lines.removeIf([&](const Line &line) { return line.group == group && line.kind != Kind::Other; });
}

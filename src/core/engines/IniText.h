#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A hand-edited INI text kept line by line: comments, blank lines, unknown
// groups and keys survive a change. A value is the rest of its line after the
// first "=", without surrounding white space and without any escaping, so
// URLs with "," ";" or quotes read as written. Lines starting with ";" or "#"
// are comments. A group may appear more than once; its keys add up, and the
// last value of a key counts.
class IniText
{
public:
    static IniText parse(const QByteArray &utf8);
    QByteArray toUtf8() const;

    // Group names in the order they first appear.
    QStringList groups() const;
    // The keys of `group` with their values, in order; a repeated key once, with its last value.
    QList<std::pair<QString, QString>> entries(const QString &group) const;
    std::optional<QString> value(const QString &group, const QString &key) const;
    // Lines of `group` that are neither blank, comment, group nor key=value (1-based numbers).
    QList<int> unreadableLines(const QString &group) const;

    // Replaces the key's last line, or adds it at the end of the group (the group at the end of the text).
    void setValue(const QString &group, const QString &key, const QString &value);
    void removeKey(const QString &group, const QString &key);
    void removeGroup(const QString &group);

private:
    enum class Kind { Other, Header, Entry, Unreadable };
    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString group; // the group the line belongs to
        QString key;
        QString value;
    };
    QList<Line> m_lines;
    QString m_lineEnd; // "\r" in a file written with CR LF, so that added lines match
};

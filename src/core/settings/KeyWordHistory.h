#pragma once

#include <QObject>
#include <QStringList>

// The keywords searched, most recent first: what the keyword box offers, the
// history editor edits and the store keeps. Windows that show it follow `changed`.
class KeyWordHistory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void setEntries(const QStringList &entries);
    // A searched keyword goes to the top; an equal entry further down goes.
    void use(const QString &keyWord);

signals:
    void changed();

private:
    QStringList m_entries;
};

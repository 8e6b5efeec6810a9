#include "core/settings/KeyWordHistory.h"

void KeyWordHistory::setEntries(const QStringList &entries)
{
    m_entries = entries;
    emit changed();
}

void KeyWordHistory::use(const QString &keyWord)
{
    QStringList entries = m_entries;
    entries.removeOne(keyWord);
    entries.prepend(keyWord);
    setEntries(entries);
}

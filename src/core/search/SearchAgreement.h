#pragma once

#include "core/search/ResultLinks.h"

#include <QObject>

#include <optional>

// The result links of the current search's windows and where they agree: the
// one record that the badges in the result windows and the agreement list
// show. Windows that show it follow `changed`.
class SearchAgreement : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Where a link ranks best: its window, the link there and the collection
    // (the window's serial number) that link came from.
    struct Place
    {
        EngineGroup group = EngineGroup::Japan;
        int index = 0;
        int anchor = -1;
        int serial = -1;
    };

    // A new search of these windows (group, index and engine caption; their
    // links are ignored), none of them collected yet.
    void start(const QList<PageLinks> &windows);
    // The result links of the window, from its collection `serial`, in place
    // of those it had; nothing happens for a window not in the search.
    void setLinks(EngineGroup group, int index, const QList<ResultLink> &links, int serial);
    // Every window's links forgotten; the windows stay.
    void forgetLinks();

    // The windows of the search, in the order given to start, with their links.
    const QList<PageLinks> &pages() const { return m_pages; }
    int windowCount() const { return int(m_pages.size()); }
    // Agreement of the windows' links.
    const QList<AgreedLink> &agreed() const { return m_agreed; }
    // The badges of the window's links; none for a window not in the search.
    QList<LinkMark> marks(EngineGroup group, int index) const;
    // The collection the window's links came from; -1 before any.
    int serial(EngineGroup group, int index) const;
    // The window that ranks `link` highest (the first such on a tie) and the link there.
    std::optional<Place> bestPlace(const AgreedLink &link) const;

signals:
    void changed();

private:
    qsizetype pageOf(EngineGroup group, int index) const;
    void recompute();

    QList<PageLinks> m_pages;
    QList<int> m_serials;
    QList<AgreedLink> m_agreed;
    QList<QList<LinkMark>> m_marks;
};

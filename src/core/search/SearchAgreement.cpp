#include "core/search/SearchAgreement.h"

void SearchAgreement::start(const QList<PageLinks> &windows)
{
    m_pages.clear();
    for (const PageLinks &window : windows)
        m_pages.append({window.group, window.index, window.engine, {}});
    m_serials = QList<int>(m_pages.size(), -1);
    recompute();
}

void SearchAgreement::setLinks(EngineGroup group, int index, const QList<ResultLink> &links, int serial)
{
    const qsizetype page = pageOf(group, index);
    if (page < 0)
        return;
    m_pages[page].links = links;
    m_serials[page] = serial;
    recompute();
}

void SearchAgreement::forgetLinks()
{
    for (PageLinks &page : m_pages)
        page.links.clear();
    m_serials.fill(-1);
    recompute();
}

qsizetype SearchAgreement::pageOf(EngineGroup group, int index) const
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).group == group && m_pages.at(i).index == index)
            return i;
    }
    return -1;
}

QList<LinkMark> SearchAgreement::marks(EngineGroup group, int index) const
{
    const qsizetype page = pageOf(group, index);
    return page < 0 ? QList<LinkMark>() : m_marks.at(page);
}

int SearchAgreement::serial(EngineGroup group, int index) const
{
    const qsizetype page = pageOf(group, index);
    return page < 0 ? -1 : m_serials.at(page);
}

std::optional<SearchAgreement::Place> SearchAgreement::bestPlace(const AgreedLink &link) const
{
    const PageHit *best = nullptr;
    for (const PageHit &hit : link.hits) {
        if (hit.page < m_pages.size() && (!best || hit.rank < best->rank))
            best = &hit;
    }
    if (!best)
        return std::nullopt;
    const PageLinks &page = m_pages.at(best->page);
    for (const ResultLink &candidate : page.links) {
        const QString canonical = candidate.canonical.isEmpty() ? CanonicalUrl(QUrl(candidate.url)) : candidate.canonical;
        if (candidate.rank == best->rank && canonical == link.canonical)
            return Place{page.group, page.index, candidate.anchor, m_serials.at(best->page)};
    }
    return std::nullopt;
}

void SearchAgreement::recompute()
{
    m_agreed = Agreement(m_pages);
    m_marks = AgreementMarks(m_pages, m_agreed, int(m_pages.size()));
    emit changed();
}

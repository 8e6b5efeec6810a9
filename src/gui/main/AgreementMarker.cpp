#include "gui/main/AgreementMarker.h"

#include "core/engines/EngineDefinitions.h"
#include "core/search/SearchAgreement.h"
#include "core/search/SearchPlan.h"
#include "core/settings/SettingsRecord.h"
#include "gui/common/BrowserWindow.h"
#include "gui/main/ResultArea.h"

#include <QTimer>

#include <algorithm>

AgreementMarker::AgreementMarker(SettingsRecord &settings, const EngineDefinitions &engines, ResultArea &results,
                                 SearchAgreement &agreement, QObject *parent)
    : QObject(parent), m_settings(settings), m_engines(engines), m_results(results), m_agreement(agreement),
      m_markTimer(new QTimer(this))
{
    m_markTimer->setSingleShot(true);
    connect(m_markTimer, &QTimer::timeout, this, &AgreementMarker::showMarks);
    connect(&m_settings, &SettingsRecord::showAgreementChanged, this, &AgreementMarker::settings_Change);
    connect(&m_agreement, &SearchAgreement::changed, this, &AgreementMarker::agreement_Change);
}

void AgreementMarker::agreement_Change()
{
    if (!marksOn())
        return;
    // Every badge that changes repaints its page, and without a GPU the main
    // window composes all pages again: while pages still load, the badges
    // follow now and then; the last page's links bring them at once.
    const QList<PageLinks> &pages = m_agreement.pages();
    const bool complete = std::all_of(pages.begin(), pages.end(), [this](const PageLinks &page) {
        return m_agreement.serial(page.group, page.index) >= 0 || !m_results.loadedWindow(page.group, page.index);
    });
    if (complete)
        m_markTimer->start(0);
    else if (!m_markTimer->isActive())
        m_markTimer->start(WhileLoadingMs);
}

bool AgreementMarker::marksOn() const
{
    return ShowAgreement(m_settings) == 1;
}

void AgreementMarker::startSearch(const SearchPlan &plan)
{
    // The last search's windows collect no more and lose their badges.
    m_markTimer->stop();
    m_shown.clear();
    if (m_collecting) {
        for (const PageLinks &page : m_agreement.pages()) {
            if (BrowserWindow *window = m_results.loadedWindow(page.group, page.index))
                window->StopCollectingLinks();
        }
    }
    QList<PageLinks> windows;
    for (const PlannedWindow &planned : plan.windows)
        windows.append({planned.group, planned.index, m_engines.slot(planned.group, planned.index).listCaption, {}});
    m_agreement.start(windows);
    m_collecting = false;
    // The windows navigate now: what they show until the new pages load is the last search's.
    follow(false);
}

void AgreementMarker::setListShown(bool shown)
{
    m_listShown = shown;
    follow(true);
}

void AgreementMarker::settings_Change()
{
    if (!marksOn())
        takeMarksAway();
    follow(true);
    if (marksOn())
        m_markTimer->start(0);
}

void AgreementMarker::follow(bool now)
{
    const bool wanted = marksOn() || m_listShown;
    if (wanted == m_collecting)
        return;
    m_collecting = wanted;
    for (const PageLinks &page : m_agreement.pages()) {
        if (wanted) {
            collect(page.group, page.index, now);
        } else if (BrowserWindow *window = m_results.loadedWindow(page.group, page.index)) {
            window->StopCollectingLinks();
        }
    }
    if (!wanted)
        m_agreement.forgetLinks();
}

void AgreementMarker::collect(EngineGroup group, int index, bool now)
{
    BrowserWindow *window = m_results.loadedWindow(group, index);
    if (!window)
        return;
    if (!m_connected.contains(window)) {
        m_connected.append(window);
        connect(window, &BrowserWindow::linksCollected, this,
                [this, group, index](int serial, const QUrl &page, const QList<LinkCandidate> &links, bool selected) {
                    window_LinksCollected(group, index, serial, page, links, selected);
                });
    }
    window->CollectLinks(m_engines.slot(group, index).resultLinks, now);
}

void AgreementMarker::window_LinksCollected(EngineGroup group, int index, int serial, const QUrl &page,
                                            const QList<LinkCandidate> &links, bool selected)
{
    if (!m_collecting)
        return;
    const QStringList site = EngineSiteHosts(m_engines.slot(group, index), group, index);
    // A page the person went on to is no result page: the window keeps the links it had.
    if (!OnEngineSite(page.host(), site))
        return;
    m_agreement.setLinks(group, index, PickResultLinks(links, site, selected), serial);
}

void AgreementMarker::showMarks()
{
    if (!marksOn())
        return;
    for (const PageLinks &page : m_agreement.pages()) {
        BrowserWindow *window = m_results.loadedWindow(page.group, page.index);
        const int serial = m_agreement.serial(page.group, page.index);
        if (!window || serial < 0)
            continue;
        QPair<int, QList<LinkMark>> marks{serial, m_agreement.marks(page.group, page.index)};
        const auto shown = m_shown.constFind(window);
        if (shown != m_shown.cend() && *shown == marks)
            continue;
        window->ShowMarks(marks.first, marks.second);
        m_shown.insert(window, std::move(marks));
    }
}

void AgreementMarker::takeMarksAway()
{
    m_markTimer->stop();
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (!it.value().second.isEmpty() && m_connected.contains(it.key()) && it.key()->blnLoadFrm)
            it.key()->ShowMarks(-1, {});
    }
    m_shown.clear();
}

void AgreementMarker::reveal(const QString &canonical)
{
    for (const AgreedLink &link : m_agreement.agreed()) {
        if (link.canonical != canonical)
            continue;
        const std::optional<SearchAgreement::Place> place = m_agreement.bestPlace(link);
        if (!place)
            return;
        if (BrowserWindow *window = m_results.activate(place->group, place->index))
            window->RevealLink(place->serial, place->anchor);
        return;
    }
}

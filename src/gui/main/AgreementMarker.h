#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/search/ResultLinks.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class BrowserWindow;
class EngineDefinitions;
class QTimer;
class ResultArea;
class SearchAgreement;
class SettingsRecord;
struct SearchPlan;

// Where the engines agree: collects the result links of the search's windows
// into the agreement while the marks are on (ShowAgreement) or the agreement
// list is shown, and puts the badges on the pages while the marks are on.
class AgreementMarker : public QObject
{
    Q_OBJECT

public:
    AgreementMarker(SettingsRecord &settings, const EngineDefinitions &engines, ResultArea &results,
                    SearchAgreement &agreement, QObject *parent);

    // A new search has opened its windows: the badges of the last one go.
    void startSearch(const SearchPlan &plan);
    // The agreement list came on screen or left it.
    void setListShown(bool shown);
    // Shows the link in the window that ranks it highest and scrolls to it there.
    void reveal(const QString &canonical);

    // How often the badges follow the agreement while pages of the search still load (ms).
    static constexpr int WhileLoadingMs = 500;

private slots:
    // The marks were turned on or off.
    void settings_Change();
    void agreement_Change();
    void window_LinksCollected(EngineGroup group, int index, int serial, const QUrl &page,
                               const QList<LinkCandidate> &links, bool selected);
    // Every window whose badges changed gets them.
    void showMarks();

private:
    bool marksOn() const;
    // Collecting when the marks are on or the list is shown; `now`: from the pages shown now too.
    void follow(bool now);
    void collect(EngineGroup group, int index, bool now);
    void takeMarksAway();

    SettingsRecord &m_settings;
    const EngineDefinitions &m_engines;
    ResultArea &m_results;
    SearchAgreement &m_agreement;
    bool m_listShown = false;
    bool m_collecting = false;
    // Badges wait for the links that arrive in the same turn of the event loop,
    // and while pages load, for those of the next WhileLoadingMs.
    QTimer *m_markTimer;
    // What each window was last given: the collection and its badges.
    QHash<BrowserWindow *, QPair<int, QList<LinkMark>>> m_shown;
    QList<QPointer<BrowserWindow>> m_connected;
};

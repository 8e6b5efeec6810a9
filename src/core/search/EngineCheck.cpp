#include "core/search/EngineCheck.h"

#include "core/engines/NetProbe.h"
#include "core/search/SearchQuery.h"

EngineCheck::EngineCheck(NetProbe *probe, QObject *parent) : QObject(parent), m_probe(probe)
{
    m_probe->setParent(this);
    connect(m_probe, &NetProbe::probed, this, &EngineCheck::probed);
}

void EngineCheck::start(const EngineDefinitions &definitions, const QList<Target> &targets, int timeoutMs)
{
    cancel();
    SearchQuery query(&definitions);
    query.KeyWord_Set(HealthCheckKeyword(), ConditionNone);

    m_targets = targets;
    m_urls.clear();
    m_results.clear();
    for (const Target &target : targets) {
        m_urls.append(QUrl(definitions.slot(target.group, target.index).home));
        m_urls.append(QUrl(query.strSearchURL[int(target.group)][target.index]));
    }
    m_outcomes = QList<std::optional<ProbeOutcome>>(m_urls.size());
    m_running = true;
    emit started();
    m_probe->setLimits(Parallel, timeoutMs);
    for (int id = 0; id < m_urls.size(); ++id)
        m_probe->probe(id, m_urls.at(id));
    if (targets.isEmpty()) {
        m_running = false;
        emit finished(false);
    }
}

void EngineCheck::cancel()
{
    if (!m_running)
        return;
    m_probe->cancel();
    m_running = false;
    emit finished(true);
}

void EngineCheck::probed(int id, ProbeFailure failure, int httpStatus, const QString &location,
                         const QString &errorText)
{
    if (!m_running || id < 0 || id >= m_outcomes.size())
        return;
    m_outcomes[id] = ClassifyProbe(m_urls.at(id), failure, httpStatus, location, errorText);
    const int first = id - id % 2;
    if (!m_outcomes.at(first) || !m_outcomes.at(first + 1))
        return;
    const Target &target = m_targets.at(first / 2);
    EngineHealth health;
    health.checked = QDateTime::currentDateTime();
    health.home = *m_outcomes.at(first);
    health.query = *m_outcomes.at(first + 1);
    m_results.append({target.group, target.index, health});
    emit engineChecked(m_results.last());
    if (m_results.size() == m_targets.size()) {
        m_running = false;
        emit finished(false);
    }
}

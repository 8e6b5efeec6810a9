#pragma once

#include "core/engines/EngineDefinitions.h"

#include <QObject>

class NetProbe;

// The health check: for each engine a GET of its home page and of its
// condition-none query for HealthCheckKeyword(), redirects reported rather
// than followed, at most six requests at a time. Runs in the event loop; the
// caller's window stays responsive.
class EngineCheck : public QObject
{
    Q_OBJECT

public:
    struct Target
    {
        EngineGroup group;
        int index;
    };

    // `probe` becomes a child of the check.
    EngineCheck(NetProbe *probe, QObject *parent = nullptr);

    static constexpr int Parallel = 6;
    static constexpr int DefaultTimeoutMs = 10000;

    // Starts checking `targets` as `definitions` define them now.
    void start(const EngineDefinitions &definitions, const QList<Target> &targets,
               int timeoutMs = DefaultTimeoutMs);
    void cancel();
    bool running() const { return m_running; }
    int total() const { return int(m_targets.size()); }
    int done() const { return int(m_results.size()); }
    // The engines checked so far, in the order they finished.
    const QList<EngineDefinitions::Checked> &results() const { return m_results; }

signals:
    void started();
    void engineChecked(const EngineDefinitions::Checked &result);
    // The last engine was checked, or the check was cancelled.
    void finished(bool cancelled);

private:
    void probed(int id, ProbeFailure failure, int httpStatus, const QString &location, const QString &errorText);

    NetProbe *m_probe;
    bool m_running = false;
    QList<Target> m_targets;
    QList<QUrl> m_urls; // per target: home, query
    QList<std::optional<ProbeOutcome>> m_outcomes;
    QList<EngineDefinitions::Checked> m_results;
};

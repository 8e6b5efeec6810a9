#include "gui/main/BrowserWarmUp.h"

#include "core/QuorbisError.h"
#include "gui/common/BrowserWindow.h"

#include <QTimer>

BrowserWarmUp::BrowserWarmUp(SettingsRecord &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &BrowserWarmUp::step);
}

void BrowserWarmUp::personTyped()
{
    if (!m_done)
        m_timer->start(AfterKeyMs);
}

void BrowserWarmUp::step()
{
    try {
        m_done = !PrepareBrowserStep(m_settings);
    } catch (const QuorbisError &) {
        m_done = true; // the search reports a library that cannot be loaded
    }
    if (!m_done)
        m_timer->start(IdleMs);
}

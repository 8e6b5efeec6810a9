#include "gui/main/FlushPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FlushPacer::FlushPacer(QWidget *window, std::function<bool()> busy)
    : QObject(window), m_window(window), m_busy(std::move(busy))
{
    window->installEventFilter(this);
}

bool FlushPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (!m_busy() || !m_lastFlush.isValid() || m_lastFlush.elapsed() >= IntervalMs) {
        m_lastFlush.start();
        return false;
    }
    if (!m_pending) {
        m_pending = true;
        QTimer::singleShot(IntervalMs - int(m_lastFlush.elapsed()), Qt::PreciseTimer, this, [this] {
            m_pending = false;
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        });
    }
    return true;
}

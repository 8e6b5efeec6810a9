#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

// Lets a window flush at most once per frame while `busy` says so: every
// flush of the main window composes all the result windows' pages again, in
// software where there is no GPU, and loading pages would otherwise ask for
// one at every progress step, caption and status text of every window.
class FlushPacer : public QObject
{
    Q_OBJECT

public:
    // Installs itself on `window`.
    FlushPacer(QWidget *window, std::function<bool()> busy);

    static constexpr int IntervalMs = 40; // 25 frames a second

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<bool()> m_busy;
    QElapsedTimer m_lastFlush;
    bool m_pending = false;
};

#pragma once

#include <QWidget>

class QWebEngineView;

// A page that asked for the full screen (a video) shown alone on it; Esc
// asks the page to leave, and the page goes back to its own view.
class FullScreenWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FullScreenWindow(QWebEngineView *ownView);
    ~FullScreenWindow() override;

private:
    QWebEngineView *m_view;
    QWebEngineView *m_ownView;
};

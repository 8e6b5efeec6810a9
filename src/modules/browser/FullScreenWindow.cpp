#include "modules/browser/FullScreenWindow.h"

#include <QAction>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

FullScreenWindow::FullScreenWindow(QWebEngineView *ownView)
    : QWidget(nullptr), m_view(new QWebEngineView(this)), m_ownView(ownView)
{
    setObjectName(u"frmFullScreen"_s);
    setWindowTitle(ownView->window()->windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    addAction(leave);
    connect(leave, &QAction::triggered, this,
            [this] { m_view->page()->triggerAction(QWebEnginePage::ExitFullScreen); });
    m_view->setPage(ownView->page());
    showFullScreen();
    activateWindow();
    m_view->setFocus();
}

FullScreenWindow::~FullScreenWindow()
{
    m_ownView->setPage(m_view->page());
    hide();
}

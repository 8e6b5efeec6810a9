#include "gui/main/ResultArea.h"

#include "core/engines/EngineDefinitions.h"
#include "core/layout/TileGrid.h"
#include "core/search/SearchPlan.h"
#include "core/settings/SettingsRecord.h"
#include "gui/common/BrowserWindow.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

ResultArea::ResultArea(SettingsRecord &settings, const EngineDefinitions &engines, QWidget *parent)
    : QMdiArea(parent), m_settings(settings), m_engines(engines)
{
    setObjectName(u"mdiArea"_s);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QPointer<BrowserWindow> &ResultArea::slot(EngineGroup group, int index)
{
    return group == EngineGroup::Japan ? frmBrowserJ.at(index) : frmBrowserW.at(index);
}

BrowserWindow *ResultArea::window(EngineGroup group, int index) const
{
    return group == EngineGroup::Japan ? frmBrowserJ.at(index) : frmBrowserW.at(index);
}

BrowserWindow *ResultArea::loadedWindow(EngineGroup group, int index) const
{
    BrowserWindow *loaded = window(group, index);
    return loaded && loaded->blnLoadFrm ? loaded : nullptr;
}

BrowserWindow *ResultArea::activate(EngineGroup group, int index)
{
    BrowserWindow *loaded = loadedWindow(group, index);
    QMdiSubWindow *sub = loaded ? loaded->subWindow() : nullptr;
    if (!sub)
        return loaded;
    if (sub->isMinimized())
        sub->showNormal();
    setActiveSubWindow(sub);
    return loaded;
}

void ResultArea::showPlan(const SearchPlan &plan)
{
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i) {
            const auto planned = std::find_if(plan.windows.begin(), plan.windows.end(), [group, i](const auto &w) {
                return w.group == group && w.index == i;
            });
            if (planned != plan.windows.end()) {
                open(group, i, planned->url);
                caption(group, i);
            } else {
                unload(group, i);
            }
        }
    }
}

void ResultArea::open(EngineGroup group, int index, const QString &url)
{
    QPointer<BrowserWindow> &window = slot(group, index);
    if (window)
        window->answerTimeoutMs = m_answerTimeoutMs;
    if (window && window->blnLoadFrm) {
        window->EnableTimer();
        window->Search(url);
        return;
    }
    if (!window) {
        window = createBrowserWindow(m_settings);
        window->answerTimeoutMs = m_answerTimeoutMs;
        connect(window, &BrowserWindow::searchEnded, this,
                [this, group, index](const SearchOutcome &outcome) { emit searchEnded(group, index, outcome); });
        QMdiSubWindow *sub = addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    window->StartingAddress = url;
    window->ShowWindow();
    window->blnLoadFrm = true;
}

void ResultArea::unload(EngineGroup group, int index)
{
    if (BrowserWindow *window = loadedWindow(group, index))
        window->Unload();
}

void ResultArea::caption(EngineGroup group, int index)
{
    BrowserWindow *window = slot(group, index).data();
    QMdiSubWindow *sub = window ? window->subWindow() : nullptr;
    if (!sub)
        return;
    const QString windowCaption = m_engines.slot(group, index).windowCaption;
    if (windowCaption.isEmpty() && !window->property("captioned").toBool())
        return;
    if (!window->property("captioned").toBool()) {
        window->setProperty("captioned", true);
        // The sub-window takes the page's title first; the caption goes in front of it after.
        connect(window, &QWidget::windowTitleChanged, this, [this, group, index] { caption(group, index); });
    }
    const QString title = window->windowTitle();
    sub->setWindowTitle(windowCaption.isEmpty() ? title
                            : title.isEmpty()   ? windowCaption
                                                : windowCaption + u" - "_s + title);
}

void ResultArea::captionAll()
{
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i)
            caption(group, i);
    }
}

void ResultArea::highlightAll(const QString &text)
{
    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i) {
            if (BrowserWindow *window = loadedWindow(group, i))
                window->HighlightAll(text);
        }
    }
}

void ResultArea::tellLostCharacters(const SearchPlan &plan)
{
    // Windows told last time hear that this search lost nothing, unless it did again.
    const QList<QPointer<BrowserWindow>> told = std::exchange(m_toldLost, {});
    for (const PlannedWindow &planned : plan.windows) {
        if (planned.losesCharacters) {
            if (BrowserWindow *window = loadedWindow(planned.group, planned.index))
                m_toldLost.append(window);
        }
    }
    for (const QPointer<BrowserWindow> &window : told) {
        if (window && !m_toldLost.contains(window))
            window->ShowNotice(QString());
    }
    if (plan.lostCharacters.isEmpty())
        return;
    const QString characters = u"「"_s + plan.lostCharacters.join(u"」「"_s) + u"」"_s;
    for (const QPointer<BrowserWindow> &window : std::as_const(m_toldLost))
        window->ShowNotice(u"置き換えた文字: "_s + characters);
}

QList<QMdiSubWindow *> ResultArea::arrangeableWindows() const
{
    QList<QMdiSubWindow *> windows;
    const auto collect = [&windows](const auto &group) {
        for (const QPointer<BrowserWindow> &window : group) {
            QMdiSubWindow *sub = window ? window->subWindow() : nullptr;
            if (sub && !sub->isHidden() && !sub->isMinimized())
                windows.append(sub);
        }
    };
    collect(frmBrowserJ);
    collect(frmBrowserW);
    // Anything else in the area comes after the engine windows. (Hidden in
    // the tray, the children are not visible but still shown.)
    const auto all = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : all) {
        if (!windows.contains(sub) && !sub->isHidden() && !sub->isMinimized())
            windows.append(sub);
    }
    return windows;
}

template<typename Place>
void ResultArea::arrangeInWholeArea(Arrangement arrangement, Place &&place)
{
    // The area as it is once no scroll bar is needed: scroll bars that show
    // now go once the windows fit, and would leave a strip uncovered. Scrolled
    // back first, so that no scroll offset shifts the windows afterwards.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    place(QRect(QPoint(0, 0), maximumViewportSize()));
    m_last = {arrangement, maximumViewportSize(), childWindowPlaces()};
}

QList<QPair<QPointer<QMdiSubWindow>, QRect>> ResultArea::childWindowPlaces() const
{
    QList<QPair<QPointer<QMdiSubWindow>, QRect>> places;
    const auto all = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : all) {
        if (!sub->isHidden())
            places.append({sub, sub->geometry()});
    }
    return places;
}

void ResultArea::resizeEvent(QResizeEvent *event)
{
    followAreaRounding();
    QMdiArea::resizeEvent(event);
}

void ResultArea::followAreaRounding()
{
    // At a fractional device pixel ratio Qt derives the logical size afresh
    // from the native one, so the area can lose or gain a pixel after an
    // arrangement (it does when the first web view makes Qt re-create the
    // main window's native window). Arranged windows would then overflow by
    // that pixel and bring up both scroll bars.
    if (m_last.arrangement < 0)
        return;
    const QSize now = maximumViewportSize();
    const QSize then = m_last.area;
    const qreal ratio = devicePixelRatio();
    if (now == then || ratio == std::floor(ratio) || std::abs(now.width() - then.width()) > 1
        || std::abs(now.height() - then.height()) > 1 || childWindowPlaces() != m_last.places)
        return;
    arrange(Arrangement(m_last.arrangement));
}

int ResultArea::lineUpIcons(const QRect &area)
{
    int left = area.left();
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    const auto all = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : all) {
        if (sub->isHidden() || !sub->isMinimized())
            continue;
        if (left > area.left() && left + sub->width() > area.right() + 1) {
            bottom -= rowHeight;
            left = area.left();
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, sub->height());
        sub->move(left, bottom - sub->height());
        left += sub->width();
    }
    return area.bottom() + 1 - (bottom - rowHeight);
}

void ResultArea::place(QMdiSubWindow *sub, const QRect &rect)
{
    if (auto *window = qobject_cast<BrowserWindow *>(sub->widget()))
        window->arrangedGeometry = rect;
    sub->setGeometry(rect);
}

void ResultArea::tile(Qt::Orientation side)
{
    const QList<QMdiSubWindow *> windows = arrangeableWindows();
    if (windows.isEmpty())
        return;
    arrangeInWholeArea(side == Qt::Vertical ? TileHorizontal : TileVertical, [&](const QRect &area) {
        // Minimised windows keep a strip along the bottom; the grid covers the rest exactly.
        const QRect grid = area.adjusted(0, 0, 0, -lineUpIcons(area));
        const QList<QRect> cells = TileGrid(int(windows.size()), grid, side);
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            place(windows[i], cells[i]);
        }
    });
}

bool ResultArea::focusActiveWindow()
{
    QMdiSubWindow *sub = activeSubWindow();
    if (!sub || !sub->isVisible()) {
        const auto shown = subWindowList(QMdiArea::StackingOrder);
        sub = nullptr;
        for (auto it = shown.crbegin(); it != shown.crend() && !sub; ++it)
            sub = (*it)->isVisible() ? *it : nullptr;
    }
    auto *window = sub ? qobject_cast<BrowserWindow *>(sub->widget()) : nullptr;
    if (!window)
        return false;
    setActiveSubWindow(sub);
    window->FocusInside();
    return true;
}

void ResultArea::focusNextWindow(int step)
{
    if (step > 0)
        activateNextSubWindow();
    else
        activatePreviousSubWindow();
    focusActiveWindow();
}

void ResultArea::showWindowMenu()
{
    if (QMdiSubWindow *sub = activeSubWindow(); sub && sub->isVisible())
        sub->showSystemMenu();
}

void ResultArea::arrange(Arrangement arrangement)
{
    switch (arrangement) {
    case Cascade: arrangeInWholeArea(Cascade, [this](const QRect &) { cascadeSubWindows(); }); break;
    case TileHorizontal: tile(Qt::Vertical); break;
    case TileVertical: tile(Qt::Horizontal); break;
    case ArrangeIcons: arrangeInWholeArea(ArrangeIcons, [this](const QRect &area) { lineUpIcons(area); }); break;
    }
}

void ResultArea::arrangeByWindowStyle()
{
    const int style = m_styleInUse.value_or(m_settings.WindowStyle);
    switch (style) {
    case Cascade:
    case TileHorizontal:
    case TileVertical: arrange(Arrangement(style)); break;
    default: break;
    }
}

int ResultArea::arrangementShown() const
{
    if (m_last.arrangement >= 0)
        return m_last.arrangement;
    const int style = m_styleInUse.value_or(m_settings.WindowStyle);
    return style >= Cascade && style <= TileVertical ? style : 3;
}

void ResultArea::listWindows(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->property("childWindow").toBool() || (action->isSeparator() && action->parent() == menu)) {
            menu->removeAction(action);
            if (action->parent() == menu)
                action->deleteLater();
        }
    }
    const auto windows = subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *sub : windows) {
        if (sub->isVisible())
            shown.append(sub);
    }
    if (shown.isEmpty())
        return;
    QAction *separator = menu->addSeparator();
    separator->setParent(menu);
    for (int i = 0; i < shown.size(); ++i) {
        QMdiSubWindow *sub = shown[i];
        const QString number = i < 9 ? u"&%1 "_s.arg(i + 1) : u"%1 "_s.arg(i + 1);
        // A page title's "&" is text, not a mnemonic.
        QAction *action = menu->addAction(number + QString(sub->windowTitle()).replace(u'&', u"&&"_s));
        action->setParent(menu);
        action->setProperty("childWindow", true);
        action->setCheckable(true);
        action->setChecked(sub == activeSubWindow());
        connect(action, &QAction::triggered, sub, [this, sub] { setActiveSubWindow(sub); });
    }
}

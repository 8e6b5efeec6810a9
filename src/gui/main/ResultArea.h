#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineHealth.h"

#include <QMdiArea>
#include <QPointer>

#include <array>
#include <optional>

class BrowserWindow;
class EngineDefinitions;
class QMenu;
class SettingsRecord;
struct SearchPlan;

// The main window's result area: one result window slot per engine, created
// on first use and kept, and the arrangements of the Window menu.
class ResultArea : public QMdiArea
{
    Q_OBJECT

public:
    // The arrangements, numbered as WindowStyle numbers the first three.
    enum Arrangement { Cascade = 0, TileHorizontal = 1, TileVertical = 2, ArrangeIcons = 3 };

    ResultArea(SettingsRecord &settings, const EngineDefinitions &engines, QWidget *parent = nullptr);

    // Opens or re-navigates the planned windows and unloads every other one.
    void showPlan(const SearchPlan &plan);
    // The engine's result window: kept from its first search on, loaded or not.
    BrowserWindow *window(EngineGroup group, int index) const;
    // The engine's result window while it is loaded, else null.
    BrowserWindow *loadedWindow(EngineGroup group, int index) const;
    // Brings the engine's loaded result window to the front of the area,
    // restored if it was minimised; null when it is not loaded.
    BrowserWindow *activate(EngineGroup group, int index);
    // Activates the active result window, else the first, and puts the focus
    // inside it; false when no result window is open.
    bool focusActiveWindow();
    // The next (step 1) or previous (-1) result window, with the focus.
    void focusNextWindow(int step);
    // The active result window's window menu (maximise, restore, close …).
    void showWindowMenu();
    // Arranges the windows; Cascade … ArrangeIcons.
    void arrange(Arrangement arrangement);
    // By WindowStyle: 0 cascade, 1 stacked, 2 side by side, anything else
    // nothing; a saved selection's arrangement in its place while one is in use.
    void arrangeByWindowStyle();
    void setWindowStyleInUse(std::optional<int> style) { m_styleInUse = style; }
    // The arrangement the windows were last given, numbered as WindowStyle (3:
    // left where they are, or lined up as icons); the style in use when none.
    int arrangementShown() const;
    // The window captions after the engine definitions changed.
    void captionAll();
    // Highlights `text` in every loaded window.
    void highlightAll(const QString &text);
    // Tells the windows that lose characters of the keyword which ones (and
    // the others of the last search that this one lost nothing).
    void tellLostCharacters(const SearchPlan &plan);
    // The Window menu's list of the open windows, after its own items.
    void listWindows(QMenu *menu);
    // How long a search's page may take before it counts as 応答なし (0: the browser's own time-out).
    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }

signals:
    // The page of a search in the engine's result window ended (see BrowserWindow::searchEnded).
    void searchEnded(EngineGroup group, int index, const SearchOutcome &outcome);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<BrowserWindow> &slot(EngineGroup group, int index);
    void open(EngineGroup group, int index, const QString &url);
    void unload(EngineGroup group, int index);
    // The result window's title: the slot's window caption before the page title.
    void caption(EngineGroup group, int index);
    QList<QMdiSubWindow *> arrangeableWindows() const;
    // Lines the minimised windows up along the bottom of `area`, in rows from
    // the bottom up; returns the height the rows take.
    int lineUpIcons(const QRect &area);
    // Places a window, past any minimum size a result window holds.
    void place(QMdiSubWindow *sub, const QRect &rect);
    void tile(Qt::Orientation side);
    template<typename Place>
    void arrangeInWholeArea(Arrangement arrangement, Place &&place);
    QList<QPair<QPointer<QMdiSubWindow>, QRect>> childWindowPlaces() const;
    // Redoes the last arrangement when the area changed by a rounding pixel since.
    void followAreaRounding();

    SettingsRecord &m_settings;
    const EngineDefinitions &m_engines;
    std::array<QPointer<BrowserWindow>, JapanEngineCount> frmBrowserJ{};
    std::array<QPointer<BrowserWindow>, WorldEngineCount> frmBrowserW{};
    // Result windows whose status bars tell of lost characters.
    QList<QPointer<BrowserWindow>> m_toldLost;
    // The last arrangement, the area it filled and where it left the child windows.
    struct LastArrangement
    {
        int arrangement = -1;
        QSize area;
        QList<QPair<QPointer<QMdiSubWindow>, QRect>> places;
    };
    LastArrangement m_last;
    int m_answerTimeoutMs = 0;
    std::optional<int> m_styleInUse;
};

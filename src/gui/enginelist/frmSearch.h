#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/search/EngineCheck.h"

#include <QWidget>

#include <array>

class EngineDefinitions;
class EngineSelection;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class SettingsRecord;
namespace Ui {
class frmSearch;
}

// The engine list window: an owned tool window with the two engine lists and
// a splitter between them. The rows show and change the engine selection.
// Geometry figures are twips.
class frmSearch : public QWidget
{
    Q_OBJECT

public:
    frmSearch(SettingsRecord &settings, EngineSelection &selection, const EngineDefinitions &engines,
              QWidget *owner);
    ~frmSearch() override;

    bool blnMoving = false;
    qint32 lngListWidth = 0;
    qint32 lngLineHeight = 0;

    void Form_Load();
    void Form_Unload();
    void Form_Resize();

    // Shows the window laid out for the lists that are on, or hides it when neither is.
    void SearchWin_Show(bool japan, bool world);
    // Lays the lists out: mode 0 both lists (position = splitter top, returned as
    // applied), 1 Japanese list only, 2 overseas list only.
    void SearchWin_Layout(float &position, qint32 mode);

    // Sets the current row without touching the selection.
    void setCurrentRow(EngineGroup group, int row);
    int currentRow(EngineGroup group) const;
    // Row captions, marks of overridden slots (italic), health marks and tooltips.
    void applyEngineDefinitions();
    // While a health check runs, the lists' menu offers none.
    void setChecking(bool checking);

    double OuterWidth() const;
    double OuterHeight() const;
    double ClientWidth() const;
    double ClientHeight() const;
    void setOuterWidth(double twips);
    void setOuterHeight(double twips);
    double HandleTop() const;
    double BarTop() const;

signals:
    // The lists' menu: the editor on an engine, a check of some or all engines.
    void editRequested(EngineGroup group, int index);
    void checkRequested(const QList<EngineCheck::Target> &targets);
    void checkAllRequested();

private slots:
    void lstSearchJ_Click();
    void lstSearchW_Click();
    void imgSplitter_DblClick();
    void imgSplitter_MouseDown();
    // `y` is the pointer's position relative to the handle, in twips.
    void imgSplitter_MouseMove(double y);
    void imgSplitter_MouseUp();
    void mnuListEdit_Click();
    void mnuListCheckSelected_Click();
    void mnuListCheckAll_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *list(EngineGroup group) const;
    // A click, drag, Shift+click or Ctrl+A on a list: the selection takes its rows.
    void listClicked(EngineGroup group);
    // The rows follow the selection.
    void showSelection(EngineGroup group);
    void showListMenu(EngineGroup group, const QPoint &position);
    void showUnminimised();

    Ui::frmSearch *ui;
    SettingsRecord &m_settings;
    EngineSelection &m_selection;
    const EngineDefinitions &m_engines;
    QMenu *mnuList;
    QAction *mnuListEdit;
    QAction *mnuListCheckSelected;
    QAction *mnuListCheckAll;
    std::array<bool, 2> m_listsOn{}; // by group: the list is to be shown
    bool m_checking = false;
    bool m_unloading = false;
    bool m_showingSelection = false;
    int m_resizeDepth = 0;
    // The row the context menu was opened on (index -1: none).
    EngineGroup m_menuGroup = EngineGroup::Japan;
    int m_menuRow = -1;
};

// Where the drag bar goes for pointer height `y`: never within 500 twips of
// the top or bottom of the client area.
double SplitterBarTop(double y, double clientHeight);

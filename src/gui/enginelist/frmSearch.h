#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/engines/EngineHealth.h"

#include <QIcon>
#include <QWidget>

class EngineDefinitions;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class frmMain;
namespace Ui {
class frmSearch;
}

// The engine list window: an owned tool window with the two engine lists and
// a splitter between them. Geometry figures are twips.
class frmSearch : public QWidget
{
    Q_OBJECT

public:
    explicit frmSearch(frmMain *owner);
    ~frmSearch() override;

    Ui::frmSearch *ui;
    QListWidget *lstSearchJ;
    QListWidget *lstSearchW;
    QWidget *imgSplitter;
    QFrame *picSplitter;
    // The lists' context menu: edit the engine under the pointer, check engines.
    QMenu *mnuList;
    QAction *mnuListEdit;
    QAction *mnuListCheckSelected;
    QAction *mnuListCheckAll;

    bool blnMoving = false;
    qint32 lngListWidth = 0;
    qint32 lngLineHeight = 0;

    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    // Shows the window in its normal state.
    void showUnminimised();

    QListWidget *list(EngineGroup group) const;
    // Selection from code; raises the list's Click like a user's click.
    void setSelected(EngineGroup group, int index, bool selected);
    // Sets the current row from code without touching the selection, then raises Click.
    void setCurrentRow(EngineGroup group, int row);

    // Row captions, marks of overridden slots (italic), health marks and tooltips.
    void applyEngineDefinitions(const EngineDefinitions &engines);

    double OuterWidth() const;
    double OuterHeight() const;
    double ClientWidth() const;
    double ClientHeight() const;
    void setOuterWidth(double twips);
    void setOuterHeight(double twips);
    double HandleTop() const;
    double BarTop() const;

public slots:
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
    bool bothListsOn() const;
    void mirrorToMenu(EngineGroup group);
    void showListMenu(EngineGroup group, const QPoint &position);

    frmMain *m_owner;
    bool m_unloading = false;
    int m_resizeDepth = 0;
    // The row the context menu was opened on (index -1: none).
    EngineGroup m_menuGroup = EngineGroup::Japan;
    int m_menuRow = -1;
};

// The small mark of a health check result: green 正常, amber 移転, red otherwise.
QIcon HealthMark(HealthClass kind);

// Shows the engine list window laid out for the lists whose View items are
// checked, or hides it when neither is.
void SearchWin_Show();
// Lays the lists out: mode 0 both lists (position = splitter top, returned as
// applied), 1 Japanese list only, 2 overseas list only. Twips.
void SearchWin_Layout(float &position, qint32 mode);
// Where the drag bar goes for pointer height `y`: never within 500 twips of
// the top or bottom of the client area.
double SplitterBarTop(double y, double clientHeight);

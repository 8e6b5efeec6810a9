#pragma once


#include "core/engines/EngineCatalogue.h"

#include <QDialog>
#include <QList>

class EngineDefinitions;
class EngineSelection;
class KeyWordHistory;
class QCheckBox;
class QRadioButton;
class SettingsRecord;
namespace Ui {
class frmOptions;
}

// The options dialog: edits the option values of the settings record and
// stores them on Apply; when the person agrees, the engine selection takes the
// engines selected at start and the record announces the options to the
// running windows. Geometry figures are twips.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // `owner` is the main window for the modal dialog, nullptr from the tray;
    // the engines are named as `engines` has them (none: the built-in names).
    frmOptions(SettingsRecord &settings, KeyWordHistory &history, EngineSelection &selection, QWidget *owner,
               const EngineDefinitions *engines = nullptr);
    ~frmOptions() override;

    // Fills every control from the settings record; run before showing.
    void Form_Load();
    // The engines' check boxes named as the engine definitions now name them.
    void showEngineNames();
    // Every way of closing ends here: OK, Cancel, Esc and the close box.

private slots:
    void Form_Activate();
    void tbsOptions_Click();

    // Any option that only makes 適用 available.
    void optionChanged();
    void chkSearchJWin_Click();
    void chkSearchWWin_Click();
    void chkSKeyWord_Click();

    void cmdKEdit_Click();
    void cmdApply_Click();
    void cmdClearBrowsingData_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Ctrl+Tab / Ctrl+Shift+Tab; true when the key cycled the tabs.
    bool Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
    void connectHandlers();
    void placeControls();
    void updateKEdit();
    QRect tabBodyRect() const;

    Ui::frmOptions *ui;
    QList<QWidget *> picOptions;
    QList<QRadioButton *> optCondition;
    QList<QRadioButton *> optWStyle;
    std::array<QList<QCheckBox *>, 2> chkSEngine; // by group: chkSEngineJ, chkSEngineW
    SettingsRecord &m_settings;
    KeyWordHistory &m_history;
    EngineSelection &m_selection;
    const EngineDefinitions *m_engines;
};

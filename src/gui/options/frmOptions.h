#pragma once

#include "gui/common/UnloadOnce.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QRadioButton;
class frmMain;
namespace Ui {
class frmOptions;
}

// The options dialog: edits the option values of the settings record and
// stores them on Apply. Geometry figures are twips.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // `owner` is the main window for the modal dialog, nullptr from the tray.
    explicit frmOptions(QWidget *owner = nullptr);
    ~frmOptions() override;

    Ui::frmOptions *ui;
    QList<QWidget *> picOptions;
    QList<QRadioButton *> optCondition;
    QList<QRadioButton *> optWStyle;
    QList<QCheckBox *> chkSEngineJ;
    QList<QCheckBox *> chkSEngineW;

    // Fills every control from the settings record; run before showing.
    void Form_Load();
    // Every way of closing ends here: OK, Cancel, Esc and the close box.
    void done(int result) override;

private slots:
    void Form_Activate();
    void Form_Unload();
    void tbsOptions_Click();

    void chkKeybar_Click();
    void chkStatusBar_Click();
    void chkSearchJWin_Click();
    void chkSearchWWin_Click();
    void chkSKeyWord_Click();
    void chkJapan_Click();
    void chkWorld_Click();
    void chkTTray_Click();
    void chkBToolBar_Click();
    void chkBAddressBar_Click();
    void chkBStatusBar_Click();
    void optCondition_Click(int Index);
    void optWStyle_Click(int Index);
    void chkSEngineJ_Click(int Index);
    void chkSEngineW_Click(int Index);

    void cmdKEdit_Click();
    void cmdApply_Click();
    void chkPrivateBrowsing_Click();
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

    UnloadOnce m_unload{[this] { Form_Unload(); }};
};

// The main window the dialogs act on; a missing one is error 91, as a
// released object reference would be.
frmMain &RequireMainWindow();

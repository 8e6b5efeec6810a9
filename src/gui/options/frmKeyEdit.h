#pragma once

#include <QDialog>

class KeyWordHistory;
namespace Ui {
class frmKeyEdit;
}

// The keyword history editor: deletes entries from a copy of the keyword
// history and puts the copy back on OK.
class frmKeyEdit : public QDialog
{
    Q_OBJECT

public:
    frmKeyEdit(KeyWordHistory &history, QWidget *owner);
    ~frmKeyEdit() override;

    // Copies the history into the list; run before showing.
    void Form_Load();

private slots:
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void placeControls();

    Ui::frmKeyEdit *ui;
    KeyWordHistory &m_history;
};

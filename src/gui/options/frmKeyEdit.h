#pragma once

#include <QDialog>

namespace Ui {
class frmKeyEdit;
}

// The keyword history editor: deletes entries from a copy of the main
// window's keyword history and puts the copy back on OK.
class frmKeyEdit : public QDialog
{
    Q_OBJECT

public:
    explicit frmKeyEdit(QWidget *owner = nullptr);
    ~frmKeyEdit() override;

    Ui::frmKeyEdit *ui;

    // Copies the history into the list; run before showing.
    void Form_Load();

private slots:
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void placeControls();
};

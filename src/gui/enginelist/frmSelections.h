#pragma once

#include <QDialog>

#include <optional>

class SavedSelections;
namespace Ui {
class frmSelections;
}

// The saved selections, to rename or delete; the list follows the saved
// selections as they change.
class frmSelections : public QDialog
{
    Q_OBJECT

public:
    frmSelections(SavedSelections &selections, QWidget *owner);
    ~frmSelections() override;

private slots:
    void lstSelections_Change();
    void cmdRename_Click();
    void cmdDelete_Click();

private:
    void showSelections();

    Ui::frmSelections *ui;
    SavedSelections &m_selections;
};

// Asks for the name of a saved selection (the dialog dlgSelectionName);
// nothing when the person cancels. The name comes back trimmed, never empty.
std::optional<QString> AskSelectionName(QWidget *owner, const QString &title, const QString &name);

#pragma once

#include "core/search/EngineCheck.h"

#include <QDialog>

class QTreeWidgetItem;
class frmMain;
namespace Ui {
class frmCheck;
}

// The health check report: a row per engine with its last result, the
// progress of the running check, and a way into the editor. Modeless, owned
// by the main window.
class frmCheck : public QDialog
{
    Q_OBJECT

public:
    frmCheck(frmMain *owner, EngineCheck *check);
    ~frmCheck() override;

    Ui::frmCheck *ui;

    // Readies the rows for a check of `targets`: their results wait for it.
    void Form_Load(const QList<EngineCheck::Target> &targets);
    // The row of an engine.
    QTreeWidgetItem *row(EngineGroup group, int index) const;

private slots:
    void engineChecked(const EngineDefinitions::Checked &result);
    void checkFinished(bool cancelled);
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdClose_Click();

private:
    void showCaptions();
    void showHealth(QTreeWidgetItem *item, const std::optional<EngineHealth> &health);
    void showProgress();

    frmMain *m_owner;
    EngineCheck *m_check;
};

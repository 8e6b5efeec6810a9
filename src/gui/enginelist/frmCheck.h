#pragma once

#include "core/search/EngineCheck.h"

#include <QDialog>

class QTreeWidgetItem;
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
    // `engines` are the definitions the check reads; `owner` is the main window.
    frmCheck(EngineCheck *check, const EngineDefinitions &engines, QWidget *owner);
    ~frmCheck() override;

    // Readies the rows for a check of `targets`: their results wait for it.
    void Form_Load(const QList<EngineCheck::Target> &targets);

signals:
    // 編集 or a double click on an engine's row.
    void editRequested(EngineGroup group, int index);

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
    // The row of an engine.
    QTreeWidgetItem *row(EngineGroup group, int index) const;

    Ui::frmCheck *ui;
    EngineCheck *m_check;
    const EngineDefinitions &m_engines;
};

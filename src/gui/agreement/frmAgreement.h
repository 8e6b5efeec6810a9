#pragma once

#include <QWidget>

class SearchAgreement;
class QTreeWidgetItem;
namespace Ui {
class frmAgreement;
}

// The agreement list: every link that several result windows of the search
// return, most agreed first, then by mean rank. A tool window of the main
// window that follows the search's agreement as the pages load.
class frmAgreement : public QWidget
{
    Q_OBJECT

public:
    frmAgreement(const SearchAgreement &agreement, QWidget *owner);
    ~frmAgreement() override;

    // Shows the list, not minimised: a window manager minimises an owned
    // window with its owner, and mapped minimised it would take its owner along.
    void showUnminimised();

signals:
    // A double click (or Enter) on the link whose canonical address is `canonical`.
    void revealRequested(const QString &canonical);
    // The list came on screen (true) or left it.
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void agreement_Change();
    void lvwAgreement_DblClick(QTreeWidgetItem *item);

private:
    Ui::frmAgreement *ui;
    const SearchAgreement &m_agreement;
    bool m_stale = true; // the agreement changed while the list was hidden
};

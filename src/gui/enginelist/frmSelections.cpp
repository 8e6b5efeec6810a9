#include "gui/enginelist/frmSelections.h"

#include "gui/common/AccessibleNames.h"
#include "core/mdlMain.h"
#include "core/search/SavedSelections.h"
#include "ui_frmSelections.h"

#include <QInputDialog>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {
const QString moduleName = u"frmSelections"_s;
const QString title = u"選択の整理"_s;
} // namespace

std::optional<QString> AskSelectionName(QWidget *owner, const QString &caption, const QString &name)
{
    QInputDialog dialog(owner);
    dialog.setObjectName(u"dlgSelectionName"_s);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(u"名前(&N):"_s);
    dialog.setTextValue(name);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.textValue().trimmed();
        if (!chosen.isEmpty())
            return chosen;
    }
    return std::nullopt;
}

frmSelections::frmSelections(SavedSelections &selections, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      ui(new Ui::frmSelections),
      m_selections(selections)
{
    ui->setupUi(this);
    NameControls(this);
    connect(ui->lstSelections, &QListWidget::currentRowChanged, this, &frmSelections::lstSelections_Change);
    connect(ui->cmdRename, &QPushButton::clicked, this, &frmSelections::cmdRename_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmSelections::cmdDelete_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_selections, &SavedSelections::changed, this, &frmSelections::showSelections);
    showSelections();
}

frmSelections::~frmSelections()
{
    delete ui;
}

void frmSelections::showSelections()
{
    const int row = ui->lstSelections->currentRow();
    ui->lstSelections->clear();
    for (const SavedSelection &set : m_selections.sets())
        ui->lstSelections->addItem(set.name);
    ui->lstSelections->setCurrentRow(std::min(std::max(row, 0), ui->lstSelections->count() - 1));
    lstSelections_Change();
}

void frmSelections::lstSelections_Change()
{
    const bool chosen = ui->lstSelections->currentRow() >= 0;
    ui->cmdRename->setEnabled(chosen);
    ui->cmdDelete->setEnabled(chosen);
}

void frmSelections::cmdRename_Click()
{
    const int row = ui->lstSelections->currentRow();
    if (row < 0)
        return;
    Guarded(moduleName, u"cmdRename_Click"_s, [this, row] {
        const QString before = m_selections.sets().at(row).name;
        const std::optional<QString> name = AskSelectionName(this, title, before);
        if (!name || *name == before)
            return;
        if (m_selections.indexOf(*name) >= 0) {
            mdlMain::MsgBox(u"「"_s + *name + u"」という選択はもうあります。"_s, mdlMain::vbExclamation, title);
            return;
        }
        m_selections.rename(row, *name);
    });
}

void frmSelections::cmdDelete_Click()
{
    const int row = ui->lstSelections->currentRow();
    if (row < 0)
        return;
    Guarded(moduleName, u"cmdDelete_Click"_s, [this, row] {
        const QString name = m_selections.sets().at(row).name;
        if (mdlMain::MsgBox(u"「"_s + name + u"」を削除しますか?"_s, mdlMain::vbYesNo | mdlMain::vbQuestion, title)
            == mdlMain::vbYes)
            m_selections.remove(row);
    });
}

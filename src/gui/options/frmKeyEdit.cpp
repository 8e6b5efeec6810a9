#include "gui/options/frmKeyEdit.h"

#include "gui/common/AccessibleNames.h"
#include "gui/common/OwnToolTips.h"
#include "gui/common/Twips.h"
#include "core/mdlMain.h"
#include "core/settings/KeyWordHistory.h"
#include "ui_frmKeyEdit.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {

const QString moduleName = u"frmKeyEdit"_s;

// Twips.
constexpr double clientWidth = 5685;
constexpr double clientHeight = 5025;
constexpr double edge = 120;
constexpr double frameTop = 120;
constexpr double frameBottom = 4440;
constexpr double buttonTop = 4545;
constexpr double buttonWidth = 1200;
constexpr double buttonHeight = 375;
constexpr double buttonGap = 90;

int pixels(double twips)
{
    return Twips::toPixels(twips);
}

// Selecting a row that does not exist is an invalid property value.
void selectRow(QListWidget *list, int row)
{
    if (row < 0 || row >= list->count())
        throw QuorbisError{380, u"プロパティの値が不正です。"_s};
    list->setCurrentRow(row);
}

} // namespace

frmKeyEdit::frmKeyEdit(KeyWordHistory &history, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frmKeyEdit),
      m_history(history)
{
    ui->setupUi(this);
    NameControls(this);
    placeControls();
    ShowOnlyOwnToolTips(this);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmKeyEdit::cmdDelete_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmKeyEdit::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmKeyEdit::cmdCancel_Click);
}

frmKeyEdit::~frmKeyEdit()
{
    delete ui;
}

void frmKeyEdit::placeControls()
{
    setFixedSize(pixels(clientWidth), pixels(clientHeight));
    ui->frmKeyWord->setGeometry(QRect(QPoint(pixels(edge), pixels(frameTop)),
                                      QPoint(width() - pixels(edge), pixels(frameBottom))));
    int right = width() - pixels(edge);
    for (QPushButton *button : {ui->cmdCancel, ui->cmdOK}) {
        const QSize hint = button->sizeHint();
        const int w = std::max(pixels(buttonWidth), hint.width());
        const int h = std::max(pixels(buttonHeight), hint.height());
        button->setGeometry(right - w, std::min(pixels(buttonTop), height() - h), w, h);
        right -= w + pixels(buttonGap);
    }
}

void frmKeyEdit::Form_Load()
{
    Guarded(moduleName, u"Form_Load"_s, [this] {
        ui->lstKeyWord->addItems(m_history.entries());
        selectRow(ui->lstKeyWord, 0);
    });
}

void frmKeyEdit::cmdDelete_Click()
{
    QListWidget *list = ui->lstKeyWord;
    int p = 0;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (!selected.isEmpty()) {
        p = list->row(selected.first());
        delete list->takeItem(p);
    }
    if (list->count() == 0) {
        ui->cmdDelete->setEnabled(false);
        return;
    }
    list->setCurrentRow(p < list->count() ? p : p - 1);
}

void frmKeyEdit::cmdOK_Click()
{
    Guarded(moduleName, u"cmdOK_Click"_s, [this] {
        QStringList entries;
        for (int i = 0; i < ui->lstKeyWord->count(); ++i)
            entries.append(ui->lstKeyWord->item(i)->text());
        m_history.setEntries(entries);
        accept();
    });
}

void frmKeyEdit::cmdCancel_Click()
{
    reject();
}

#include "gui/enginelist/frmCheck.h"

#include "gui/common/AccessibleNames.h"
#include "gui/common/OwnToolTips.h"
#include "gui/enginelist/HealthMark.h"
#include "ui_frmCheck.h"

#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;

namespace {
enum Column { ColumnEngine, ColumnResult, ColumnHome, ColumnQuery, ColumnDate };
constexpr int SlotRole = Qt::UserRole;

QString groupText(EngineGroup group)
{
    return group == EngineGroup::Japan ? u"日本"_s : u"海外"_s;
}
} // namespace

frmCheck::frmCheck(EngineCheck *check, const EngineDefinitions &engines, QWidget *owner)
    : QDialog(owner, Qt::Window), ui(new Ui::frmCheck), m_check(check), m_engines(engines)
{
    ui->setupUi(this);
    NameControls(this);
    ShowOnlyOwnToolTips(this);
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        for (int i = 0; i < engineCount(group); ++i) {
            auto *item = new QTreeWidgetItem(ui->lvwResult);
            item->setData(ColumnEngine, SlotRole, QPoint(int(group), i));
        }
    }
    ui->lvwResult->setCurrentItem(ui->lvwResult->topLevelItem(0));
    const QFontMetrics metrics(font());
    QHeaderView *header = ui->lvwResult->header();
    header->resizeSection(ColumnEngine, metrics.horizontalAdvance(u"海外 13: NTT DIRECTORY"_s));
    header->resizeSection(ColumnResult, metrics.horizontalAdvance(u"名前解決できない"_s) + 2 * metrics.height());
    header->resizeSection(ColumnHome, metrics.horizontalAdvance(u"移転 (301) → http://www.example"_s));
    header->resizeSection(ColumnQuery, metrics.horizontalAdvance(u"移転 (301) → http://www.example"_s));
    connect(m_check, &EngineCheck::started, this, &frmCheck::showProgress);
    connect(m_check, &EngineCheck::engineChecked, this, &frmCheck::engineChecked);
    connect(m_check, &EngineCheck::finished, this, &frmCheck::checkFinished);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmCheck::cmdEdit_Click);
    connect(ui->lvwResult, &QTreeWidget::itemActivated, this, &frmCheck::cmdEdit_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmCheck::cmdCancel_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmCheck::cmdClose_Click);
}

frmCheck::~frmCheck()
{
    delete ui;
}

QTreeWidgetItem *frmCheck::row(EngineGroup group, int index) const
{
    return ui->lvwResult->topLevelItem((group == EngineGroup::Japan ? 0 : JapanEngineCount) + index);
}

void frmCheck::showCaptions()
{
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        for (int i = 0; i < engineCount(group); ++i) {
            row(group, i)->setText(ColumnEngine, groupText(group) + u' ' + QString::number(i) + u": "_s
                                                     + m_engines.slot(group, i).listCaption);
        }
    }
}

void frmCheck::Form_Load(const QList<EngineCheck::Target> &targets)
{
    showCaptions();
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        for (int i = 0; i < engineCount(group); ++i)
            showHealth(row(group, i), m_engines.slot(group, i).health);
    }
    for (const EngineCheck::Target &target : targets) {
        QTreeWidgetItem *item = row(target.group, target.index);
        showHealth(item, std::nullopt);
        item->setText(ColumnResult, u"点検待ち"_s);
    }
    ui->pbCheck->setRange(0, int(targets.size()));
    ui->pbCheck->setValue(0);
    showProgress();
}

void frmCheck::showHealth(QTreeWidgetItem *item, const std::optional<EngineHealth> &health)
{
    item->setIcon(ColumnResult, health ? HealthMark(health->overall()) : QIcon());
    item->setText(ColumnResult, health ? HealthClassText(health->overall()) : QString());
    item->setText(ColumnHome, health ? OutcomeText(health->home) : QString());
    item->setText(ColumnQuery, health ? OutcomeText(health->query) : QString());
    item->setText(ColumnDate, health ? health->checked.toString(u"yyyy/MM/dd HH:mm"_s) : QString());
    for (const int column : {ColumnHome, ColumnQuery})
        item->setToolTip(column, item->text(column));
}

void frmCheck::showProgress()
{
    const bool running = m_check->running();
    ui->lblProgress->setText(
        (running ? u"点検中: "_s : m_check->done() < m_check->total() ? u"中止しました: "_s : u"点検終了: "_s)
        + QString::number(m_check->done()) + u" / "_s + QString::number(m_check->total()) + u" ｴﾝｼﾞﾝ"_s);
    ui->pbCheck->setValue(m_check->done());
    ui->cmdCancel->setEnabled(running);
}

void frmCheck::engineChecked(const EngineDefinitions::Checked &result)
{
    showHealth(row(result.group, result.index), result.health);
    showProgress();
}

void frmCheck::checkFinished(bool cancelled)
{
    if (cancelled) {
        for (int i = 0; i < ui->lvwResult->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = ui->lvwResult->topLevelItem(i);
            if (item->text(ColumnResult) == u"点検待ち")
                item->setText(ColumnResult, u"中止"_s);
        }
    }
    showProgress();
}

void frmCheck::cmdEdit_Click()
{
    const QTreeWidgetItem *item = ui->lvwResult->currentItem();
    if (!item)
        return;
    const QPoint slot = item->data(ColumnEngine, SlotRole).toPoint();
    emit editRequested(EngineGroup(slot.x()), slot.y());
    showCaptions();
}

void frmCheck::cmdCancel_Click()
{
    m_check->cancel();
}

void frmCheck::cmdClose_Click()
{
    hide();
}

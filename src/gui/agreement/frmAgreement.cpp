#include "gui/agreement/frmAgreement.h"

#include "gui/common/AccessibleNames.h"
#include "core/search/SearchAgreement.h"
#include "gui/common/OwnToolTips.h"
#include "ui_frmAgreement.h"

#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;

namespace {
enum Column { ColumnCount, ColumnTitle, ColumnEngines, ColumnMeanRank, ColumnAddress };
constexpr int CanonicalRole = Qt::UserRole;
} // namespace

frmAgreement::frmAgreement(const SearchAgreement &agreement, QWidget *owner)
    : QWidget(owner, Qt::Tool), ui(new Ui::frmAgreement), m_agreement(agreement)
{
    ui->setupUi(this);
    NameControls(this);
    ShowOnlyOwnToolTips(this);
    const QFontMetrics metrics(font());
    QHeaderView *header = ui->lvwAgreement->header();
    header->resizeSection(ColumnCount, metrics.horizontalAdvance(u"32/32"_s) + 2 * metrics.height());
    header->resizeSection(ColumnTitle, metrics.horizontalAdvance(u"検索結果のﾍﾟｰｼﾞのﾀｲﾄﾙ"_s));
    header->resizeSection(ColumnEngines, metrics.horizontalAdvance(u"goo 1位, YAHOO 3位, Info Navigator 2位, Excite 2位"_s));
    header->resizeSection(ColumnMeanRank, metrics.horizontalAdvance(u"平均順位"_s) + metrics.height());
    connect(&m_agreement, &SearchAgreement::changed, this, &frmAgreement::agreement_Change);
    connect(ui->lvwAgreement, &QTreeWidget::itemActivated, this, &frmAgreement::lvwAgreement_DblClick);
}

frmAgreement::~frmAgreement()
{
    delete ui;
}

void frmAgreement::showUnminimised()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void frmAgreement::agreement_Change()
{
    // Hidden, the list catches up when it shows.
    m_stale = !isVisible();
    if (m_stale)
        return;
    // The person's row stays chosen while the pages load.
    const QTreeWidgetItem *current = ui->lvwAgreement->currentItem();
    const QString chosen = current ? current->data(ColumnCount, CanonicalRole).toString() : QString();
    ui->lvwAgreement->clear();
    const QList<PageLinks> &pages = m_agreement.pages();
    const int windows = m_agreement.windowCount();
    QList<QTreeWidgetItem *> items;
    for (const AgreedLink &link : m_agreement.agreed()) {
        QStringList engines;
        for (const PageHit &hit : link.hits)
            engines.append(pages.value(hit.page).engine + u' ' + QString::number(hit.rank) + u"位"_s);
        const QString address = QUrl(link.url).toDisplayString();
        auto *item = new QTreeWidgetItem(
            QStringList{QString::number(link.hits.size()) + u'/' + QString::number(windows),
                        link.title.isEmpty() ? address : link.title, engines.join(u", "_s),
                        QString::number(link.meanRank, 'g', 3), address});
        item->setData(ColumnCount, CanonicalRole, link.canonical);
        item->setToolTip(ColumnTitle, link.title);
        item->setToolTip(ColumnEngines, engines.join(u'\n'));
        item->setToolTip(ColumnAddress, address);
        item->setTextAlignment(ColumnCount, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(ColumnMeanRank, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    ui->lvwAgreement->addTopLevelItems(items);
    for (QTreeWidgetItem *item : std::as_const(items)) {
        if (item->data(ColumnCount, CanonicalRole).toString() == chosen)
            ui->lvwAgreement->setCurrentItem(item);
    }
    ui->lblSummary->setText(windows == 0 ? u"検索すると、複数のｻｰﾁｴﾝｼﾞﾝが返した結果をここに表示します。"_s
                                         : u"一致 %1 件 (ｳｨﾝﾄﾞｳ %2)"_s.arg(items.size()).arg(windows));
}

void frmAgreement::lvwAgreement_DblClick(QTreeWidgetItem *item)
{
    if (item)
        emit revealRequested(item->data(ColumnCount, CanonicalRole).toString());
}

void frmAgreement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        agreement_Change();
    emit shownChanged(true);
}

void frmAgreement::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

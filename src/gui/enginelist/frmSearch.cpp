#include "gui/enginelist/frmSearch.h"

#include "core/engines/EngineDefinitions.h"
#include "core/mdlMain.h"
#include "core/search/EngineSelection.h"
#include "core/settings/SettingsRecord.h"
#include "gui/common/Desktop.h"
#include "gui/common/Twips.h"
#include "gui/enginelist/HealthMark.h"
#include "ui_frmSearch.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>

#include <bitset>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString moduleName = u"frmSearch"_s;
constexpr double splitterGap = 60; // twips between the lists

double twips(int pixels)
{
    return Twips::fromPixels(pixels);
}

int pixels(double twips)
{
    return Twips::toPixels(twips);
}
} // namespace

double SplitterBarTop(double y, double clientHeight)
{
    if (y < 500)
        return 500;
    if (y > clientHeight - 500)
        return clientHeight - 500;
    return y;
}

frmSearch::frmSearch(SettingsRecord &settings, EngineSelection &selection, const EngineDefinitions &engines,
                     QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::frmSearch),
      m_settings(settings),
      m_selection(selection),
      m_engines(engines)
{
    ui->setupUi(this);
    ui->picSplitter->setBackgroundRole(QPalette::Dark);
    ui->picSplitter->hide();

    for (const EngineGroup group : EngineGroups) {
        for (int i = 0; i < engineCount(group); ++i)
            list(group)->addItem(engineCaptions(group, i).list.toString());
    }

    connect(ui->lstSearchJ, &QListWidget::itemSelectionChanged, this, &frmSearch::lstSearchJ_Click);
    connect(ui->lstSearchW, &QListWidget::itemSelectionChanged, this, &frmSearch::lstSearchW_Click);
    connect(&m_selection, &EngineSelection::changed, this, &frmSearch::showSelection);
    // Options the person applied select the engines anew; the lists start from the top.
    connect(&m_settings, &SettingsRecord::optionsChanged, this, [this] {
        for (const EngineGroup group : EngineGroups)
            setCurrentRow(group, 0);
    });
    ui->imgSplitter->installEventFilter(this);

    mnuList = new QMenu(this);
    mnuList->setObjectName(u"mnuList"_s);
    mnuListEdit = mnuList->addAction(u"編集(&E)..."_s, this, &frmSearch::mnuListEdit_Click);
    mnuListEdit->setObjectName(u"mnuListEdit"_s);
    mnuList->addSeparator();
    mnuListCheckSelected = mnuList->addAction(u"選択したｴﾝｼﾞﾝを点検(&S)"_s, this, &frmSearch::mnuListCheckSelected_Click);
    mnuListCheckSelected->setObjectName(u"mnuListCheckSelected"_s);
    mnuListCheckAll = mnuList->addAction(u"すべて点検(&K)"_s, this, &frmSearch::mnuListCheckAll_Click);
    mnuListCheckAll->setObjectName(u"mnuListCheckAll"_s);
    // A health mark must not make a row taller than its text.
    const int mark = QFontMetrics(font()).ascent() - 1;
    for (const EngineGroup group : EngineGroups) {
        QListWidget *lst = list(group);
        lst->setIconSize(QSize(mark, mark));
        lst->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lst, &QListWidget::customContextMenuRequested, this,
                [this, group](const QPoint &position) { showListMenu(group, position); });
    }
}

frmSearch::~frmSearch()
{
    delete ui;
}

QListWidget *frmSearch::list(EngineGroup group) const
{
    return group == EngineGroup::Japan ? ui->lstSearchJ : ui->lstSearchW;
}

void frmSearch::applyEngineDefinitions()
{
    for (const EngineGroup group : EngineGroups) {
        QListWidget *lst = list(group);
        for (int i = 0; i < lst->count(); ++i) {
            const EngineSlot &slot = m_engines.slot(group, i);
            QListWidgetItem *row = lst->item(i);
            row->setText(slot.listCaption);
            QFont font = row->font();
            font.setItalic(slot.changedByPerson());
            row->setFont(font);
            row->setToolTip(slot.toolTip());
            const std::optional<HealthClass> mark = slot.markClass();
            row->setIcon(mark ? HealthMark(*mark) : QIcon());
        }
    }
}

void frmSearch::setChecking(bool checking)
{
    m_checking = checking;
}

void frmSearch::showListMenu(EngineGroup group, const QPoint &position)
{
    const QListWidget *lst = list(group);
    const QListWidgetItem *row = lst->itemAt(position);
    m_menuGroup = group;
    m_menuRow = row ? lst->row(row) : -1;
    mnuListEdit->setEnabled(m_menuRow >= 0);
    const bool anySelected = !(ui->lstSearchJ->selectedItems().isEmpty() && ui->lstSearchW->selectedItems().isEmpty());
    mnuListCheckSelected->setEnabled(!m_checking && anySelected);
    mnuListCheckAll->setEnabled(!m_checking);
    mnuList->popup(lst->viewport()->mapToGlobal(position));
}

void frmSearch::mnuListEdit_Click()
{
    if (m_menuRow >= 0)
        emit editRequested(m_menuGroup, m_menuRow);
}

void frmSearch::mnuListCheckSelected_Click()
{
    QList<EngineCheck::Target> targets;
    for (const EngineGroup group : EngineGroups) {
        const QListWidget *lst = list(group);
        for (int i = 0; i < lst->count(); ++i) {
            if (lst->item(i)->isSelected())
                targets.append({group, i});
        }
    }
    emit checkRequested(targets);
}

void frmSearch::mnuListCheckAll_Click()
{
    emit checkAllRequested();
}

double frmSearch::OuterWidth() const
{
    return twips(width());
}

double frmSearch::OuterHeight() const
{
    return twips(height()) + m_settings.lngSearchFrameHeight;
}

double frmSearch::ClientWidth() const
{
    return twips(width());
}

double frmSearch::ClientHeight() const
{
    return twips(height());
}

void frmSearch::setOuterWidth(double value)
{
    resize(std::max(1, pixels(value)), height());
}

void frmSearch::setOuterHeight(double value)
{
    resize(width(), std::max(1, pixels(value - m_settings.lngSearchFrameHeight)));
}

double frmSearch::HandleTop() const
{
    return twips(ui->imgSplitter->y());
}

double frmSearch::BarTop() const
{
    return twips(ui->picSplitter->y());
}

void frmSearch::Form_Load()
{
    m_settings.lngSearchFrameHeight = Twips::wholeFromPixels(frameGeometry().height() - height());

    const QFontMetrics metrics(font());
    lngListWidth = Twips::wholeFromPixels(metrics.horizontalAdvance(u"NTT DIRECTORY"_s));
    lngLineHeight = Twips::wholeFromPixels(metrics.height());

    const double handleTop = ReadSingle(u"frmSearchSplitter"_s, float(lngLineHeight) * 10);
    ui->imgSplitter->setGeometry(0, pixels(handleTop), ui->imgSplitter->width(), pixels(splitterGap));
    ui->picSplitter->move(0, pixels(handleTop));

    const qint32 left = ReadLong(u"frmSearchLeft"_s, 1000);
    const qint32 top = ReadLong(u"frmSearchTop"_s, 1000);
    const qint32 widthTwips = ReadLong(u"frmSearchWidth"_s, qint32(std::nearbyint(lngListWidth * 1.5)));
    const qint32 heightTwips = ReadLong(u"frmSearchHeight"_s, lngLineHeight * 20);

    move(OnScreen(QRect(pixels(left), pixels(top), pixels(widthTwips), pixels(heightTwips))));
    setOuterWidth(widthTwips);
    setOuterHeight(heightTwips);
}

void frmSearch::showUnminimised()
{
    // A window manager minimises an owned window with its owner. Shown again
    // still minimised, it would be mapped minimised, and take its owner along.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void frmSearch::Form_Unload()
{
    m_unloading = true;
    WriteNumber(u"frmSearchLeft"_s, Twips::wholeFromPixels(x()));
    WriteNumber(u"frmSearchTop"_s, Twips::wholeFromPixels(y()));
    WriteNumber(u"frmSearchWidth"_s, std::lround(OuterWidth()));
    WriteNumber(u"frmSearchHeight"_s, std::lround(OuterHeight()));
    WriteNumber(u"frmSearchSplitter"_s, HandleTop());
}

void frmSearch::closeEvent(QCloseEvent *event)
{
    // The window has no close button; it goes only with the main window.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

void frmSearch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_resizeDepth > 8)
        return; // a window manager fighting the layout must not recurse forever
    ++m_resizeDepth;
    Form_Resize();
    --m_resizeDepth;
}

void frmSearch::Form_Resize()
{
    if (OuterWidth() < lngListWidth * 0.6)
        setOuterWidth(lngListWidth * 0.7);
    if (OuterHeight() < lngLineHeight * 10)
        setOuterHeight(lngLineHeight * 12);
    if (m_listsOn[int(EngineGroup::World)] && HandleTop() + 500 > ClientHeight())
        setOuterHeight(HandleTop() + splitterGap + 500 + m_settings.lngSearchFrameHeight);
    SearchWin_Show(m_listsOn[int(EngineGroup::Japan)], m_listsOn[int(EngineGroup::World)]);
}

void frmSearch::setCurrentRow(EngineGroup group, int row)
{
    list(group)->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

int frmSearch::currentRow(EngineGroup group) const
{
    return list(group)->currentRow();
}

void frmSearch::listClicked(EngineGroup group)
{
    if (m_showingSelection)
        return;
    const bool japan = group == EngineGroup::Japan;
    mdlMain::Guarded(moduleName, japan ? u"lstSearchJ_Click"_s : u"lstSearchW_Click"_s, [this, group] {
        // A drag, Shift+click or Ctrl+A changes several rows at once: the
        // selection takes every row.
        const QListWidget *lst = list(group);
        std::bitset<JapanEngineCount> selected;
        for (int i = 0; i < lst->count(); ++i)
            selected.set(size_t(i), lst->item(i)->isSelected());
        m_selection.setGroup(group, selected);
    });
}

void frmSearch::showSelection(EngineGroup group)
{
    QListWidget *lst = list(group);
    const bool showing = std::exchange(m_showingSelection, true);
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setSelected(m_selection.isSelected(group, i));
    m_showingSelection = showing;
}

void frmSearch::lstSearchJ_Click()
{
    listClicked(EngineGroup::Japan);
}

void frmSearch::lstSearchW_Click()
{
    listClicked(EngineGroup::World);
}

void frmSearch::imgSplitter_MouseDown()
{
    if (!(m_listsOn[0] && m_listsOn[1]))
        return;
    QWidget *handle = ui->imgSplitter;
    ui->picSplitter->setGeometry(handle->x(), handle->y(), std::max(1, pixels(twips(handle->width()) - 20)),
                                 std::max(1, pixels(double(Twips::wholeFromPixels(handle->height()) / 2))));
    ui->picSplitter->show();
    ui->picSplitter->raise();
    blnMoving = true;
}

void frmSearch::imgSplitter_MouseMove(double y)
{
    if (!(m_listsOn[0] && m_listsOn[1]) || !blnMoving)
        return;
    ui->picSplitter->move(ui->picSplitter->x(), pixels(SplitterBarTop(HandleTop() + y, ClientHeight())));
}

void frmSearch::imgSplitter_MouseUp()
{
    // The release that ends a double click follows no press: it must not undo the split.
    if (!(m_listsOn[0] && m_listsOn[1]) || !blnMoving)
        return;
    float position = float(BarTop());
    SearchWin_Layout(position, 0);
    ui->picSplitter->hide();
    blnMoving = false;
}

void frmSearch::imgSplitter_DblClick()
{
    if (!(m_listsOn[0] && m_listsOn[1]))
        return;
    float position = float(ClientHeight() / 2);
    SearchWin_Layout(position, 0);
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->imgSplitter) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            imgSplitter_MouseDown();
            return true;
        case QEvent::MouseMove:
            imgSplitter_MouseMove(twips(int(static_cast<QMouseEvent *>(event)->position().y())));
            return true;
        case QEvent::MouseButtonRelease:
            imgSplitter_MouseUp();
            return true;
        case QEvent::MouseButtonDblClick:
            imgSplitter_DblClick();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSearch::SearchWin_Show(bool japan, bool world)
{
    if (m_unloading)
        return; // gone with the main window
    m_listsOn = {japan, world};
    ui->lstSearchJ->setVisible(japan);
    ui->lstSearchW->setVisible(world);
    if (japan && world) {
        float position = float(BarTop());
        if (ClientHeight() < BarTop())
            position = float(ClientHeight() / 2);
        SearchWin_Layout(position, 0);
        showUnminimised();
        ui->imgSplitter->setCursor(Qt::SizeVerCursor);
    } else if (japan || world) {
        float position = float(ClientHeight());
        SearchWin_Layout(position, japan ? 1 : 2);
        showUnminimised();
        ui->imgSplitter->unsetCursor();
    } else {
        hide();
        ui->imgSplitter->unsetCursor();
    }
}

void frmSearch::SearchWin_Layout(float &position, qint32 mode)
{
    QListWidget *japan = ui->lstSearchJ;
    QListWidget *world = ui->lstSearchW;
    QWidget *handle = ui->imgSplitter;
    const double frameHeight = m_settings.lngSearchFrameHeight;

    if (mode == 0) {
        japan->show();
        world->show();
        handle->show();
        japan->setGeometry(japan->x(), 0, japan->width(), std::max(0, pixels(position)));
        position = float(twips(japan->height()));
        handle->move(handle->x(), pixels(position));
        const double worldTop = position + splitterGap;
        const double worldHeight =
            std::max(0.0, OuterHeight() - (twips(japan->height()) + splitterGap + frameHeight));
        world->setGeometry(world->x(), pixels(worldTop), world->width(), pixels(worldHeight));
        setOuterHeight(twips(japan->height()) + twips(world->height()) + splitterGap + frameHeight);
    } else {
        QListWidget *shown = mode == 1 ? japan : world;
        QListWidget *hidden = mode == 1 ? world : japan;
        shown->show();
        hidden->hide();
        handle->hide();
        ui->picSplitter->hide();
        shown->setGeometry(shown->x(), 0, shown->width(), std::max(0, pixels(position)));
        setOuterHeight(twips(shown->height()) + frameHeight);
    }
    const int clientWidth = width();
    japan->setGeometry(0, japan->y(), clientWidth, japan->height());
    world->setGeometry(0, world->y(), clientWidth, world->height());
    handle->setGeometry(0, handle->y(), clientWidth, pixels(splitterGap));
}

#include "gui/enginelist/frmSearch.h"

#include "gui/common/Twips.h"
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "core/engines/EngineDefinitions.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmMain.h"
#include "ui_frmSearch.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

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

frmSearch::frmSearch(frmMain *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::frmSearch),
      m_owner(owner)
{
    ui->setupUi(this);
    lstSearchJ = ui->lstSearchJ;
    lstSearchW = ui->lstSearchW;
    imgSplitter = ui->imgSplitter;
    picSplitter = ui->picSplitter;
    picSplitter->setBackgroundRole(QPalette::Dark);
    picSplitter->hide();

    for (int i = 0; i < JapanEngineCount; ++i)
        lstSearchJ->addItem(engineCaptions(EngineGroup::Japan, i).list.toString());
    for (int i = 0; i < WorldEngineCount; ++i)
        lstSearchW->addItem(engineCaptions(EngineGroup::World, i).list.toString());

    connect(lstSearchJ, &QListWidget::itemSelectionChanged, this, &frmSearch::lstSearchJ_Click);
    connect(lstSearchW, &QListWidget::itemSelectionChanged, this, &frmSearch::lstSearchW_Click);
    imgSplitter->installEventFilter(this);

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
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        QListWidget *lst = list(group);
        lst->setIconSize(QSize(mark, mark));
        lst->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lst, &QListWidget::customContextMenuRequested, this,
                [this, group](const QPoint &position) { showListMenu(group, position); });
    }
}

QIcon HealthMark(HealthClass kind)
{
    const QColor colour = kind == HealthClass::Ok ? QColor(0x2e, 0x9d, 0x3c)
        : kind == HealthClass::Moved             ? QColor(0xe0, 0x9b, 0x00)
                                                 : QColor(0xd0, 0x30, 0x30);
    QIcon icon;
    for (const int size : {12, 16, 24}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour.darker(140));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void frmSearch::applyEngineDefinitions(const EngineDefinitions &engines)
{
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        QListWidget *lst = list(group);
        for (int i = 0; i < lst->count(); ++i) {
            const EngineSlot &slot = engines.slot(group, i);
            QListWidgetItem *row = lst->item(i);
            row->setText(slot.listCaption);
            QFont font = row->font();
            font.setItalic(slot.overridden());
            row->setFont(font);
            row->setToolTip(slot.toolTip());
            row->setIcon(slot.health ? HealthMark(slot.health->overall()) : QIcon());
        }
    }
}

void frmSearch::showListMenu(EngineGroup group, const QPoint &position)
{
    const QListWidget *lst = list(group);
    const QListWidgetItem *row = lst->itemAt(position);
    m_menuGroup = group;
    m_menuRow = row ? lst->row(row) : -1;
    mnuListEdit->setEnabled(m_menuRow >= 0);
    const bool idle = !m_owner->engineCheck() || !m_owner->engineCheck()->running();
    mnuListCheckSelected->setEnabled(idle && !(lstSearchJ->selectedItems().isEmpty() && lstSearchW->selectedItems().isEmpty()));
    mnuListCheckAll->setEnabled(idle);
    mnuList->popup(lst->viewport()->mapToGlobal(position));
}

void frmSearch::mnuListEdit_Click()
{
    if (m_menuRow >= 0)
        m_owner->ShowEngineEditor(m_menuGroup, m_menuRow);
}

void frmSearch::mnuListCheckSelected_Click()
{
    QList<EngineCheck::Target> targets;
    for (const EngineGroup group : {EngineGroup::Japan, EngineGroup::World}) {
        const QListWidget *lst = list(group);
        for (int i = 0; i < lst->count(); ++i) {
            if (lst->item(i)->isSelected())
                targets.append({group, i});
        }
    }
    m_owner->CheckEngines(targets);
}

void frmSearch::mnuListCheckAll_Click()
{
    m_owner->mnuSearchCheck_Click();
}

frmSearch::~frmSearch()
{
    delete ui;
}

QListWidget *frmSearch::list(EngineGroup group) const
{
    return group == EngineGroup::Japan ? lstSearchJ : lstSearchW;
}

double frmSearch::OuterWidth() const
{
    return twips(width());
}

double frmSearch::OuterHeight() const
{
    return twips(height()) + mdlMain::Settings.lngSearchFrameHeight;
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
    resize(width(), std::max(1, pixels(value - mdlMain::Settings.lngSearchFrameHeight)));
}

double frmSearch::HandleTop() const
{
    return twips(imgSplitter->y());
}

double frmSearch::BarTop() const
{
    return twips(picSplitter->y());
}

void frmSearch::Form_Load()
{
    mdlMain::Settings.lngSearchFrameHeight = Twips::wholeFromPixels(frameGeometry().height() - height());

    const QFontMetrics metrics(font());
    lngListWidth = Twips::wholeFromPixels(metrics.horizontalAdvance(u"NTT DIRECTORY"_s));
    lngLineHeight = Twips::wholeFromPixels(metrics.height());

    const double handleTop = ReadSingle(u"frmSearchSplitter"_s, float(lngLineHeight) * 10);
    imgSplitter->setGeometry(0, pixels(handleTop), imgSplitter->width(), pixels(splitterGap));
    picSplitter->move(0, pixels(handleTop));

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
    if (m_owner->ui->mnuViewSearchWWin->isChecked() && HandleTop() + 500 > ClientHeight())
        setOuterHeight(HandleTop() + splitterGap + 500 + mdlMain::Settings.lngSearchFrameHeight);
    SearchWin_Show();
}

void frmSearch::setSelected(EngineGroup group, int index, bool selected)
{
    list(group)->item(index)->setSelected(selected);
}

void frmSearch::setCurrentRow(EngineGroup group, int row)
{
    list(group)->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    mirrorToMenu(group);
}

void frmSearch::mirrorToMenu(EngineGroup group)
{
    const bool japan = group == EngineGroup::Japan;
    mdlMain::Guarded(moduleName, japan ? u"lstSearchJ_Click"_s : u"lstSearchW_Click"_s, [this, group, japan] {
        // A drag, Shift+click or Ctrl+A changes several rows at once: every row's
        // mark follows its selection, the current row's included.
        const QListWidget *lst = list(group);
        const QList<QAction *> &items = japan ? m_owner->mnuSearchEngineJ : m_owner->mnuSearchEngineW;
        for (int i = 0; i < lst->count(); ++i)
            items.at(i)->setChecked(lst->item(i)->isSelected());
    });
}

void frmSearch::lstSearchJ_Click()
{
    mirrorToMenu(EngineGroup::Japan);
}

void frmSearch::lstSearchW_Click()
{
    mirrorToMenu(EngineGroup::World);
}

bool frmSearch::bothListsOn() const
{
    return m_owner->ui->mnuViewSearchJWin->isChecked() && m_owner->ui->mnuViewSearchWWin->isChecked();
}

void frmSearch::imgSplitter_MouseDown()
{
    if (!bothListsOn())
        return;
    picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(),
                             std::max(1, pixels(twips(imgSplitter->width()) - 20)),
                             std::max(1, pixels(double(Twips::wholeFromPixels(imgSplitter->height()) / 2))));
    picSplitter->show();
    picSplitter->raise();
    blnMoving = true;
}

void frmSearch::imgSplitter_MouseMove(double y)
{
    if (!bothListsOn() || !blnMoving)
        return;
    picSplitter->move(picSplitter->x(), pixels(SplitterBarTop(HandleTop() + y, ClientHeight())));
}

void frmSearch::imgSplitter_MouseUp()
{
    // The release that ends a double click follows no press: it must not undo the split.
    if (!bothListsOn() || !blnMoving)
        return;
    float position = float(BarTop());
    SearchWin_Layout(position, 0);
    picSplitter->hide();
    blnMoving = false;
}

void frmSearch::imgSplitter_DblClick()
{
    if (!bothListsOn())
        return;
    float position = float(ClientHeight() / 2);
    SearchWin_Layout(position, 0);
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgSplitter) {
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

void SearchWin_Show()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    frmSearch *window = main->searchWindow();
    const bool japan = main->ui->mnuViewSearchJWin->isChecked();
    const bool world = main->ui->mnuViewSearchWWin->isChecked();
    if (japan && world) {
        float position = float(window->BarTop());
        if (window->ClientHeight() < window->BarTop())
            position = float(window->ClientHeight() / 2);
        SearchWin_Layout(position, 0);
        window->showUnminimised();
        window->imgSplitter->setCursor(Qt::SizeVerCursor);
    } else if (japan || world) {
        float position = float(window->ClientHeight());
        SearchWin_Layout(position, japan ? 1 : 2);
        window->showUnminimised();
        window->imgSplitter->unsetCursor();
    } else {
        window->hide();
        window->imgSplitter->unsetCursor();
    }
}

void SearchWin_Layout(float &position, qint32 mode)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    frmSearch *window = main->searchWindow();
    QListWidget *japan = window->lstSearchJ;
    QListWidget *world = window->lstSearchW;
    const double frameHeight = mdlMain::Settings.lngSearchFrameHeight;

    if (mode == 0) {
        japan->show();
        world->show();
        window->imgSplitter->show();
        japan->setGeometry(japan->x(), 0, japan->width(), std::max(0, pixels(position)));
        position = float(twips(japan->height()));
        window->imgSplitter->move(window->imgSplitter->x(), pixels(position));
        const double worldTop = position + splitterGap;
        const double worldHeight =
            std::max(0.0, window->OuterHeight() - (twips(japan->height()) + splitterGap + frameHeight));
        world->setGeometry(world->x(), pixels(worldTop), world->width(), pixels(worldHeight));
        window->setOuterHeight(twips(japan->height()) + twips(world->height()) + splitterGap + frameHeight);
    } else {
        QListWidget *shown = mode == 1 ? japan : world;
        QListWidget *hidden = mode == 1 ? world : japan;
        shown->show();
        hidden->hide();
        window->imgSplitter->hide();
        window->picSplitter->hide();
        shown->setGeometry(shown->x(), 0, shown->width(), std::max(0, pixels(position)));
        window->setOuterHeight(twips(shown->height()) + frameHeight);
    }
    const int clientWidth = window->width();
    japan->setGeometry(0, japan->y(), clientWidth, japan->height());
    world->setGeometry(0, world->y(), clientWidth, world->height());
    window->imgSplitter->setGeometry(0, window->imgSplitter->y(), clientWidth, pixels(splitterGap));
}

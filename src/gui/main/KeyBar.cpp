#include "gui/main/KeyBar.h"

#include "core/mdlMain.h"
#include "core/settings/KeyWordHistory.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/ComboHistory.h"
#include "gui/common/Desktop.h"
#include "ui_KeyBar.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {
Qt::CheckState checkState(qint32 value)
{
    switch (value) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}
} // namespace

KeyBar::KeyBar(KeyWordHistory &history, QWidget *parent) : QWidget(parent), ui(new Ui::KeyBar), m_history(history)
{
    ui->setupUi(this);
    // A narrow window clips the key bar instead of refusing to shrink.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    NameControls(this);

    // Enter runs the search and Esc clears, wherever the focus is in the key bar.
    const QList<QWidget *> controls{ui->cboKeyWord, ui->cboCondition, ui->chkJapan, ui->chkWorld,
                                    ui->cmdSearch,  ui->cmdClear,     ui->cmdIe};
    for (QWidget *control : controls)
        control->installEventFilter(this);
    ui->cboKeyWord->lineEdit()->installEventFilter(this);
    // What is searched is what was typed: history entries are offered, never filled in.
    OfferHistoryInPopup(ui->cboKeyWord);
    ui->cboKeyWord->completer()->popup()->installEventFilter(this);
    ui->cboKeyWord->view()->installEventFilter(this);

    connect(ui->cmdSearch, &QPushButton::clicked, this, &KeyBar::searchRequested);
    connect(ui->cmdClear, &QPushButton::clicked, this, &KeyBar::cmdClear_Click);
    connect(ui->cmdIe, &QPushButton::clicked, this, &KeyBar::cmdIe_Click);
    connect(ui->cboKeyWord->lineEdit(), &QLineEdit::textEdited, this, &KeyBar::keyWordEdited);
    connect(&m_history, &KeyWordHistory::changed, this, &KeyBar::showHistory);
    showHistory();
}

KeyBar::~KeyBar()
{
    delete ui;
}

QString KeyBar::keyWord() const
{
    return ui->cboKeyWord->currentText();
}

void KeyBar::setKeyWord(const QString &text)
{
    ui->cboKeyWord->setEditText(text);
}

int KeyBar::condition() const
{
    return ui->cboCondition->currentIndex();
}

void KeyBar::setCondition(int index)
{
    if (index >= 0 && index < ui->cboCondition->count())
        ui->cboCondition->setCurrentIndex(index);
}

qint32 KeyBar::target(EngineGroup group) const
{
    switch ((group == EngineGroup::Japan ? ui->chkJapan : ui->chkWorld)->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void KeyBar::setTarget(EngineGroup group, qint32 value)
{
    QCheckBox *box = group == EngineGroup::Japan ? ui->chkJapan : ui->chkWorld;
    box->setTristate(value == 2);
    box->setCheckState(checkState(value));
}

SearchRequest KeyBar::request() const
{
    return {keyWord(), condition(), {target(EngineGroup::Japan) == 1, target(EngineGroup::World) == 1}};
}

void KeyBar::showHistory()
{
    // The list as the history holds it; the box shows its first entry.
    QComboBox *box = ui->cboKeyWord;
    while (box->count() > 0)
        box->removeItem(0);
    box->addItems(m_history.entries());
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

void KeyBar::showSearched()
{
    QComboBox *box = ui->cboKeyWord;
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        box->setEditText(box->itemText(0));
    }
    box->setFocus();
}

void KeyBar::focusKeyWord()
{
    ui->cboKeyWord->setFocus();
}

QString KeyBar::keyWordHint() const
{
    return ui->cboKeyWord->toolTip();
}

void KeyBar::cmdClear_Click()
{
    ui->cboKeyWord->setEditText(QString());
    ui->cboKeyWord->setFocus();
}

void KeyBar::cmdIe_Click()
{
    mdlMain::Guarded(u"frmMain"_s, u"cmdIe_Click"_s, [this] {
        ui->cboKeyWord->setFocus();
        OpenDocument(u"Blank.htm"_s);
    });
}

bool KeyBar::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui->cboKeyWord->lineEdit()
         && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
        || (event->type() == QEvent::Show
            && (watched == ui->cboKeyWord->view() || watched == ui->cboKeyWord->completer()->popup())))
        emit typing();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        if (watched == ui->cboKeyWord->completer()->popup()) {
            // Enter while history entries are offered searches what the box
            // shows; Esc empties the box as it does anywhere in the key bar.
            if (!enter && !escape)
                break;
            ui->cboKeyWord->completer()->popup()->hide();
            if (enter)
                emit searchRequested();
            else
                cmdClear_Click();
            return true;
        }
        if (escape && watched == ui->cboKeyWord->view())
            ui->cboKeyWord->hidePopup();
        if (enter) {
            // A focused button takes Enter for itself, as Space does.
            if (auto *button = qobject_cast<QPushButton *>(watched); button && button != ui->cmdSearch)
                button->click();
            else
                emit searchRequested();
            return true;
        }
        if (escape) {
            cmdClear_Click();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (auto *control = qobject_cast<QWidget *>(watched); control && control != ui->cboKeyWord->lineEdit())
            emit focusHint(control->toolTip());
        break;
    case QEvent::FocusOut:
        if (watched != ui->cboKeyWord->lineEdit())
            emit focusHint(QString());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "modules/browser/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

FindBar::FindBar(QWidget *parent)
    : QWidget(parent),
      txtFind(new QLineEdit(this)),
      cmdFindNext(new QToolButton(this)),
      cmdFindPrevious(new QToolButton(this)),
      chkFindCase(new QCheckBox(u"大/小文字(&C)"_s, this)),
      lblFindCount(new QLabel(this))
{
    setObjectName(u"picFind"_s);
    auto *label = new QLabel(u"検索(&F):"_s, this);
    label->setBuddy(txtFind);
    txtFind->setObjectName(u"txtFind"_s);
    txtFind->setAccessibleName(u"検索する文字列"_s);
    cmdFindNext->setObjectName(u"cmdFindNext"_s);
    cmdFindNext->setArrowType(Qt::DownArrow);
    cmdFindNext->setToolTip(u"次を検索します。(Enter)"_s);
    cmdFindNext->setAccessibleName(u"次を検索"_s);
    cmdFindPrevious->setObjectName(u"cmdFindPrevious"_s);
    cmdFindPrevious->setArrowType(Qt::UpArrow);
    cmdFindPrevious->setToolTip(u"前を検索します。(Shift+Enter)"_s);
    cmdFindPrevious->setAccessibleName(u"前を検索"_s);
    chkFindCase->setObjectName(u"chkFindCase"_s);
    chkFindCase->setToolTip(u"大文字と小文字を区別します。"_s);
    // Room for a word or two even in a narrow result window; the labels keep their text.
    txtFind->setMinimumWidth(txtFind->fontMetrics().averageCharWidth() * 12);
    for (QWidget *fixed : std::initializer_list<QWidget *>{label, chkFindCase, lblFindCount})
        fixed->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    lblFindCount->setObjectName(u"lblFindCount"_s);
    auto *close = new QToolButton(this);
    close->setObjectName(u"cmdFindClose"_s);
    close->setText(u"×"_s);
    close->setToolTip(u"検索ﾊﾞｰを閉じます。"_s);
    close->setAccessibleName(u"検索ﾊﾞｰを閉じる"_s);
    close->setAutoRaise(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(txtFind, 1);
    layout->addWidget(cmdFindNext);
    layout->addWidget(cmdFindPrevious);
    layout->addWidget(chkFindCase);
    layout->addWidget(lblFindCount);
    layout->addWidget(close);

    connect(txtFind, &QLineEdit::textEdited, this, [this] { emit findRequested(false); });
    connect(cmdFindNext, &QToolButton::clicked, this, [this] { emit findRequested(false); });
    connect(cmdFindPrevious, &QToolButton::clicked, this, [this] { emit findRequested(true); });
    connect(chkFindCase, &QCheckBox::toggled, this, &FindBar::restartRequested);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    txtFind->installEventFilter(this);
    hide();
}

QString FindBar::text() const
{
    return txtFind->text();
}

bool FindBar::caseSensitive() const
{
    return chkFindCase->isChecked();
}

void FindBar::open()
{
    show();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void FindBar::showMatches(int active, int total)
{
    if (txtFind->text().isEmpty()) {
        lblFindCount->clear();
        txtFind->setStyleSheet(QString());
        return;
    }
    lblFindCount->setText(total == 0 ? u"見つかりません"_s : u"%1 / %2 件"_s.arg(active).arg(total));
    txtFind->setStyleSheet(total == 0 ? u"QLineEdit { background: #ffd0d0; }"_s : QString());
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit findRequested(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            emit closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

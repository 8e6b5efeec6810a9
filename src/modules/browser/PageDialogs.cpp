#include "modules/browser/PageDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Off by default; QT_LOGGING_RULES="quorbis.pagedialogs.info=true" tells when a page asks.
Q_LOGGING_CATEGORY(lcPageDialogs, "quorbis.pagedialogs", QtWarningMsg)

PageDialogs::PageDialogs(QWidget *window)
    : QFrame(window),
      m_heading(new QLabel(this)),
      m_text(new QLabel(this)),
      m_value(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_browse(new QPushButton(u"参照(&R)..."_s, this)),
      m_stop(new QCheckBox(u"このﾍﾟｰｼﾞのﾀﾞｲｱﾛｸﾞを今後表示しない"_s, this)),
      m_accept(new QPushButton(this)),
      m_reject(new QPushButton(this))
{
    setObjectName(u"picPageDialog"_s);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_heading->setObjectName(u"lblPageDialogHeading"_s);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_text->setObjectName(u"lblPageDialogText"_s);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setObjectName(u"txtPageDialogValue"_s);
    m_password->setObjectName(u"txtPageDialogPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_browse->setObjectName(u"cmdPageDialogBrowse"_s);
    m_stop->setObjectName(u"chkPageDialogStop"_s);
    m_accept->setObjectName(u"cmdPageDialogOK"_s);
    m_reject->setObjectName(u"cmdPageDialogCancel"_s);
    for (QPushButton *button : {m_browse, m_accept, m_reject})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_browse);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(m_heading);
    layout->addWidget(m_text);
    layout->addWidget(m_value);
    layout->addWidget(m_password);
    layout->addLayout(buttons);

    connect(m_accept, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_reject, &QPushButton::clicked, this, [this] { answer(false); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // A dialog of its own, modal to nothing: the program stays usable.
        auto *dialog = new QFileDialog(this, u"名前を付けて保存"_s, m_value->text());
        dialog->setObjectName(u"dlgSaveDownload"_s);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setWindowModality(Qt::NonModal);
        connect(dialog, &QFileDialog::fileSelected, m_value, &QLineEdit::setText);
        dialog->show();
    });
    for (QWidget *control : std::initializer_list<QWidget *>{m_value, m_password, m_stop, m_accept, m_reject, m_browse})
        control->installEventFilter(this);
    hide();
}

void PageDialogs::ask(const Question &question, Reply reply)
{
    if (m_closed || m_stopped) {
        reply({});
        return;
    }
    ++m_asked;
    m_pending.append({question, std::move(reply)});
    if (m_pending.size() == 1)
        showNext();
}

PageDialogs::Answer PageDialogs::askAndWait(const Question &question)
{
    Answer result;
    bool answered = false;
    QEventLoop loop;
    ask(question, [&](const Answer &answer) {
        result = answer;
        answered = true;
        loop.quit();
    });
    if (!answered) {
        ++m_waiting;
        loop.exec();
        if (--m_waiting == 0)
            emit idle();
    }
    return result;
}

void PageDialogs::cancelAll(bool closed)
{
    m_closed = closed;
    const QList<Pending> pending = std::exchange(m_pending, {});
    const bool shown = isVisible();
    hide();
    if (shown)
        emit shownChanged();
    for (const Pending &question : pending)
        question.reply({});
}

void PageDialogs::reopen()
{
    m_closed = false;
    pageChanged();
}

void PageDialogs::pageChanged()
{
    m_asked = int(m_pending.size());
    m_stopped = false;
}

void PageDialogs::showNext()
{
    if (m_pending.isEmpty()) {
        const bool shown = isVisible();
        hide();
        if (shown)
            emit shownChanged();
        return;
    }
    const Question &question = m_pending.constFirst().question;
    qCInfo(lcPageDialogs, "a page asks (%d)", int(question.kind));
    m_heading->setText(question.heading);
    m_heading->setVisible(!question.heading.isEmpty());
    m_text->setText(question.text);
    const bool value = question.kind == Kind::Prompt || question.kind == Kind::Password || question.kind == Kind::Save;
    m_value->setVisible(value);
    m_value->setText(question.value);
    m_value->setPlaceholderText(question.kind == Kind::Password ? u"ﾕｰｻﾞｰ名"_s : QString());
    m_password->setVisible(question.kind == Kind::Password);
    m_password->clear();
    m_password->setPlaceholderText(u"ﾊﾟｽﾜｰﾄﾞ"_s);
    m_browse->setVisible(question.kind == Kind::Save);
    // From the second of a page on, the person may stop them.
    m_stop->setChecked(false);
    m_stop->setVisible(m_asked >= 2);
    switch (question.kind) {
    case Kind::Alert: m_accept->setText(u"OK"_s); break;
    case Kind::Password: m_accept->setText(u"ﾛｸﾞｲﾝ(&L)"_s); break;
    case Kind::Certificate: m_accept->setText(u"このｻｲﾄへ進む(&G)"_s); break;
    case Kind::Save: m_accept->setText(u"保存(&S)"_s); break;
    default: m_accept->setText(u"OK"_s); break;
    }
    m_accept->setVisible(question.canAccept);
    m_reject->setText(question.kind == Kind::Certificate ? u"戻る(&B)"_s : u"ｷｬﾝｾﾙ"_s);
    m_reject->setVisible(question.kind != Kind::Alert);
    const bool shown = isVisible();
    show();
    if (!shown)
        emit shownChanged();
    // The focus comes here only from the page itself: the person typing in the
    // key bar or another window goes on undisturbed.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && parentWidget()->isAncestorOf(focus) && !isAncestorOf(focus)) {
        if (value)
            m_value->setFocus();
        else if (question.kind == Kind::Certificate || !question.canAccept)
            m_reject->setFocus();
        else
            m_accept->setFocus();
    }
}

void PageDialogs::answer(bool accepted)
{
    if (m_pending.isEmpty())
        return;
    const Pending current = m_pending.takeFirst();
    if (m_stop->isVisible() && m_stop->isChecked())
        m_stopped = true;
    Answer result;
    result.accepted = accepted && current.question.canAccept;
    result.value = m_value->text();
    result.password = m_password->text();
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    if (m_stopped) {
        // The rest of this page's questions are answered as cancelled.
        const QList<Pending> rest = std::exchange(m_pending, {});
        showNext();
        current.reply(result);
        for (const Pending &question : rest)
            question.reply({});
    } else {
        showNext();
        current.reply(result);
    }
    if (hadFocus && isHidden())
        parentWidget()->setFocus();
}

bool PageDialogs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_pending.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const Kind kind = m_pending.constFirst().question.kind;
        if (key->key() == Qt::Key_Escape) {
            answer(kind == Kind::Alert); // an alert has nothing to cancel
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_reject || watched == m_browse || watched == m_stop)
                static_cast<QAbstractButton *>(watched)->click();
            else
                answer(kind != Kind::Certificate);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

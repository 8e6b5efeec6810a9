#include "gui/main/StatusPanels.h"

#include "gui/common/Twips.h"
#include "gui/main/KeyLocks.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every repaint of the main window recomposes the web pages it holds: only
// touch a label whose text changes (the clock ticks four times a second).
void setChangedText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}
} // namespace

QString ClockText(const QTime &time)
{
    return time.toString(u"HH:mm:ss"_s);
}

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent), picTime(new QLabel(this)), timTimer(new QTimer(this))
{
    setObjectName(u"sbStatusBar"_s);
    // Panels: hint, CAPS, NUM, date, clock.
    const auto panel = [this](const QString &name, double widthTwips) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setMinimumWidth(Twips::toPixels(widthTwips));
        label->setAlignment(Qt::AlignCenter);
        // A line of Japanese (a fallback font) is taller than one of Latin
        // letters: hold every panel at that height, or the status bar grows by
        // a pixel whenever a hint shows, and the child windows' area shrinks.
        label->setText(u"あ"_s);
        label->setMinimumHeight(label->sizeHint().height());
        label->clear();
        return label;
    };
    m_panels[0] = panel(u"sbPanel1"_s, 2540);
    m_panels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_panels[1] = panel(u"sbPanel2"_s, 1005);
    m_panels[1]->setText(u"CAPS"_s);
    m_panels[2] = panel(u"sbPanel3"_s, 882);
    m_panels[2]->setText(u"NUM"_s);
    m_panels[3] = panel(u"sbPanel4"_s, 1799);
    m_panels[4] = panel(u"sbPanel5"_s, 1296);
    addWidget(m_panels[0], 1);
    for (int i = 1; i < 5; ++i)
        addPermanentWidget(m_panels[i]);
    // The clock covers panel 5 wherever the bar's layout puts it.
    m_panels[4]->installEventFilter(this);
    m_panels[0]->installEventFilter(this);

    picTime->setObjectName(u"picTime"_s);
    picTime->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picTime->resize(Twips::toPixels(795), Twips::toPixels(195));
    picTime->hide();

    timTimer->setObjectName(u"timTimer"_s);
    timTimer->setInterval(250);
    connect(timTimer, &QTimer::timeout, this, &StatusPanels::timTimer_Timer);
}

void StatusPanels::startClock()
{
    placeClock();
    picTime->show();
    timTimer->start();
    timTimer_Timer();
}

void StatusPanels::stopClock()
{
    timTimer->stop();
}

void StatusPanels::setShown(bool shown)
{
    setVisible(shown);
    if (shown)
        timTimer->start();
    else
        timTimer->stop();
    placeClock();
}

bool StatusPanels::clockRunning() const
{
    return timTimer->isActive();
}

void StatusPanels::showHint(const QString &text)
{
    // The focus leaving a control says nothing; the next control's hint ends
    // a passing notice.
    if (m_noticePasses && !text.isEmpty())
        m_notice.clear();
    if (m_notice.isEmpty())
        m_panels[0]->setText(text);
}

void StatusPanels::showNotice(const QString &text, bool clickable)
{
    m_notice = text;
    m_noticePasses = false;
    m_panels[0]->setText(text);
    setNoticeClickable(clickable && !text.isEmpty());
}

void StatusPanels::showPassingNotice(const QString &text)
{
    showNotice(text);
    m_noticePasses = true;
}

void StatusPanels::endNotice(const QString &hint)
{
    if (!std::exchange(m_notice, {}).isEmpty())
        m_panels[0]->setText(hint);
    setNoticeClickable(false);
}

void StatusPanels::setNoticeClickable(bool clickable)
{
    if (clickable == m_noticeClickable)
        return;
    m_noticeClickable = clickable;
    m_panels[0]->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_panels[0]->setToolTip(clickable ? u"ｸﾘｯｸすると一覧を表示します"_s : QString());
}

QString StatusPanels::panelText(int panel) const
{
    return m_panels.at(panel)->text();
}

void StatusPanels::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placeClock();
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panels[0] && event->type() == QEvent::MouseButtonRelease && m_noticeClickable
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit noticeClicked();
        return true;
    }
    if (watched == m_panels[4] && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeClock();
    return QStatusBar::eventFilter(watched, event);
}

void StatusPanels::placeClock()
{
    const QRect panel = m_panels[4]->geometry();
    picTime->setGeometry(panel.x() + Twips::toPixels(60), Twips::toPixels(60),
                         std::max(1, panel.width() - Twips::toPixels(90)),
                         std::max(1, height() - Twips::toPixels(80)));
    picTime->raise();
}

void StatusPanels::updateLockPanels()
{
    const KeyLockState locks = readKeyLocks();
    m_panels[1]->setEnabled(locks.caps);
    m_panels[2]->setEnabled(locks.num);
    setChangedText(m_panels[3], QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void StatusPanels::timTimer_Timer()
{
    setChangedText(picTime, ClockText(QTime::currentTime()));
    placeClock();
    updateLockPanels();
}

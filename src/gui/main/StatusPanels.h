#pragma once

#include <QStatusBar>
#include <QTime>

#include <array>

class QLabel;
class QTimer;

// The main window's status bar: focus hint, CAPS, NUM, date and the clock,
// which ticks while the bar is shown.
class StatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Shows or hides the bar; the clock runs exactly while it is shown.
    void setShown(bool shown);
    // Starts the clock, placed over panel 5, as the main window's load does.
    void startClock();
    void stopClock();
    bool clockRunning() const;

    // A focus hint of the key bar (empty: none). A notice holds panel 1 until it ends.
    void showHint(const QString &text);
    // A notice that stays in panel 1 until endNotice (empty: none); a click on
    // a clickable one is announced as noticeClicked.
    void showNotice(const QString &text, bool clickable = false);
    // A notice that also gives way to the next control's hint.
    void showPassingNotice(const QString &text);
    // The notice gives way to `hint`; nothing happens when none is shown.
    void endNotice(const QString &hint);
    QString panelText(int panel) const;

public slots:
    void timTimer_Timer();

signals:
    // The person clicked a clickable notice.
    void noticeClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeClock();
    void updateLockPanels();
    void setNoticeClickable(bool clickable);

    // Panels 1–5.
    std::array<QLabel *, 5> m_panels{};
    QLabel *picTime;
    QTimer *timTimer;
    QString m_notice;
    bool m_noticePasses = false;
    bool m_noticeClickable = false;
};

// The clock's text: 24-hour "hh:mm:ss".
QString ClockText(const QTime &time);

#pragma once

#include <QFrame>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a page asks the person (a script's alert, confirm and prompt, a
// password, the certificate explanation, where to save a download), shown
// inside its own result window above the status bar: the main window, the
// other result windows and every way out stay usable meanwhile. One question
// at a time; the others wait their turn.
class PageDialogs : public QFrame
{
    Q_OBJECT

public:
    enum class Kind { Alert, Confirm, Prompt, Password, Certificate, Save };
    struct Question
    {
        Kind kind = Kind::Alert;
        QString heading; // the page's title, or the site
        QString text;
        QString value;   // a prompt's default, the user name, the file to save
        bool canAccept = true; // a certificate that may not be overridden: 戻る only
    };
    struct Answer
    {
        bool accepted = false;
        QString value; // what the person typed: prompt text, user name, file
        QString password;
    };
    using Reply = std::function<void(const Answer &)>;

    explicit PageDialogs(QWidget *window);

    // Asks; `reply` hears the answer (cancelled at once when the page's dialogs
    // are stopped or the window is closing).
    void ask(const Question &question, Reply reply);
    // Asks and waits for the answer in an event loop of its own, for the
    // page's calls that must return it (script dialogs, a password).
    Answer askAndWait(const Question &question);
    // Every waiting question is answered as cancelled; so is every later one
    // while `closed` holds (the window is closing).
    void cancelAll(bool closed);
    // The window shows a page again: its questions come in once more.
    void reopen();
    // The page went elsewhere: its dialogs show again if they were stopped.
    void pageChanged();
    // Questions waiting in event loops of their own (see askAndWait).
    int waiting() const { return m_waiting; }

signals:
    // The bar appeared or went: the window lays out its page anew.
    void shownChanged();
    // The last event loop of askAndWait has returned.
    void idle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending
    {
        Question question;
        Reply reply;
    };
    void showNext();
    void answer(bool accepted);

    QLabel *m_heading;
    QLabel *m_text;
    QLineEdit *m_value;
    QLineEdit *m_password;
    QPushButton *m_browse;
    QCheckBox *m_stop;
    QPushButton *m_accept;
    QPushButton *m_reject;
    QList<Pending> m_pending;
    int m_asked = 0;         // questions of this page so far
    bool m_stopped = false;  // the person stopped this page's dialogs
    bool m_closed = false;
    int m_waiting = 0;
};

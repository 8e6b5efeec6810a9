#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The find bar of a result window: the text, next and previous, case, the
// number of matches; Enter finds the next, Shift+Enter the previous, Esc closes.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent);

    QLineEdit *txtFind;
    QToolButton *cmdFindNext;
    QToolButton *cmdFindPrevious;
    QCheckBox *chkFindCase;
    QLabel *lblFindCount;

    QString text() const;
    bool caseSensitive() const;
    // Shows the bar with the focus in its text, all of it selected.
    void open();
    // `active` of `total` matches; nothing found shows in red.
    void showMatches(int active, int total);

signals:
    void findRequested(bool backward);
    // A search with other options: a new search, not the next match.
    void restartRequested();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

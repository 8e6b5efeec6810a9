#pragma once

#include "core/engines/EngineCatalogue.h"
#include "core/search/SearchPlan.h"

#include <QWidget>

class KeyWordHistory;
namespace Ui {
class KeyBar;
}

// The key bar: keyword box with the keyword history, condition, targets and
// the search, clear and browser buttons. Enter searches and Esc clears
// wherever the focus is in it.
class KeyBar : public QWidget
{
    Q_OBJECT

public:
    KeyBar(KeyWordHistory &history, QWidget *parent = nullptr);
    ~KeyBar() override;

    // What the keyword box shows.
    QString keyWord() const;
    void setKeyWord(const QString &text);
    int condition() const;
    void setCondition(int index);
    // Target box values: 0 unchecked, 1 checked, 2 grey.
    qint32 target(EngineGroup group) const;
    void setTarget(EngineGroup group, qint32 value);
    // The search the key bar asks for now.
    SearchRequest request() const;
    // After a search: the box shows the history's top entry (the keyword
    // searched) and has the focus.
    void showSearched();
    void focusKeyWord();
    // The tooltip of the keyword box: its focus hint.
    QString keyWordHint() const;

signals:
    // Enter in the key bar, or the search button.
    void searchRequested();
    // The focus moved into a control (its hint) or out of one (empty).
    void focusHint(const QString &text);
    // The person changed the keyword.
    void keyWordEdited();
    // A key or an input method's composition in the keyword box, or its list
    // opened: the person is about to search.
    void typing();

public slots:
    void cmdClear_Click();
    void cmdIe_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHistory();

    Ui::KeyBar *ui;
    KeyWordHistory &m_history;
};

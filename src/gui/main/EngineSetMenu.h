#pragma once

#include <QObject>
#include <QString>

#include <functional>

class EngineDefinitions;
class QAction;
class QMenu;

// ｻｰﾁｴﾝｼﾞﾝ > ｴﾝｼﾞﾝ一式: the present-day set, the built-ins, or the person's
// own engines.ini kept aside by an earlier switch. A switch says what it
// changes and asks first; the person's own file is never lost.
class EngineSetMenu : public QObject
{
    Q_OBJECT

public:
    struct Items
    {
        QMenu *menu;
        QAction *current;
        QAction *standard;
        QAction *restore;
    };
    // Runs a question with the owner's always-on-top state put aside.
    using Aside = std::function<void(const std::function<void()> &)>;

    EngineSetMenu(EngineDefinitions &engines, const Items &items, Aside aside, QObject *parent);

    // Where the present-day set is read from (by default the one installed with the program).
    void setPresentDaySetFile(const QString &fileName);
    QByteArray presentDaySet() const;
    // Marks the set engines.ini holds now.
    void showEngineSet();

signals:
    // engines.ini was replaced and read again.
    void switched();

private slots:
    void mnuSearchSetCurrent_Click();
    void mnuSearchSetStandard_Click();
    void mnuSearchSetRestore_Click();

private:
    void switchEngineSet(const QByteArray &text, const QString &name);

    EngineDefinitions &m_engines;
    Items m_items;
    Aside m_aside;
    QString m_presentDaySetFile;
};

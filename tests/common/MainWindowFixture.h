#pragma once

#include "Find.h"
#include "RecordingStore.h"
#include "UserInput.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "gui/main/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using StoredValues = QMap<QString, QString>;

// The engine menu items of a group, mnuSearchEngineJ_0 … or mnuSearchEngineW_0 …
inline QList<QAction *> engineItems(const frmMain *w, EngineGroup group)
{
    return group == EngineGroup::Japan ? controls<QAction>(w, "mnuSearchEngineJ", JapanEngineCount)
                                       : controls<QAction>(w, "mnuSearchEngineW", WorldEngineCount);
}

// The entries of the keyword box's list, top first.
inline QStringList keyWordHistory(const frmMain *w)
{
    const QComboBox *box = child<QComboBox>(w, "cboKeyWord");
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

// The selected rows of an engine list.
inline QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.append(i);
    return rows;
}

struct Message
{
    QString prompt;
    int style;
    QString title;
};

// A main window over an in-memory store and a configuration folder of its own
// (for engines.ini); messages are recorded and answered.
class MainWindowFixture
{
public:
    QTemporaryDir config;
    QByteArray previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    RecordingStore store;
    QList<Message> messages;
    int answer = mdlMain::vbYes;
    std::unique_ptr<frmMain> window;

    MainWindowFixture()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        mdlMain::Settings.reset();
        setSettingsStore(&store);
        mdlMain::setMessageHandler([this](const QString &prompt, int style, const QString &title) {
            messages.append({prompt, style, title});
            return (style & 0xF) == mdlMain::vbYesNo ? answer : int(mdlMain::vbOK);
        });
    }
    ~MainWindowFixture()
    {
        window.reset();
        mdlMain::setMessageHandler({});
        setSettingsStore(nullptr);
        mdlMain::Settings.reset();
        if (previousConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfigHome);
    }

    QString enginesFile() const { return config.path() + QStringLiteral("/Quorbis/engines.ini"); }
    void writeEngines(const QByteArray &ini) const
    {
        QDir().mkpath(config.path() + QStringLiteral("/Quorbis"));
        QFile file(enginesFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            qFatal("cannot write engines.ini");
    }
    QByteArray engines() const
    {
        QFile file(enginesFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template<typename Window = frmMain>
    Window *load()
    {
        auto *created = new Window(mdlMain::Settings);
        window.reset(created);
        created->Load();
        return created;
    }

    // Load then show, as start-up does, and wait until the window is up.
    template<typename Window = frmMain>
    Window *start()
    {
        Window *created = load<Window>();
        created->show();
        if (!QTest::qWaitForWindowExposed(created))
            qWarning("main window not exposed");
        return created;
    }
};

// The main window active with the focus in the keyword box, as after a click into it.
inline void focusKeyWord(frmMain *w);

// Opens a menu of the main window by its access key (Alt+`menu`) and picks the item with its own.
inline void chooseFromMenu(frmMain *w, Qt::Key menu, Qt::Key item)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    UserInput::key(w, menu, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    UserInput::key(QApplication::activePopupWidget(), item);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Types `keyword` into the keyword box in place of what it holds and presses
// Enter, as a person does; text that no key gives (Japanese) arrives as an
// input method commits it.
inline void searchFor(frmMain *w, const QString &keyword)
{
    focusKeyWord(w);
    UserInput::key(w, Qt::Key_A, Qt::ControlModifier);
    UserInput::key(w, Qt::Key_Backspace);
    const bool typeable = std::all_of(keyword.begin(), keyword.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    if (typeable)
        UserInput::type(w, keyword);
    else
        UserInput::commit(keyword);
    UserInput::key(w, Qt::Key_Return);
}

inline void focusKeyWord(frmMain *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QLineEdit *keyWord = child<QComboBox>(w, "cboKeyWord")->lineEdit();
    UserInput::click(keyWord);
    QTRY_VERIFY(keyWord->hasFocus());
}

#pragma once

#include "RecordingStore.h"
#include "app/frmMain.h"
#include "app/mdlMain.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QTest>

#include <memory>

#include <QListWidget>

using StoredValues = QMap<QString, QString>;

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

// A main window over an in-memory store; messages are recorded and answered.
class MainWindowFixture
{
public:
    RecordingStore store;
    QList<Message> messages;
    int answer = mdlMain::vbYes;
    std::unique_ptr<frmMain> window;

    MainWindowFixture()
    {
        mdlMain::Settings = SettingsRecord{};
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
        mdlMain::Settings = SettingsRecord{};
    }

    template<typename Window = frmMain>
    Window *load()
    {
        auto *created = new Window;
        window.reset(created);
        mdlMain::Settings.MainWindow = created;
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

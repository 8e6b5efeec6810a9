#pragma once

#include "RecordingStore.h"
#include "UserInput.h"
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "core/settings/SettingsRecord.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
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

// The main window active with the focus in the keyword box, as after a click into it.
inline void focusKeyWord(frmMain *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    UserInput::click(w->ui->cboKeyWord->lineEdit());
    QTRY_VERIFY(w->ui->cboKeyWord->lineEdit()->hasFocus());
}

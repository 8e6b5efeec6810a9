#pragma once

#include "gui/common/BrowserWindow.h"
#include "gui/main/ResultArea.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

// A browser window that records what it is asked to do.
class FakeBrowser : public BrowserWindow
{
public:
    static inline QList<FakeBrowser *> created;
    QStringList navigations;
    QStringList notices;
    int loads = 0;
    bool timerOn = false;
    bool loaded = false;

    FakeBrowser() { created.append(this); }
    ~FakeBrowser() override { created.removeOne(this); }

    void ShowWindow() override
    {
        if (!loaded) {
            loaded = true;
            ++loads;
            navigations.append(StartingAddress);
        }
        show();
        subWindow()->show();
    }
    void Unload() override { subWindow()->close(); }
    void EnableTimer() override { timerOn = true; }
    void Navigate(const QString &url) override { navigations.append(url); }
    void HighlightAll(const QString &text) override { highlighted.append(text); }
    QStringList highlighted;
    void ShowNotice(const QString &text) override { notices.append(text); }
    void CollectLinks(const QString &selector, bool now) override
    {
        collectRequests.append({selector, now});
        collecting = true;
    }
    void StopCollectingLinks() override
    {
        collecting = false;
        ++stops;
    }
    void ShowMarks(int serial, const QList<LinkMark> &marks) override { shownMarks.append({serial, marks}); }
    void RevealLink(int serial, int anchor) override { revealed.append({serial, anchor}); }
    QList<QPair<QString, bool>> collectRequests; // selector, now
    bool collecting = false;
    int stops = 0;
    QList<QPair<int, QList<LinkMark>>> shownMarks;
    QList<QPair<int, int>> revealed;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        loaded = false;
        blnLoadFrm = false;
        event->accept();
    }
};

inline BrowserWindow *createFake(SettingsRecord &)
{
    return new FakeBrowser;
}

// The engine's result window under the main window `w`, as a fake; null before its first search.
inline FakeBrowser *resultWindow(const QObject *w, EngineGroup group, int index)
{
    const auto *area = w->findChild<ResultArea *>(QStringLiteral("mdiArea"));
    return area ? static_cast<FakeBrowser *>(area->window(group, index)) : nullptr;
}

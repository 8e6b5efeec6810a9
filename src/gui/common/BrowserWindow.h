#pragma once

#include "core/engines/EngineHealth.h"
#include "core/search/ResultLinks.h"

#include <QWidget>

class QMdiSubWindow;
class SettingsRecord;

// What the main window does with a browser child window. The window itself
// lives in the browser module, loaded only when the first one opens, so that
// start-up does not pay for Qt WebEngine.
class BrowserWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The URL the window opens when it loads.
    QString StartingAddress;
    // True while the window is loaded; the window clears it when it unloads.
    bool blnLoadFrm = false;
    // Where the result area's last arrangement put the sub-window. While it
    // stands there its minimum size gives way, so that the arrangement stays in the area.
    QRect arrangedGeometry;
    // How long a search's page may take before it counts as 応答なし (0: only
    // the browser's own time-out); the page goes on loading all the same.
    int answerTimeoutMs = 0;

    // Shows the window as a child of the main window, loading it first if it is not loaded.
    virtual void ShowWindow() = 0;
    // Unloads the window; the object stays for the next search (a search still
    // waiting for its page ends as withdrawn).
    virtual void Unload() = 0;
    // Turns on the busy poll.
    virtual void EnableTimer() = 0;
    virtual void Navigate(const QString &url) = 0;
    // Navigates to the page of a search, whose end comes as searchEnded.
    virtual void Search(const QString &url) { Navigate(url); }
    // Highlights every occurrence of `text` on the page and says in the status
    // bar how many there are.
    virtual void HighlightAll(const QString &text) = 0;
    // Shows a notice of the main window in the status bar (empty: none).
    virtual void ShowNotice(const QString &text) = 0;

    // From now on collects the links of every page that finishes loading (with
    // `now`, of the page shown now too) and sends them with linksCollected.
    // `selector` (CSS) picks the result links; empty, or where the page
    // rejects it, every link counts.
    virtual void CollectLinks(const QString &selector, bool now) = 0;
    // Collects no more and takes the badges away.
    virtual void StopCollectingLinks() = 0;
    // Puts `marks` after the links of collection `serial` in place of the
    // badges there were (none: takes them away); the page's own script
    // and layout stay as they are, the badge aside.
    virtual void ShowMarks(int serial, const QList<LinkMark> &marks) = 0;
    // Scrolls the page to link `anchor` of collection `serial` and points its badge out.
    virtual void RevealLink(int serial, int anchor) = 0;

    // Gives the keyboard focus to the control of the window that last had it,
    // else to the page.
    virtual void FocusInside() { setFocus(Qt::OtherFocusReason); }

    QMdiSubWindow *subWindow() const;

signals:
    // The page of the search (Search, or StartingAddress on load) ended,
    // or its class changed since: a page that counted as 応答なし loaded after all.
    void searchEnded(const SearchOutcome &outcome);
    // The links of the page at `page`, in page order; `selected`: the selector chose them.
    void linksCollected(int serial, const QUrl &page, const QList<LinkCandidate> &links, bool selected);
    // The page shows `count` badges now.
    void marksShown(int count);
};

// A new result window that reads its bars' options from `settings`.
using BrowserWindowFactory = BrowserWindow *(*)(SettingsRecord &settings);

// What the browser library offers once it is loaded.
struct BrowserModule
{
    BrowserWindowFactory create = nullptr;
    bool (*clearBrowsingData)() = nullptr;
    void (*release)() = nullptr;
    void (*prepare)(SettingsRecord &settings) = nullptr;
};
// How the application loads the browser library, so that it is loaded at
// first use: the application-wide OpenGL context Qt WebEngine needs, then the
// library (which throws QuorbisError when it cannot be loaded).
struct BrowserModuleLoader
{
    void (*prepareGraphics)() = nullptr;
    BrowserModule (*load)() = nullptr;
};
void setBrowserModuleLoader(BrowserModuleLoader loader);

// Creates a browser window, loading the browser library the first time;
// throws QuorbisError when the library cannot be loaded.
BrowserWindow *createBrowserWindow(SettingsRecord &settings);
// Tests that link the module directly install its factory.
void setBrowserWindowFactory(BrowserWindowFactory factory);

// Loads the browser library, creates the shared OpenGL context and the profile
// (which starts Qt WebEngine) ahead of the first result window. Throws
// QuorbisError when the library cannot be loaded; true when it prepared now.
// The program leaves this to its first search: prepared at rest, Qt WebEngine
// costs over 100 MiB before anyone searches (bench/run.sh idle).
bool PrepareBrowser(SettingsRecord &settings);
// The same, one short step at a time (the OpenGL context, the library, the
// profile), for the event loop to run between them: true while steps remain.
bool PrepareBrowserStep(SettingsRecord &settings);

// Clears the stored cookies, cache and site data of the result windows. Where
// the browser has them open in this run, cookies and cache go at once and site
// data at the next start: returns false then.
bool ClearBrowsingData();
// Lets the browser write what it keeps and let go of its profiles; call after
// the last result window is gone.
void ReleaseBrowser();

#pragma once

#include "../../common/Find.h"
#include "../../common/UserInput.h"
#include "core/settings/SettingsRecord.h"
#include "modules/browser/frmBrowser.h"

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// Counts what the window is asked to navigate to.
class CountingBrowser : public frmBrowser
{
public:
    CountingBrowser() : frmBrowser(mdlMain::Settings) {}
    int navigations = 0;
    void Navigate(const QString &url) override
    {
        ++navigations;
        frmBrowser::Navigate(url);
    }
};

// Result windows in an MDI area of their own, as the dispatch opens them.
namespace BrowserWindows {

inline CountingBrowser *open(QMdiArea *area, const QString &startingAddress)
{
    auto *browser = new CountingBrowser;
    QMdiSubWindow *sub = area->addSubWindow(browser);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    browser->StartingAddress = startingAddress;
    browser->ShowWindow();
    browser->blnLoadFrm = true;
    return browser;
}

inline QStringList addresses(frmBrowser *b)
{
    QStringList list;
    for (int i = 0; i < child<QComboBox>(b, "cboAddress")->count(); ++i)
        list.append(child<QComboBox>(b, "cboAddress")->itemText(i));
    return list;
}

// The page shows `address` and has finished loading.
[[nodiscard]] inline bool loaded(frmBrowser *b, const QString &address)
{
    return QTest::qWaitFor([&] { return b->LocationURL() == address && !b->Busy(); }, 20000);
}

// Replaces the address box's text by typing, as a person does.
inline void typeAddress(frmBrowser *b, const QString &text)
{
    UserInput::click(child<QComboBox>(b, "cboAddress")->lineEdit());
    UserInput::key(b, Qt::Key_A, Qt::ControlModifier);
    UserInput::type(b, text);
}

// The widget the page is drawn into, which takes the mouse.
inline QWidget *pageSurface(frmBrowser *b)
{
    return b->brwWebBrowser->focusProxy() ? b->brwWebBrowser->focusProxy() : b->brwWebBrowser;
}

// Rests the pointer on the element `selector` of the page and gives the point,
// once the status bar names the link under it, as it does for a person.
inline std::optional<QPoint> pointAt(frmBrowser *b, const QString &selector)
{
    QVariant box;
    bool answered = false;
    b->brwWebBrowser->page()->runJavaScript(
        QStringLiteral("(function(){var e=document.querySelector('%1'),r=e.getBoundingClientRect(),a=e.closest('a[href]');"
                       "return [r.left + r.width / 2, r.top + r.height / 2, a ? a.href : ''];})()")
            .arg(selector),
        [&](const QVariant &result) {
            box = result;
            answered = true;
        });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return std::nullopt;
    const QVariantList centre = box.toList();
    if (centre.size() != 3)
        return std::nullopt;
    const double zoom = b->brwWebBrowser->zoomFactor();
    const QPoint point(qRound(centre[0].toDouble() * zoom), qRound(centre[1].toDouble() * zoom));
    UserInput::move(pageSurface(b), point);
    if (const QString link = centre[2].toString(); !link.isEmpty())
        (void)QTest::qWaitFor([&] { return child<QLabel>(b, "sbPanel2")->text() == link; }, 5000);
    return point;
}

// Clicks the element `selector` of the page with the mouse: a person's click,
// which the page sees as a user gesture.
[[nodiscard]] inline bool clickElement(frmBrowser *b, const QString &selector)
{
    const std::optional<QPoint> point = pointAt(b, selector);
    if (point)
        UserInput::click(pageSurface(b), *point);
    return point.has_value();
}

// Moves the pointer off every link, to the page's empty lower right corner.
inline void pointerOffLinks(frmBrowser *b)
{
    QWidget *surface = pageSurface(b);
    UserInput::move(surface, QPoint(surface->width() - 4, surface->height() - 4));
}

// The page's text, once the engine has given it.
inline QString pageText(frmBrowser *b)
{
    QString text;
    bool answered = false;
    b->brwWebBrowser->page()->toPlainText([&](const QString &result) {
        text = result;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return {};
    return text;
}

} // namespace BrowserWindows

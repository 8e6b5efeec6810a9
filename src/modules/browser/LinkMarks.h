#pragma once

#include "core/search/ResultLinks.h"

#include <QObject>

#include <functional>

class QWebEnginePage;

// A page's links and the badges after them, handled by script in a world of
// its own: the page's scripts neither see nor change ours, and ours fetch
// nothing. Each collection has a serial number; badges and reveals name the
// collection they belong to and do nothing on a page collected since.
namespace LinkMarks {

// Collects the page's links (those `selector` picks, else all) in page order.
void collect(QWebEnginePage *page, int serial, const QString &selector, QObject *context,
             std::function<void(const QList<LinkCandidate> &links, bool selected)> done);
// Puts the badges after the links in place of those there were; `done` gets
// how many the page shows.
void show(QWebEnginePage *page, int serial, const QList<LinkMark> &marks, QObject *context,
          std::function<void(int count)> done);
// Scrolls to link `anchor` and makes its badge flash.
void reveal(QWebEnginePage *page, int serial, int anchor);

} // namespace LinkMarks

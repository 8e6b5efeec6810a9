#pragma once

#include <QList>
#include <QRect>

// The windowing system's tile arrangement for `count` windows in `area`
// (pixels): rows = ⌊√n⌋ and columns = ⌊n / rows⌋ side by side (Qt::Horizontal),
// the two swapped stacked (Qt::Vertical). The grid fills column by column from
// the left, top to bottom; the last column takes every window left over,
// sharing its height equally. The rectangles cover the area exactly, in
// arrangement order.
QList<QRect> TileGrid(int count, const QRect &area, Qt::Orientation side);

#include "core/layout/TileGrid.h"

#include <cmath>

namespace {
// Edge i of `parts` equal parts of `length` from `start`: consecutive parts
// share an edge, and the last ends at start + length.
int edge(int start, int length, int i, int parts)
{
    return start + int(qint64(i) * length / parts);
}
} // namespace

QList<QRect> TileGrid(int count, const QRect &area, Qt::Orientation side)
{
    QList<QRect> cells;
    if (count <= 0 || area.isEmpty())
        return cells;
    int rows = int(std::sqrt(double(count)));
    while (rows * rows > count) // guard the square root's rounding
        --rows;
    while ((rows + 1) * (rows + 1) <= count)
        ++rows;
    int columns = count / rows;
    if (side == Qt::Vertical)
        std::swap(rows, columns);
    cells.reserve(count);
    int placed = 0;
    for (int column = 0; column < columns; ++column) {
        const int inColumn = column == columns - 1 ? count - placed : rows;
        const int left = edge(area.left(), area.width(), column, columns);
        const int right = edge(area.left(), area.width(), column + 1, columns);
        for (int row = 0; row < inColumn; ++row) {
            const int top = edge(area.top(), area.height(), row, inColumn);
            const int bottom = edge(area.top(), area.height(), row + 1, inColumn);
            cells.append(QRect(left, top, right - left, bottom - top));
        }
        placed += inColumn;
    }
    return cells;
}

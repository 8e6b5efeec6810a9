#include "gui/enginelist/HealthMark.h"

#include <QPainter>
#include <QPixmap>

QIcon HealthMark(HealthClass kind)
{
    const QColor colour = kind == HealthClass::Ok ? QColor(0x2e, 0x9d, 0x3c)
        : kind == HealthClass::Moved             ? QColor(0xe0, 0x9b, 0x00)
                                                 : QColor(0xd0, 0x30, 0x30);
    QIcon icon;
    for (const int size : {12, 16, 24}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour.darker(140));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

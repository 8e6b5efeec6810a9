#include "modules/browser/BrowserIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Line icons on a 24 × 24 grid, drawn at the device pixel ratio so they stay sharp.
QIcon draw(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(24, 24) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x3b, 0x4a, 0x5c), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        paint(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void arrow(QPainter &p, bool left)
{
    const qreal tip = left ? 5 : 19;
    const qreal tail = left ? 19 : 5;
    const qreal head = left ? 11 : 13;
    p.drawLine(QPointF(tail, 12), QPointF(tip, 12));
    p.drawPolyline(QPolygonF({QPointF(head, 6), QPointF(tip, 12), QPointF(head, 18)}));
}

} // namespace

QIcon BrowserIcon(BrowserIconKind kind)
{
    switch (kind) {
    case BrowserIconKind::Back:
        return draw([](QPainter &p) { arrow(p, true); });
    case BrowserIconKind::Forward:
        return draw([](QPainter &p) { arrow(p, false); });
    case BrowserIconKind::Stop:
        return draw([](QPainter &p) {
            p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 7), QPointF(17, 17));
            p.drawLine(QPointF(17, 7), QPointF(7, 17));
        });
    case BrowserIconKind::Refresh:
        return draw([](QPainter &p) {
            p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
            p.drawPolyline(QPolygonF({QPointF(15, 3.5), QPointF(16.5, 7), QPointF(13, 8.5)}));
        });
    case BrowserIconKind::Home:
        return draw([](QPainter &p) {
            p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(12, 4.5), QPointF(20, 12)}));
            p.drawPolyline(QPolygonF({QPointF(6.5, 10), QPointF(6.5, 19), QPointF(17.5, 19), QPointF(17.5, 10)}));
            p.drawRect(QRectF(10.5, 13.5, 3, 5.5));
        });
    case BrowserIconKind::Search:
        return draw([](QPainter &p) {
            p.drawEllipse(QRectF(4.5, 4.5, 10, 10));
            p.drawLine(QPointF(13, 13), QPointF(19.5, 19.5));
        });
    case BrowserIconKind::Browser:
        return draw([](QPainter &p) {
            p.drawEllipse(QRectF(4, 4, 16, 16));
            p.drawEllipse(QRectF(8.5, 4, 7, 16));
            p.drawLine(QPointF(4, 12), QPointF(20, 12));
        });
    }
    return {};
}

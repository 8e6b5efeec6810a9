#include "gui/common/FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace {

void drawFocusFrame(const QStyleOption *option, QPainter *painter, int inset)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(inset + 1, inset + 1, -inset - 1, -inset - 1));
    painter->restore();
}

} // namespace

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        drawFocusFrame(option, painter, 0);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Inside the bevel, where a default button's own frame does not reach.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawFocusFrame(option, painter, 3);
}

void InstallFocusStyle()
{
    QApplication::setStyle(new FocusStyle);
}

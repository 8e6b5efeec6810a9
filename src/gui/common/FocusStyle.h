#pragma once

#include <QProxyStyle>

// The platform's style with a focus mark a person can see: a solid frame in
// the highlight colour, also on default buttons, whose own frame otherwise
// looks the same with the focus as without.
class FocusStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// Once, after the application object exists.
void InstallFocusStyle();

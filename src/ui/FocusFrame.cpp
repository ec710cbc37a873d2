/*
 * Wraps the application's current style so that a push button with the focus gets an extra frame;
 * the caller owns the returned style.
 */
#include "ui/FocusFrame.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace ui {

namespace {

class FocusFrameStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // The button is drawn first, so the frame lies over it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // The frame is inset 2 pixels on each side and drawn with a 2-pixel highlight pen, so it
        // sits inside the button's rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(2, 2, -2, -2), 2, 2);
        painter->restore();
    }
};

} // namespace

QStyle *focusFrameStyle()
{
    return new FocusFrameStyle(QApplication::style()->name());
}

} // namespace ui

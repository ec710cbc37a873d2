/*
 * Sets a widget's colours and font by changing a copy of its palette or font and setting that copy
 * back. It also builds the outer frame of a borderless window and the title band across its top;
 * headerBand uses all three setters.
 */
#include "ui/Look.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Both text roles are set, so labels (WindowText) and buttons (ButtonText) take the colour
    // alike.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without auto-fill a plain widget does not paint its Window colour, so the background would
    // not show.
    widget->setAutoFillBackground(true);
}

void setFontLook(QWidget *widget, double pointSizeFactor, bool bold, bool underline)
{
    QFont font = widget->font();
    // Scales the inherited size: a factor of 1.4 on a 10-point font gives 14 points.
    font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
    font.setBold(bold);
    font.setUnderline(underline);
    widget->setFont(font);
}

QVBoxLayout *framedLayout(QWidget *window)
{
    auto *frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(window);
    // No margins, so the box frame meets the window's own edge; callers fill the inner layout on
    // the frame.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return new QVBoxLayout(frame);
}

QLabel *headerBand(const QString &title, int height)
{
    auto *band = new QLabel(title);
    band->setObjectName(QStringLiteral("lblJudul"));
    band->setFixedHeight(height);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    band->setContentsMargins(12, 0, 12, 0);
    setBackground(band, HeaderBlue);
    setTextColour(band, Qt::white);
    setFontLook(band, 1.4);
    return band;
}

} // namespace ui

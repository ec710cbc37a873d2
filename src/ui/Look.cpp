#include "ui/Look.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

void setTextColour(QWidget *widget, const QColor &colour)
{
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
    widget->setAutoFillBackground(true);
}

void setFontLook(QWidget *widget, double pointSizeFactor, bool bold, bool underline)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
    font.setBold(bold);
    font.setUnderline(underline);
    widget->setFont(font);
}

QVBoxLayout *framedContent(QWidget *dialog)
{
    auto *frame = new QFrame(dialog);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return new QVBoxLayout(frame);
}

} // namespace ui

/*
 * Paints an optional caption in a bold font 1.4 times the frame's own, inset within captionArea.
 * captionRect measures the same text with the same font, area and alignment that paintEvent draws
 * with, so the two agree.
 */
#include "ui/Panel.h"

#include <QPainter>

Panel::Panel(const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    // Schedules a repaint so the new caption shows.
    update();
}

QFont Panel::captionFont() const
{
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    return bold;
}

QRect Panel::captionRect() const
{
    if (m_caption.isEmpty())
        return {};
    return QFontMetrics(captionFont())
        .boundingRect(captionArea(), Qt::AlignTop | Qt::AlignLeft, m_caption);
}

void Panel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(captionFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionArea(), Qt::AlignTop | Qt::AlignLeft, m_caption);
}

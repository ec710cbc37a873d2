#pragma once

#include <QColor>

class QVBoxLayout;
class QWidget;

// Colours and fonts set through palettes and fonts rather than style sheets, which cost a style
// object per widget and slow the start.
namespace ui {

void setTextColour(QWidget *widget, const QColor &colour);
void setBackground(QWidget *widget, const QColor &colour);
void setFontLook(QWidget *widget, double pointSizeFactor, bool bold = true, bool underline = false);

// Borderless dialogs draw a frame of their own so the user sees where they end; returns the layout
// inside it.
QVBoxLayout *framedContent(QWidget *dialog);

} // namespace ui

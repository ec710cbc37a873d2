#pragma once

#include <QColor>

class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// Colours and fonts set through palettes and fonts rather than style sheets, which cost a style
// object per widget and slow the start.
namespace ui {

// The program's heading colour.
inline const QColor HeaderBlue(0x1f, 0x4e, 0x79);

void setTextColour(QWidget *widget, const QColor &colour);
void setBackground(QWidget *widget, const QColor &colour);
void setFontLook(QWidget *widget, double pointSizeFactor, bool bold = true, bool underline = false);

// A borderless window draws a frame of its own to show where it ends; answers the layout inside.
QVBoxLayout *framedLayout(QWidget *window);

// The title band across the top of a borderless window, where the window is dragged; it takes no
// focus, so a press on it counts as a press on the band.
QLabel *headerBand(const QString &title, int height);

} // namespace ui

#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Moves the focus to the next control of `window` in tab order that can take it.
void focusNext(QWidget *window);

// The window sees keys before its controls: Enter never presses a default button or closes a
// dialog, it moves the focus forward. With two moves the second one is queued, as the main window
// does, so the focus advances two tab stops.
void installEnterAsTab(QWidget *window, int moves = 1);

// Borderless windows are dragged by their header band: a press within the top `band` pixels on a
// part that takes no focus (labels, panels) moves the window with the mouse.
void installHeaderDrag(QWidget *window, int band = 73);

} // namespace ui

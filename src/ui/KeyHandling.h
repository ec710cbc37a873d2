#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Moves the focus to the next control of `window` in tab order that can take it; answers that
// control, or null when there is none.
QWidget *focusNext(QWidget *window);

// The window sees keys before its controls: Enter never presses a default button or closes a
// dialog, it moves the focus forward. With two moves the second one is queued, as the main window
// does, so the focus advances two tab stops; it is dropped when something (a field's check) has
// put the focus elsewhere in between.
void installEnterAsTab(QWidget *window, int moves = 1);

// Borderless windows are dragged by their header band: a press within the top `band` pixels on a
// part that takes no focus (labels, panels) moves the window with the mouse.
void installHeaderDrag(QWidget *window, int band = 73);

} // namespace ui

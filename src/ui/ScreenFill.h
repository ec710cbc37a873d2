#pragma once

class QWidget;

namespace ui {

// A frameless window gets no help from a window manager, and on X11 without one none at all: this
// keeps `window` covering the available geometry of its screen (the desktop less its task bars)
// from its creation on, and again whenever that geometry or the window's screen changes.
void fillScreen(QWidget *window);

} // namespace ui

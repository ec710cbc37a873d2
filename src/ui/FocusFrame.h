#pragma once

class QStyle;

namespace ui {

// The application's style with a frame round the button that has the focus, flat ones included,
// however the focus got there: the keyboard user sees where Space or Enter will act. (Some styles
// mark it faintly, and only after Tab.)
QStyle *focusFrameStyle();

} // namespace ui

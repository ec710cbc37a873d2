#pragma once

class QLineEdit;

namespace ui {

// Makes `edit` a password field that shows each character as "*", whatever the style's own mask
// (a dot in most styles).
void makePasswordField(QLineEdit *edit);

} // namespace ui

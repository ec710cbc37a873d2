#pragma once

namespace ui {

// Shows every request that waits past a moment in an application-modal window named `waitDialog`
// over the window that asked: what is awaited, the seconds waited, the bytes received and
// "Batal" (or Escape), which ends the request. Installed once at start-up.
void installWaitWindow();

} // namespace ui

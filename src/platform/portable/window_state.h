// The window as the seam's window calls keep it (portable/messages.cpp), for
// the backends' drivers: the focus as last told to the game, and a window
// that goes without messages.
#pragma once

namespace platform::portable {

// Whether the program has the focus, as last told to the game.
bool Focused();
// Notes the focus the program has now; true when that changed.
bool NoteFocus(bool focused);
// The window is gone with no message sent (the platform shut down, a test's reset).
void ForgetWindow();

}  // namespace platform::portable

// The window as the seam's window calls keep it (portable/messages.cpp,
// portable/window_options.cpp), for the backends' drivers: the focus as last
// told to the game, a window that goes without messages, and the options the
// window opens with.
#pragma once

#include "seam/extras.h"

namespace platform::portable {

// Whether the program has the focus, as last told to the game.
bool Focused();
// Notes the focus the program has now; true when that changed.
bool NoteFocus(bool focused);
// The window is gone with no message sent (the platform shut down, a test's reset).
void ForgetWindow();

// The options the game set (SetWindowOptions), full screen as last asked for
// or noted: what the window opens with.
const WindowOptions& WindowOptionsWanted();
// The mode the window is in now, noted when it changes; kept past its end.
void NoteFullScreen(bool fullScreen);
// The player resized the window to this size (PlayerWindowSize).
void NotePlayerSize(int width, int height);
// The options back to their defaults, no size from the player (a test's reset).
void ForgetWindowOptions();

}  // namespace platform::portable

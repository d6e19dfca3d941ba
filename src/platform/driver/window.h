// The window driver: what a backend does to open its one window, to hear of
// its events and to switch its mode. The seam's window bookkeeping
// (seam/window.h CreateMainWindow, DestroyMainWindow, MainWindowExists,
// DispatchMessage) is written once over it in portable/messages.cpp: the
// window procedure, whether the window is there, the focus as last told to
// the game, and the order of the activation and destruction messages. The
// window's extras (seam/extras.h SetWindowOptions, SetFullScreen,
// IsFullScreen, PlayerWindowSize) are written once over it in
// portable/window_options.cpp. How a backend polls and waits for events is
// its events driver (driver/events.h). Every backend implements each entry
// below, in namespace platform::driver, on the game's thread.
#pragma once

#include "seam/window.h"

namespace platform::driver {

// Opens the one window, shown with the pointer hidden and raised; false if it cannot (LastError).
bool OpenWindow(const char* title);
// Whether showing the window gives the program the focus, the first activation the game gets.
bool ShowActivates();
// Told once the window is shown and its first activation sent (the page checks its focus).
void WindowShown();
// Told as the window starts to close, before the deactivation (a recording backend logs it).
void WindowClosing();
// Closes the window and its display device, after the deactivation, before kMsgDestroy.
void CloseWindow();
// Told of each message as it is dispatched, before the window procedure gets it.
void Dispatching(const Message& message);
// Whether messages still reach the window procedure once the window is gone.
bool DeliversAfterClose();
// Whether the mode is the window's own at all times, the options' ignored (a page's full screen).
bool KeepsOwnMode();
// Whether the window fills the screen now; asked while it is open, or any time if KeepsOwnMode.
bool WindowFullScreen();
// Switches full screen and window as Alt+Enter does, at those times; notes it unless KeepsOwnMode.
void SwitchFullScreen();

}  // namespace platform::driver

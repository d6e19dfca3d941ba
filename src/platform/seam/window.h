// The platform seam, window and messages: one window, its message loop and
// the start-up message box. Messages are numbered as the game's window
// procedure expects them. The window's bookkeeping and the message calls but
// PostMessage are written once (portable/messages.cpp, over the window and
// events drivers, driver/window.h and driver/events.h); each backend (sdl/,
// headless/, web/) implements the rest in its window.cpp. The message queue
// is portable/message_queue.h.
//
// Lifecycle: NoDisplay and ShowMessageBox may be called before the window;
// CreateMainWindow once (the display, seam/display.h, is made on it after);
// the message calls from then on, on the game's thread (PostMessage from any
// thread); DestroyMainWindow takes the display's device with the window
// (seam/display.h says what stays); Shutdown last, after every device the game
// made is released, and nothing after it.
#pragma once
#include <cstdint>

namespace platform {

enum : uint32_t {
    kMsgDestroy = 0x0002,  // the window is being destroyed
    kMsgClose = 0x0010,    // the window manager asks the window to close
    kMsgQuit = 0x0012,     // ends the message loop; wParam is the exit code
    kMsgActivateApp =
        0x001C,               // wParam 1 when the program gains the input focus, 0 when it loses it
    kMsgSetCursor = 0x0020,   // the pointer is over the window
    kMsgSongNotify = 0x03B9,  // the sequencer's notice; wParam 1 = a song played to its end
};

enum : uintptr_t { kNotifySuccessful = 1 };

struct Message {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Null when a window can be shown; else why not, in one line ("no display to
// open a window on (...)"): a game nobody can see ends at once rather than run
// unseen. Before CreateMainWindow.
const char* NoDisplay();
// Creates the one full-screen window with the pointer hidden over it, shows it
// and gives it the focus. Showing it sends the first activation through `proc`.
bool CreateMainWindow(const char* title, WindowProc proc);
// Destroys the window; sends kMsgDestroy (and a deactivation first when the
// window had the focus) through the window procedure before returning.
void DestroyMainWindow();
bool MainWindowExists();

bool PeekMessage();             // is a message waiting? (does not remove it)
bool GetMessage(Message* out);  // takes the next message; false for the quit message
void DispatchMessage(const Message& message);
void WaitMessage();  // blocks until a message arrives
void PostQuitMessage(int exitCode);
// Thread-safe: the sound thread posts the song notice with it.
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// What the system does with a message the game does not handle (kMsgClose
// destroys the window).
intptr_t DefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void HideCursor();

// The start-up failure report: a box with one OK button.
void ShowMessageBox(const char* text, const char* caption);
// What the system said about the last failed call, or empty.
const char* LastError();
// Ends the platform after the game has released every device it made; no
// other call may follow. Safe to call more than once.
void Shutdown();

// From CreateMainWindow on, SIGTERM, SIGINT and SIGHUP arrive as kMsgClose.

}  // namespace platform

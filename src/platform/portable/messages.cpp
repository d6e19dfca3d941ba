// The seam's window and message calls that are the same for every backend,
// over the one message queue (message_queue.h) and the backend's window and
// events drivers (driver/window.h, driver/events.h): the window procedure and
// the focus as last told to it, the order of the messages a window's showing
// and closing send, peeking, waiting for and taking the next message, the
// quit, and what the system does with a message the game leaves alone.
#include "driver/events.h"
#include "driver/window.h"
#include "portable/message_queue.h"
#include "portable/window_state.h"
#include "seam/window.h"

namespace platform {

namespace {
struct Window {
    WindowProc proc = nullptr;
    bool exists = false;
    bool focused = false;
};
Window& W() {
    static Window window;
    return window;
}
}  // namespace

namespace portable {
MessageQueue& Messages() {
    static MessageQueue* queue = new MessageQueue;
    return *queue;
}
bool Focused() {
    return W().focused;
}
bool NoteFocus(bool focused) {
    if (W().focused == focused) return false;
    W().focused = focused;
    return true;
}
void ForgetWindow() {
    W() = Window();
}
}  // namespace portable

bool CreateMainWindow(const char* title, WindowProc proc) {
    if (!driver::OpenWindow(title)) return false;
    W().proc = proc;
    W().exists = true;
    // Showing the window activates the program; the game sees it at once, as
    // the window procedure would during the show.
    if (driver::ShowActivates()) {
        W().focused = true;
        proc(kMsgActivateApp, 1, 0);
    }
    driver::WindowShown();
    return true;
}

void DestroyMainWindow() {
    if (!W().exists) return;
    driver::WindowClosing();
    if (W().focused) {
        W().focused = false;
        W().proc(kMsgActivateApp, 0, 0);
    }
    driver::CloseWindow();
    W().exists = false;
    W().proc(kMsgDestroy, 0, 0);
}

bool MainWindowExists() {
    return W().exists;
}

void DispatchMessage(const Message& m) {
    driver::Dispatching(m);
    if (W().proc && (W().exists || m.message == kMsgDestroy || driver::DeliversAfterClose()))
        W().proc(m.message, m.wParam, m.lParam);
}

bool PeekMessage() {
    driver::MessageStep(driver::MessageCall::Peek, 0);
    if (portable::Messages().Empty()) driver::TakeArrived();
    return !portable::Messages().Empty();
}

// A wait nothing can end (a script that ran out) ends the game with code 0.
void WaitMessage() {
    driver::MessageStep(driver::MessageCall::Wait, 0);
    while (portable::Messages().Empty())
        if (!driver::AwaitArrival()) PostQuitMessage(0);
}

void PostQuitMessage(int exitCode) {
    driver::MessageStep(driver::MessageCall::PostQuit, exitCode);
    portable::Messages().PostQuit(exitCode);
}

bool GetMessage(Message* out) {
    return portable::Messages().Get(out);
}

// kMsgClose destroys the window.
intptr_t DefaultWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == kMsgClose) DestroyMainWindow();
    return 0;
}

}  // namespace platform

// Headless window and messages: the window driver logging each call, a
// scripted queue, and a record of message boxes.
#include "driver/window.h"

#include "driver/events.h"
#include "headless/state.h"
#include "portable/stop_signals.h"
#include "portable/window_state.h"

namespace headless {

void QueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::portable::Messages().Post({message, wParam, lParam});
}
size_t PendingMessages() {
    return platform::portable::Messages().Size();
}
void SetActivateOnShow(bool activate) {
    S().activateOnShow = activate;
}
void SetIdleHook(std::function<void()> hook) {
    S().idleHook = std::move(hook);
}
void SetWaitHook(std::function<void()> hook) {
    S().waitHook = std::move(hook);
}
const std::vector<MessageBoxShown>& MessageBoxes() {
    return S().boxes;
}

}  // namespace headless

namespace platform {

namespace driver {

bool OpenWindow(const char* title) {
    Log(std::string("CreateMainWindow ") + title);
    if (Fails(headless::OpCreateWindow)) return false;
    stop_signals::Install();
    return true;
}
bool ShowActivates() {
    return S().activateOnShow;
}
void WindowShown() {}
void WindowClosing() {
    Log("DestroyMainWindow");
}
void CloseWindow() {}
void Dispatching(const Message& m) {
    if (m.message == kMsgActivateApp) portable::NoteFocus(m.wParam != 0);
}
bool DeliversAfterClose() {
    return false;
}
// The headless window has no mode of its own: it is in the one last asked for.
bool KeepsOwnMode() {
    return false;
}
bool WindowFullScreen() {
    return portable::WindowOptionsWanted().fullScreen;
}
void SwitchFullScreen() {
    portable::NoteFullScreen(!WindowFullScreen());
}

// A stop signal is a close request, as the window manager's would be.
static void TakeStopSignal() {
    if (stop_signals::Take()) {
        Log("StopSignal");
        portable::Messages().Post({kMsgClose, 0, 0});
    }
}

void MessageStep(MessageCall call, int exitCode) {
    switch (call) {
        case MessageCall::Peek:
            TakeStopSignal();
            break;
        case MessageCall::Wait:
            Log("WaitMessage");
            TakeStopSignal();
            break;
        case MessageCall::PostQuit:
            Log("PostQuitMessage " + std::to_string(exitCode));
            break;
    }
}
void TakeArrived() {
    if (S().idleHook) S().idleHook();
}
bool AwaitArrival() {
    if (S().waitHook) S().waitHook();
    return !portable::Messages().Empty();
}

}  // namespace driver

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::portable::Messages().Post({message, wParam, lParam});
}

void HideCursor() {}

const char* NoDisplay() {
    return nullptr;
}

const char* LastError() {
    return "";
}

void Shutdown() {
    Log("Shutdown");
}

void ShowMessageBox(const char* text, const char* caption) {
    Log(std::string("MessageBox ") + text + " | " + caption);
    S().boxes.push_back({text, caption});
}

}  // namespace platform

// Headless window and messages: a scripted queue, and a record of message boxes.
#include "headless/state.h"
#include "portable/stop_signals.h"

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

bool CreateMainWindow(const char* title, WindowProc proc) {
    Log(std::string("CreateMainWindow ") + title);
    if (Fails(headless::OpCreateWindow)) return false;
    stop_signals::Install();
    S().proc = proc;
    S().windowExists = true;
    if (S().activateOnShow) {
        S().active = true;
        proc(kMsgActivateApp, 1, 0);
    }
    return true;
}

void DestroyMainWindow() {
    if (!S().windowExists) return;
    Log("DestroyMainWindow");
    if (S().active) {
        S().active = false;
        S().proc(kMsgActivateApp, 0, 0);
    }
    S().windowExists = false;
    S().proc(kMsgDestroy, 0, 0);
}

bool MainWindowExists() {
    return S().windowExists;
}

// A stop signal is a close request, as the window manager's would be.
static void TakeStopSignal() {
    if (stop_signals::Take()) {
        Log("StopSignal");
        platform::portable::Messages().Post({kMsgClose, 0, 0});
    }
}

bool PeekMessage() {
    TakeStopSignal();
    if (platform::portable::Messages().Empty() && S().idleHook) S().idleHook();
    return !platform::portable::Messages().Empty();
}

void DispatchMessage(const Message& m) {
    if (m.message == kMsgActivateApp) S().active = m.wParam != 0;
    if (S().proc && (S().windowExists || m.message == kMsgDestroy)) {
        S().proc(m.message, m.wParam, m.lParam);
    }
}

void WaitMessage() {
    Log("WaitMessage");
    TakeStopSignal();
    if (platform::portable::Messages().Empty() && S().waitHook) S().waitHook();
    if (platform::portable::Messages().Empty()) PostQuitMessage(0);
}

void PostQuitMessage(int exitCode) {
    Log("PostQuitMessage " + std::to_string(exitCode));
    platform::portable::Messages().PostQuit(exitCode);
}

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

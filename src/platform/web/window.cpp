// The window and its messages in a browser page. The page's canvas stands for
// the one full-screen window; the page losing the input focus or being hidden
// is the program losing the foreground. Blocking calls give the page its turn
// (the build runs the game's own loop under ASYNCIFY), so a blocked WaitMessage
// costs no processor time.
#include "seam/window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>

#include "driver/events.h"
#include "driver/window.h"
#include "portable/message_queue.h"
#include "portable/window_state.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_page.js
int kvPageFocused();
void kvWaitForWake();  // sleeps until kvWake (asynchronous)
void kvWake();
void kvYield();  // gives the page one turn of its event loop (asynchronous)
void kvShowMessage(const char* text, const char* caption);
void kvHideCursor();
int kvPageParameter(const char* name, char* out, int size);
void kvReportLine(const char* line);
void kvReportEnd(int exitCode);
int kvIsFullScreen();
void kvToggleFullScreen();
}

namespace platform {

namespace {

bool scripted = false;
std::function<void()> idleHook;
std::function<void()> waitHook;

// A page that is busy for longer than this without waiting (a machine too
// slow for the step) still gets a turn, so it never stops responding.
constexpr uint32_t kLongestBusyMs = 50;
uint32_t lastTurn = 0;

// The page had its turn from `before` until now: counted for its figures.
void TurnTaken(uint32_t before) {
    lastTurn = page::RealTime();
    page::Counters().yields += 1;
    page::Counters().yieldMs += lastTurn - before;
}

void FocusMayHaveChanged() {
    if (scripted || !MainWindowExists()) return;
    const bool now = kvPageFocused() != 0;
    if (!now) page::ReleasePageKeys();
    if (portable::NoteFocus(now)) page::Post(kMsgActivateApp, now ? 1 : 0, 0);
}

EM_BOOL OnFocusEvent(int, const EmscriptenFocusEvent*, void*) {
    FocusMayHaveChanged();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    FocusMayHaveChanged();
    return EM_FALSE;
}

}  // namespace

}  // namespace platform

// The page tells of a change that may hold the game as a focus loss does (a
// phone turned upright).
extern "C" EMSCRIPTEN_KEEPALIVE void kv_page_changed() {
    platform::FocusMayHaveChanged();
}

namespace platform {

namespace page {

void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    portable::Messages().Post({message, wParam, lParam});
    if (!scripted) kvWake();
}

bool PageFocused() {
    return portable::Focused();
}

}  // namespace page

namespace driver {

bool OpenWindow(const char*) {
    if (!scripted) {
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                      OnFocusEvent);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                     OnFocusEvent);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
        kvHideCursor();
        page::StartInput();
    }
    return true;
}
// Showing the window activates the program, as on the desktop.
bool ShowActivates() {
    return true;
}
// A page that opened without the focus (a background tab) loses it at once.
void WindowShown() {
    FocusMayHaveChanged();
    lastTurn = page::RealTime();
}
void WindowClosing() {}
void CloseWindow() {}
void Dispatching(const Message& m) {
    page::NoteActivity();
    // Scripted activations come from the caller's queue, not from the page.
    if (scripted && m.message == kMsgActivateApp) portable::NoteFocus(m.wParam != 0);
}
bool DeliversAfterClose() {
    return false;
}
// The page starts in its window whatever the settings say: a page may enter
// full screen only at the player's own key or click. The F1 panel's choice
// and the full screen keys change it from then on. The window's size and
// vsync mean nothing in a page.
bool KeepsOwnMode() {
    return true;
}
bool WindowFullScreen() {
    return kvIsFullScreen() != 0;
}
void SwitchFullScreen() {
    kvToggleFullScreen();
}

void MessageStep(MessageCall, int) {}
void TakeArrived() {
    if (scripted) {
        if (idleHook) idleHook();
    } else if (page::RealTime() - lastTurn >= kLongestBusyMs) {
        const uint32_t before = page::RealTime();
        kvYield();
        TurnTaken(before);
    }
}
// A scripted run's wait is its hook; the page's sleeps until a wake.
bool AwaitArrival() {
    if (scripted) {
        if (waitHook) waitHook();
        return !portable::Messages().Empty();
    }
    const uint32_t before = page::RealTime();
    kvWaitForWake();
    TurnTaken(before);
    return true;
}

}  // namespace driver

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    page::Post(message, wParam, lParam);
}

void HideCursor() {
    if (!scripted) kvHideCursor();
}

void ShowMessageBox(const char* text, const char* caption) {
    kvShowMessage(text, caption);
}

const char* NoDisplay() {
    return nullptr;
}

const char* LastError() {
    return "";
}

// The page outlives the game; there is nothing to shut down.
void Shutdown() {}

}  // namespace platform

namespace web {

bool PageParameter(const char* name, std::string* value) {
    const int size = kvPageParameter(name, nullptr, 0);
    if (size < 0) return false;
    std::string text(size_t(size) + 1, '\0');
    kvPageParameter(name, text.data(), size + 1);
    text.resize(size_t(size));
    *value = std::move(text);
    return true;
}

void ReportLine(const std::string& line) {
    kvReportLine(line.c_str());
}
void ReportEnd(int exitCode) {
    kvReportEnd(exitCode);
}

void SetScripted() {
    platform::scripted = true;
}
bool Scripted() {
    return platform::scripted;
}

void QueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::portable::Messages().Post({message, wParam, lParam});
}

void SetIdleHook(std::function<void()> hook) {
    platform::idleHook = std::move(hook);
}
void SetWaitHook(std::function<void()> hook) {
    platform::waitHook = std::move(hook);
}

}  // namespace web

// Window, messages, clock and keys over SDL2.
#include <SDL.h>

#include <deque>

#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
WindowProc windowProc = nullptr;
bool focused = false;
uint32_t postedType = 0;
std::deque<Message> queue;  // game-thread only; other threads post through SDL's queue

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    postedType = SDL_RegisterEvents(1);
    return true;
}

void SetFocus(bool hasFocus) {
    if (hasFocus == focused) return;
    focused = hasFocus;
    queue.push_back({kMsgActivateApp, uintptr_t(hasFocus ? 1 : 0), 0});
}

// Turns SDL's events into the game's window messages.
void Translate(const SDL_Event& e) {
    if (e.type == postedType && postedType != 0) {
        queue.push_back({uint32_t(e.user.code), uintptr_t(e.user.data1), intptr_t(e.user.data2)});
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            queue.push_back({kMsgClose, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE) queue.push_back({kMsgClose, 0, 0});
            break;
        default:
            break;
    }
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

}  // namespace

namespace sdl {
SDL_Window* MainWindow() { return window; }
uint32_t PostedEventType() { return postedType; }
}  // namespace sdl

bool CreateMainWindow(const char* title, WindowProc proc) {
    if (!InitVideo()) return false;
    windowProc = proc;
    SDL_DisplayMode mode;
    int w = 640, h = 480;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) { w = mode.w; h = mode.h; }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN);
    if (!window) return false;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(window);
    // Showing the window activates the program; the game sees it at once, as
    // the window procedure would during the show.
    focused = true;
    proc(kMsgActivateApp, 1, 0);
    return true;
}

void DestroyMainWindow() {
    if (!window) return;
    if (focused) {
        focused = false;
        windowProc(kMsgActivateApp, 0, 0);
    }
    SDL_DestroyWindow(window);
    window = nullptr;
    windowProc(kMsgDestroy, 0, 0);
}

bool MainWindowExists() { return window != nullptr; }

bool PeekMessage() {
    if (queue.empty()) Pump();
    return !queue.empty();
}

bool GetMessage(Message* out) {
    while (queue.empty()) WaitMessage();
    *out = queue.front();
    queue.pop_front();
    return out->message != kMsgQuit;
}

void DispatchMessage(const Message& m) {
    if (windowProc) windowProc(m.message, m.wParam, m.lParam);
}

void WaitMessage() {
    while (queue.empty()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) Translate(e);
    }
}

void PostQuitMessage(int exitCode) { queue.push_back({kMsgQuit, uintptr_t(exitCode), 0}); }

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SDL_Event e{};
    e.type = postedType;
    e.user.code = int32_t(message);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(lParam);
    SDL_PushEvent(&e);
}

intptr_t DefaultWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == kMsgClose) DestroyMainWindow();
    return 0;
}

void HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

void ShowMessageBox(const char* text, const char* caption) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

uint32_t Milliseconds() { return SDL_GetTicks(); }

int16_t AsyncKeyState(int vk) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
        return keys[a] || (b != SDL_SCANCODE_UNKNOWN && keys[b]);
    };
    bool down = false;
    switch (vk) {
        case 13: down = held(SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER); break;
        case 16: down = held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT); break;
        case 17: down = held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL); break;
        case 27: down = held(SDL_SCANCODE_ESCAPE); break;
        case 37: down = held(SDL_SCANCODE_LEFT); break;
        case 38: down = held(SDL_SCANCODE_UP); break;
        case 39: down = held(SDL_SCANCODE_RIGHT); break;
        case 40: down = held(SDL_SCANCODE_DOWN); break;
        default: break;
    }
    return down ? int16_t(0x8000) : 0;
}

}  // namespace platform

// Window and messages over SDL2: the window, and its events turned into the
// game's messages; the keys' events go to portable/keyboard.h (the hot keys,
// the keys held back). The key map is in key_map.cpp, the controllers in
// controllers.cpp, the window's mode and size in window_mode.cpp.
#include "seam/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "driver/events.h"
#include "driver/window.h"
#include "portable/display.h"
#include "portable/keyboard.h"
#include "portable/message_queue.h"
#include "portable/png_file.h"
#include "portable/screenshot.h"
#include "portable/stop_signals.h"
#include "portable/window_mode.h"
#include "portable/window_state.h"
#include "sdl/state.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "settings/key_names.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
// Set once SDL has been shut down: from then on nothing may call into it.
bool shutDown = false;

// The window icon, drawn with the rest of the data; the window keeps the
// system's icon when the file is missing or cannot be read.
constexpr const char* kIconFile = "icon.png";

void SetIcon() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!portable::ReadPngRgba(kIconFile, 512, &w, &h, &rgba, &why)) {
        char folder[4096];
        std::fprintf(stderr, "krolan-vistre: %s in %s: %s; the window keeps the system's icon\n",
                     kIconFile, getcwd(folder, sizeof folder) ? folder : ".", why.c_str());
        return;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void KeyDown(const SDL_KeyboardEvent& e) {
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    int post = 0;
    switch (portable::KeyWentDown(sdl::HotKeyOfSdlKey(e.keysym.sym),
                                  sdl::CodeOfSdlKey(e.keysym.sym), alt, e.repeat != 0, &post)) {
        case portable::HotKeyAction::ToggleFullScreen:
            sdl::ToggleFullScreen();
            return;
        case portable::HotKeyAction::Screenshot:
            sdl::RequestScreenshot();
            break;
        case portable::HotKeyAction::None:
            break;
    }
    // lParam 1 marks the key repeating while held.
    if (post) portable::Messages().Post({kMsgKeyDown, uintptr_t(post), intptr_t(e.repeat != 0)});
}

void SetFocus(bool hasFocus) {
    if (portable::NoteFocus(hasFocus))
        portable::Messages().Post({kMsgActivateApp, uintptr_t(hasFocus ? 1 : 0), 0});
}

// Turns SDL's events into the game's window messages.
void Translate(const SDL_Event& e) {
    if (e.type == sdl::PostedEventType() && sdl::PostedEventType() != 0) {
        portable::Messages().Post(
            {uint32_t(e.user.code), uintptr_t(e.user.data1), intptr_t(e.user.data2)});
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            portable::Messages().Post({kMsgClose, 0, 0});
            break;
        case SDL_KEYDOWN:
            KeyDown(e.key);
            break;
        case SDL_KEYUP:
            portable::KeyWentUp(e.key.keysym.scancode, sdl::HotKeyOfSdlKey(e.key.keysym.sym));
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (const int button = sdl::ControllerEvent(e); button >= 0)
                portable::Messages().Post({kMsgPadButtonDown, uintptr_t(button), 0});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                SetFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                portable::Messages().Post({kMsgClose, 0, 0});
            else if (e.window.event == SDL_WINDOWEVENT_RESIZED)
                sdl::Resized(e.window.data1, e.window.data2);
            break;
        default:
            break;
    }
}

// A stop signal is a close request, as the window manager's would be.
void TakeStopSignal() {
    if (stop_signals::Take()) portable::Messages().Post({kMsgClose, 0, 0});
}

}  // namespace

namespace sdl {
SDL_Window* MainWindow() {
    return window;
}
bool IsShutDown() {
    return shutDown;
}
}  // namespace sdl

#if defined(__SANITIZE_ADDRESS__)
// SDL_Quit unloads the GL and EGL drivers, which keep a few allocations to
// the end; LeakSanitizer then sees them from code that is no longer mapped and
// cannot name it, so no suppression could match. Under the sanitizers every
// loaded library stays mapped, so such leaks keep their library's name.
static int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
static void KeepLibrariesMapped() {
    dl_iterate_phdr(PinLibrary, nullptr);
}
#else
static void KeepLibrariesMapped() {}
#endif

namespace driver {

bool OpenWindow(const char* title) {
    if (!sdl::InitVideo()) return false;
    int w = 640, h = 480;
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    sdl::StartSize(&w, &h, &flags);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return false;
    sdl::Placed(window, w, h);
    SDL_SetWindowMinimumSize(window, 320, 240);
    SetIcon();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(window);
    return true;
}
bool ShowActivates() {
    return true;
}
void WindowShown() {}
void WindowClosing() {
    KeepLibrariesMapped();
}
void CloseWindow() {
    // The renderer and its textures belong to the window: they go first.
    portable::DisplayDeviceGone();
    SDL_DestroyWindow(window);
    window = nullptr;
}
void Dispatching(const Message&) {}
// A message taken before the window closed still reaches the game.
bool DeliversAfterClose() {
    return true;
}

void MessageStep(MessageCall, int) {}
void TakeArrived() {
    TakeStopSignal();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}
// SDL's wait gives up after 100 ms so that a stop signal is seen soon.
bool AwaitArrival() {
    TakeStopSignal();
    if (!portable::Messages().Empty()) return true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) Translate(e);
    return true;
}

}  // namespace driver

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SDL_Event e{};
    e.type = sdl::PostedEventType();
    e.user.code = int32_t(message);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(lParam);
    SDL_PushEvent(&e);
}

void HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

const char* LastError() {
    return SDL_GetError();
}

void Shutdown() {
    if (shutDown) return;
    shutDown = true;
    KeepLibrariesMapped();
    sdl::CloseControllers();
    if (window) {
        portable::DisplayDeviceGone();
        SDL_DestroyWindow(window);
        window = nullptr;
        portable::ForgetWindow();
    }
    SDL_Quit();
}
}  // namespace platform

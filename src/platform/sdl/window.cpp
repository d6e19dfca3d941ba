// Window, messages, clock and keys over SDL2.
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/gamepad_map.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/window_mode.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
WindowProc windowProc = nullptr;
bool focused = false;
uint32_t postedType = 0;
std::deque<Message> queue;  // game-thread only; other threads post through SDL's queue
sdl::HotKeys hotKeys;
sdl::GamepadMap gamepads;
std::vector<SDL_GameController*> controllers;
// Where the window was the last time it was left for full screen; the first
// time it takes the default size, centred.
bool windowPlaced = false;
int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;

// The window icon, drawn with the rest of the data; the window keeps the
// system's icon when the file is missing or cannot be read.
constexpr const char* kIconFile = "icon.png";

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without controller support the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    postedType = SDL_RegisterEvents(1);
    return true;
}

void SetIcon() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!sdl::ReadPngRgba(kIconFile, 512, &w, &h, &rgba)) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void ToggleFullScreen() {
    if (!window) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        if (SDL_SetWindowFullscreen(window, 0) != 0) return;
        if (!windowPlaced) {
            const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
            SDL_Rect usable{0, 0, 640, 480};
            SDL_GetDisplayUsableBounds(display, &usable);
            const sdl::WindowSize size = sdl::DefaultWindowSize(usable.w, usable.h);
            windowWidth = size.width;
            windowHeight = size.height;
            windowX = windowY = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        SDL_SetWindowSize(window, windowWidth, windowHeight);
        SDL_SetWindowPosition(window, windowX, windowY);
    } else {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        windowPlaced = true;
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

sdl::HotKey HotKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
            return sdl::HotKey::Return;
        case SDLK_KP_ENTER:
            return sdl::HotKey::KeypadEnter;
        case SDLK_F12:
            return sdl::HotKey::F12;
        default:
            return sdl::HotKey::Other;
    }
}

void KeyDown(const SDL_KeyboardEvent& e) {
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    switch (hotKeys.KeyDown(HotKeyOf(e.keysym.sym), alt, e.repeat != 0)) {
        case sdl::HotKeyAction::ToggleFullScreen:
            ToggleFullScreen();
            break;
        case sdl::HotKeyAction::Screenshot:
            sdl::RequestScreenshot();
            break;
        case sdl::HotKeyAction::None:
            break;
    }
}

// SDL's controller buttons and axes in the mapping's own terms.
bool PadButtonOf(uint8_t button, sdl::PadButton* out) {
    static const sdl::PadButton kButtons[] = {
        sdl::PadButton::A,
        sdl::PadButton::B,
        sdl::PadButton::X,
        sdl::PadButton::Y,
        sdl::PadButton::Back,
        sdl::PadButton::Guide,
        sdl::PadButton::Start,
        sdl::PadButton::LeftStick,
        sdl::PadButton::RightStick,
        sdl::PadButton::LeftShoulder,
        sdl::PadButton::RightShoulder,
        sdl::PadButton::DpadUp,
        sdl::PadButton::DpadDown,
        sdl::PadButton::DpadLeft,
        sdl::PadButton::DpadRight,
    };
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    if (button >= sizeof kButtons / sizeof kButtons[0]) return false;
    *out = kButtons[button];
    return true;
}

bool PadAxisOf(uint8_t axis, sdl::PadAxis* out) {
    static const sdl::PadAxis kAxes[] = {
        sdl::PadAxis::LeftX,  sdl::PadAxis::LeftY,       sdl::PadAxis::RightX,
        sdl::PadAxis::RightY, sdl::PadAxis::LeftTrigger, sdl::PadAxis::RightTrigger,
    };
    static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);
    if (axis >= sizeof kAxes / sizeof kAxes[0]) return false;
    *out = kAxes[axis];
    return true;
}

// Controllers come and go while the game runs; those already plugged in at
// start arrive as added devices too.
void ControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (SDL_GameController* c : controllers) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            SDL_GameControllerClose(controller);  // already open: drop the extra reference
            return;
        }
    }
    controllers.push_back(controller);
    gamepads.Added(id);
}

void ControllerRemoved(SDL_JoystickID id) {
    gamepads.Removed(id);
    for (size_t i = 0; i < controllers.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == id) {
            SDL_GameControllerClose(controllers[i]);
            controllers.erase(controllers.begin() + long(i));
            return;
        }
    }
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
        case SDL_KEYDOWN:
            KeyDown(e.key);
            break;
        case SDL_KEYUP:
            hotKeys.KeyUp(HotKeyOf(e.key.keysym.sym));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            sdl::PadButton button;
            if (PadButtonOf(e.cbutton.button, &button))
                gamepads.Button(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            sdl::PadAxis axis;
            if (PadAxisOf(e.caxis.axis, &axis)) gamepads.Axis(e.caxis.which, axis, e.caxis.value);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                SetFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                queue.push_back({kMsgClose, 0, 0});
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
SDL_Window* MainWindow() {
    return window;
}
uint32_t PostedEventType() {
    return postedType;
}
}  // namespace sdl

bool CreateMainWindow(const char* title, WindowProc proc) {
    if (!InitVideo()) return false;
    windowProc = proc;
    SDL_DisplayMode mode;
    int w = 640, h = 480;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) return false;
    SDL_SetWindowMinimumSize(window, 320, 240);
    SetIcon();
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

bool MainWindowExists() {
    return window != nullptr;
}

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

void PostQuitMessage(int exitCode) {
    queue.push_back({kMsgQuit, uintptr_t(exitCode), 0});
}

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

void HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

void ShowMessageBox(const char* text, const char* caption) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

uint32_t Milliseconds() {
    return SDL_GetTicks();
}

int16_t AsyncKeyState(int vk) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
        return keys[a] || (b != SDL_SCANCODE_UNKNOWN && keys[b]);
    };
    bool down = false;
    switch (vk) {
        case 13:
            down = (keys[SDL_SCANCODE_RETURN] && !hotKeys.Hidden(sdl::HotKey::Return)) ||
                   (keys[SDL_SCANCODE_KP_ENTER] && !hotKeys.Hidden(sdl::HotKey::KeypadEnter));
            break;
        case 16:
            down = held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
            break;
        case 17:
            down = held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
            break;
        case 27:
            down = held(SDL_SCANCODE_ESCAPE);
            break;
        case 37:
            down = held(SDL_SCANCODE_LEFT);
            break;
        case 38:
            down = held(SDL_SCANCODE_UP);
            break;
        case 39:
            down = held(SDL_SCANCODE_RIGHT);
            break;
        case 40:
            down = held(SDL_SCANCODE_DOWN);
            break;
        default:
            break;
    }
    if (!down && vk > 0 && vk < 256) down = gamepads.Held(vk);
    return down ? int16_t(0x8000) : 0;
}

}  // namespace platform

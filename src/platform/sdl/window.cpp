// Window and messages over SDL2: the window, its events turned into the
// game's messages, the hot keys and the controllers.
#include "seam/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <deque>
#include <vector>

#include "portable/gamepad_map.h"
#include "portable/png_file.h"
#include "portable/screenshot.h"
#include "portable/stop_signals.h"
#include "portable/window_mode.h"
#include "sdl/state.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "settings/key_names.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
WindowProc windowProc = nullptr;
bool focused = false;
uint32_t postedType = 0;
std::deque<Message> queue;  // game-thread only; other threads post through SDL's queue
portable::HotKeys hotKeys;
portable::GamepadMap gamepads;
std::vector<SDL_GameController*> controllers;
// Where the window was the last time it was left for full screen; the first
// time it takes the default size, centred.
bool windowPlaced = false;
int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
// The size last asked of the window system, and the last one the player gave
// the window by resizing it (0 x 0: none this run).
int askedWidth = 0, askedHeight = 0;
int playerWidth = 0, playerHeight = 0;
// Set once SDL has been shut down: from then on nothing may call into it.
bool shutDown = false;

// The player's settings.
WindowOptions windowOptions;
krolan::KeyBindings keyBindings = krolan::KeyBindings::Defaults();
// Keys held when the F1 panel closed, by scancode, until they are let go.
std::bitset<SDL_NUM_SCANCODES> heldBack;
// A demo's keys, by virtual-key code, while one plays.
bool scripted = false;
bool scriptedKeys[256] = {};

// The keys a virtual-key code stands for, by SDL key (so a letter is where the
// keyboard's layout has it). Return, Shift and Control have two each.
struct KeyPair {
    SDL_Keycode first, second;
};

KeyPair SdlKeysOf(int code) {
    if (code >= 'A' && code <= 'Z') return {SDL_Keycode(SDLK_a + (code - 'A')), SDLK_UNKNOWN};
    if (code >= '0' && code <= '9') return {SDL_Keycode(SDLK_0 + (code - '0')), SDLK_UNKNOWN};
    if (code >= krolan::KeyCodeF2 && code <= krolan::KeyCodeF2 + 9)
        return {SDL_Keycode(SDLK_F2 + (code - krolan::KeyCodeF2)), SDLK_UNKNOWN};
    if (code >= krolan::KeyCodeKeypad0 + 1 && code <= krolan::KeyCodeKeypad0 + 9)
        return {SDL_Keycode(SDLK_KP_1 + (code - krolan::KeyCodeKeypad0 - 1)), SDLK_UNKNOWN};
    switch (code) {
        case krolan::KeyCodeBackspace:
            return {SDLK_BACKSPACE, SDLK_UNKNOWN};
        case krolan::KeyCodeTab:
            return {SDLK_TAB, SDLK_UNKNOWN};
        case krolan::KeyCodeReturn:
            return {SDLK_RETURN, SDLK_KP_ENTER};
        case krolan::KeyCodeShift:
            return {SDLK_LSHIFT, SDLK_RSHIFT};
        case krolan::KeyCodeControl:
            return {SDLK_LCTRL, SDLK_RCTRL};
        case krolan::KeyCodeEscape:
            return {SDLK_ESCAPE, SDLK_UNKNOWN};
        case krolan::KeyCodeSpace:
            return {SDLK_SPACE, SDLK_UNKNOWN};
        case krolan::KeyCodePageUp:
            return {SDLK_PAGEUP, SDLK_UNKNOWN};
        case krolan::KeyCodePageDown:
            return {SDLK_PAGEDOWN, SDLK_UNKNOWN};
        case krolan::KeyCodeEnd:
            return {SDLK_END, SDLK_UNKNOWN};
        case krolan::KeyCodeHome:
            return {SDLK_HOME, SDLK_UNKNOWN};
        case krolan::KeyCodeLeft:
            return {SDLK_LEFT, SDLK_UNKNOWN};
        case krolan::KeyCodeUp:
            return {SDLK_UP, SDLK_UNKNOWN};
        case krolan::KeyCodeRight:
            return {SDLK_RIGHT, SDLK_UNKNOWN};
        case krolan::KeyCodeDown:
            return {SDLK_DOWN, SDLK_UNKNOWN};
        case krolan::KeyCodeInsert:
            return {SDLK_INSERT, SDLK_UNKNOWN};
        case krolan::KeyCodeDelete:
            return {SDLK_DELETE, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypad0:
            return {SDLK_KP_0, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadMultiply:
            return {SDLK_KP_MULTIPLY, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadPlus:
            return {SDLK_KP_PLUS, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadMinus:
            return {SDLK_KP_MINUS, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadPeriod:
            return {SDLK_KP_PERIOD, SDLK_UNKNOWN};
        case krolan::KeyCodeKeypadDivide:
            return {SDLK_KP_DIVIDE, SDLK_UNKNOWN};
        case krolan::KeyCodeF1:
            return {SDLK_F1, SDLK_UNKNOWN};
        case krolan::KeyCodeF12:
            return {SDLK_F12, SDLK_UNKNOWN};
        case krolan::KeyCodeSemicolon:
            return {SDLK_SEMICOLON, SDLK_UNKNOWN};
        case krolan::KeyCodeEquals:
            return {SDLK_EQUALS, SDLK_UNKNOWN};
        case krolan::KeyCodeComma:
            return {SDLK_COMMA, SDLK_UNKNOWN};
        case krolan::KeyCodeMinus:
            return {SDLK_MINUS, SDLK_UNKNOWN};
        case krolan::KeyCodePeriod:
            return {SDLK_PERIOD, SDLK_UNKNOWN};
        case krolan::KeyCodeSlash:
            return {SDLK_SLASH, SDLK_UNKNOWN};
        case krolan::KeyCodeBackquote:
            return {SDLK_BACKQUOTE, SDLK_UNKNOWN};
        case krolan::KeyCodeLeftBracket:
            return {SDLK_LEFTBRACKET, SDLK_UNKNOWN};
        case krolan::KeyCodeBackslash:
            return {SDLK_BACKSLASH, SDLK_UNKNOWN};
        case krolan::KeyCodeRightBracket:
            return {SDLK_RIGHTBRACKET, SDLK_UNKNOWN};
        case krolan::KeyCodeQuote:
            return {SDLK_QUOTE, SDLK_UNKNOWN};
        default:
            return {SDLK_UNKNOWN, SDLK_UNKNOWN};
    }
}

// The virtual-key code of an SDL key, 0 for one the game has no code for.
int CodeOfSdlKey(SDL_Keycode key) {
    static int codes[2][512] = {};  // [0]: keys below 512, [1]: scancode keys
    static bool built = false;
    if (!built) {
        built = true;
        for (int code = 1; code < 256; ++code) {
            const KeyPair pair = SdlKeysOf(code);
            for (SDL_Keycode k : {pair.first, pair.second}) {
                if (k == SDLK_UNKNOWN) continue;
                if (k < 512)
                    codes[0][k] = code;
                else if ((k & SDLK_SCANCODE_MASK) && (k & ~SDLK_SCANCODE_MASK) < 512)
                    codes[1][k & ~SDLK_SCANCODE_MASK] = code;
            }
        }
    }
    if (key >= 0 && key < 512) return codes[0][key];
    if ((key & SDLK_SCANCODE_MASK) && (key & ~SDLK_SCANCODE_MASK) < 512)
        return codes[1][key & ~SDLK_SCANCODE_MASK];
    return 0;
}

// The window icon, drawn with the rest of the data; the window keeps the
// system's icon when the file is missing or cannot be read.
constexpr const char* kIconFile = "icon.png";

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game catches the stop signals itself (SDL's own handlers know only
    // two of them).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stop_signals::Install();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without controller support the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    postedType = SDL_RegisterEvents(1);
    return true;
}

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

void ToggleFullScreen() {
    if (!window) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        if (SDL_SetWindowFullscreen(window, 0) != 0) return;
        if (!windowPlaced) {
            const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
            SDL_Rect usable{0, 0, 640, 480};
            SDL_GetDisplayUsableBounds(display, &usable);
            const portable::WindowSize size = portable::DefaultWindowSize(usable.w, usable.h);
            windowWidth = size.width;
            windowHeight = size.height;
            windowX = windowY = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        SDL_SetWindowSize(window, windowWidth, windowHeight);
        SDL_SetWindowPosition(window, windowX, windowY);
        askedWidth = windowWidth;
        askedHeight = windowHeight;
    } else {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        windowPlaced = true;
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // Remembered past the window's end: the settings keep the last mode.
    windowOptions.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

portable::HotKey HotKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
            return portable::HotKey::Return;
        case SDLK_KP_ENTER:
            return portable::HotKey::KeypadEnter;
        case SDLK_F12:
            return portable::HotKey::F12;
        default:
            return portable::HotKey::Other;
    }
}

void KeyDown(const SDL_KeyboardEvent& e) {
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    switch (hotKeys.KeyDown(HotKeyOf(e.keysym.sym), alt, e.repeat != 0)) {
        case portable::HotKeyAction::ToggleFullScreen:
            ToggleFullScreen();
            return;
        case portable::HotKeyAction::Screenshot:
            sdl::RequestScreenshot();
            break;
        case portable::HotKeyAction::None:
            break;
    }
    if (alt || hotKeys.Hidden(HotKeyOf(e.keysym.sym))) return;
    // lParam 1 marks the key repeating while held.
    if (const int code = CodeOfSdlKey(e.keysym.sym))
        queue.push_back({kMsgKeyDown, uintptr_t(code), intptr_t(e.repeat != 0)});
}

// SDL's controller buttons and axes in the mapping's own terms.
bool PadButtonOf(uint8_t button, portable::PadButton* out) {
    static const portable::PadButton kButtons[] = {
        portable::PadButton::A,
        portable::PadButton::B,
        portable::PadButton::X,
        portable::PadButton::Y,
        portable::PadButton::Back,
        portable::PadButton::Guide,
        portable::PadButton::Start,
        portable::PadButton::LeftStick,
        portable::PadButton::RightStick,
        portable::PadButton::LeftShoulder,
        portable::PadButton::RightShoulder,
        portable::PadButton::DpadUp,
        portable::PadButton::DpadDown,
        portable::PadButton::DpadLeft,
        portable::PadButton::DpadRight,
    };
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    if (button >= sizeof kButtons / sizeof kButtons[0]) return false;
    *out = kButtons[button];
    return true;
}

bool PadAxisOf(uint8_t axis, portable::PadAxis* out) {
    static const portable::PadAxis kAxes[] = {
        portable::PadAxis::LeftX,  portable::PadAxis::LeftY,       portable::PadAxis::RightX,
        portable::PadAxis::RightY, portable::PadAxis::LeftTrigger, portable::PadAxis::RightTrigger,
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

// The window system resized the window (SDL's own requests do not come here).
// A window the player sized is kept for the next start.
void Resized(int width, int height) {
    if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
        return;
    if (width == askedWidth && height == askedHeight) return;
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
    if (!portable::IsPlayersSize(width, height, usable.w, usable.h)) return;
    playerWidth = width;
    playerHeight = height;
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
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) heldBack[e.key.keysym.scancode] = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            portable::PadButton button;
            if (PadButtonOf(e.cbutton.button, &button)) {
                gamepads.Button(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    queue.push_back({kMsgPadButtonDown, uintptr_t(button), 0});
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            portable::PadAxis axis;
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
            else if (e.window.event == SDL_WINDOWEVENT_RESIZED)
                Resized(e.window.data1, e.window.data2);
            break;
        default:
            break;
    }
}

// A stop signal is a close request, as the window manager's would be.
void TakeStopSignal() {
    if (stop_signals::Take()) queue.push_back({kMsgClose, 0, 0});
}

void Pump() {
    TakeStopSignal();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

// Drivers that show nothing: SDL falls back on them when it finds no display,
// and a game run on one would play unseen until killed.
bool ShowsNothing(const char* driver) {
    return !driver || SDL_strcasecmp(driver, "offscreen") == 0 ||
           SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "evdev") == 0;
}

// Whether SDL_VIDEODRIVER (one driver or a list split by commas) names it.
bool NamedByPlayer(const char* driver) {
    const char* list = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || !list) return false;
    const size_t length = SDL_strlen(driver);
    for (const char* p = list; *p;) {
        const char* end = SDL_strchr(p, ',');
        const size_t n = end ? size_t(end - p) : SDL_strlen(p);
        if (n == length && SDL_strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

}  // namespace

namespace sdl {
SDL_Window* MainWindow() {
    return window;
}
const portable::HotKeys& HotKeyState() {
    return hotKeys;
}
const portable::GamepadMap& Gamepads() {
    return gamepads;
}
uint32_t PostedEventType() {
    return postedType;
}
bool IsShutDown() {
    return shutDown;
}
bool VsyncWanted() {
    return windowOptions.vsync;
}
bool FullScreenWanted() {
    return windowOptions.fullScreen;
}
}  // namespace sdl

const char* NoDisplay() {
    static char why[256];
    const bool videoUp = InitVideo();
    const char* driver = videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
    if (videoUp && (!ShowsNothing(driver) || NamedByPlayer(driver))) return nullptr;
    // Without any video driver CreateMainWindow says what SDL said, unless
    // there is plainly no display to go to.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool noneSet = (!x11 || !*x11) && (!wayland || !*wayland);
    if (!videoUp && !noneSet) return nullptr;
    if (noneSet) {
        SDL_snprintf(why, sizeof why,
                     "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    } else {
        SDL_snprintf(why, sizeof why,
                     "no display to open a window on (none answers at DISPLAY '%.60s' or "
                     "WAYLAND_DISPLAY '%.60s')",
                     x11 ? x11 : "", wayland ? wayland : "");
    }
    return why;
}

bool CreateMainWindow(const char* title, WindowProc proc) {
    if (!InitVideo()) return false;
    windowProc = proc;
    SDL_DisplayMode mode;
    int w = 640, h = 480;
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (windowOptions.fullScreen) {
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        SDL_Rect usable{0, 0, 640, 480};
        SDL_GetDisplayUsableBounds(0, &usable);
        const portable::WindowSize size = portable::StartWindowSize(
            windowOptions.width, windowOptions.height, usable.w, usable.h);
        w = size.width;
        h = size.height;
    }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return false;
    askedWidth = w;
    askedHeight = h;
    if (!windowOptions.fullScreen) {
        // Full screen and back returns to this window.
        windowPlaced = true;
        windowWidth = w;
        windowHeight = h;
        SDL_GetWindowPosition(window, &windowX, &windowY);
    }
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

void DestroyMainWindow() {
    if (!window) return;
    KeepLibrariesMapped();
    if (focused) {
        focused = false;
        windowProc(kMsgActivateApp, 0, 0);
    }
    // The renderer and its textures belong to the window: they go first.
    sdl::ReleaseRenderer();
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
        TakeStopSignal();
        if (!queue.empty()) break;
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

const char* LastError() {
    return SDL_GetError();
}

void Shutdown() {
    if (shutDown) return;
    shutDown = true;
    KeepLibrariesMapped();
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
    controllers.clear();
    if (window) {
        sdl::ReleaseRenderer();
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_Quit();
}
// Whether the keyboard holds a bound key: any of its SDL keys, where the
// layout puts them, unless it is held back or hidden as part of Alt+Enter.
bool KeyboardHolds(int code) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const KeyPair pair = SdlKeysOf(code);
    for (SDL_Keycode k : {pair.first, pair.second}) {
        if (k == SDLK_UNKNOWN) continue;
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(k);
        if (scancode == SDL_SCANCODE_UNKNOWN || !keys[scancode] || heldBack[scancode]) continue;
        if (k == SDLK_RETURN && hotKeys.Hidden(portable::HotKey::Return)) continue;
        if (k == SDLK_KP_ENTER && hotKeys.Hidden(portable::HotKey::KeypadEnter)) continue;
        return true;
    }
    return false;
}

int16_t AsyncKeyState(int vk) {
    if (vk <= 0 || vk >= 256) return 0;
    if (scripted) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    bool down = false;
    for (int action = 0; action < krolan::ActionCount; ++action) {
        if (krolan::GameKeyOfAction(action) == vk) down = KeyboardHolds(keyBindings.key[action]);
    }
    if (!down) down = gamepads.Held(vk);
    return down ? int16_t(0x8000) : 0;
}

// The player's settings -------------------------------------------------------

void SetWindowOptions(const WindowOptions& options) {
    windowOptions = options;
}

void SetFullScreen(bool fullScreen) {
    if (!window) {
        windowOptions.fullScreen = fullScreen;
        return;
    }
    if (IsFullScreen() != fullScreen) ToggleFullScreen();
}

bool IsFullScreen() {
    if (!window) return windowOptions.fullScreen;
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool PlayerWindowSize(int32_t* width, int32_t* height) {
    if (playerWidth <= 0 || playerHeight <= 0) return false;
    *width = playerWidth;
    *height = playerHeight;
    return true;
}

void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    keyBindings = keys;
    gamepads.SetBindings(pad);
}

void HoldBackHeldKeys() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count && i < SDL_NUM_SCANCODES; ++i)
        if (keys[i]) heldBack[size_t(i)] = true;
    gamepads.HoldBack();
}

void SetScriptedKeys(bool on, const int* codes, int count) {
    scripted = on;
    for (bool& k : scriptedKeys) k = false;
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] > 0 && codes[i] < 256) scriptedKeys[codes[i]] = true;
}

}  // namespace platform

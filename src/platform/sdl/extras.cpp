// What the program offers beside the game, over SDL: the player's settings
// (window mode and size, vsync, bindings), the keys held back after the F1
// panel, a demo's scripted keys. The window and the key state read them here.
#include "seam/extras.h"

#include <SDL.h>

#include <bitset>

#include "portable/gamepad_map.h"
#include "sdl/state.h"

namespace platform {

namespace {

WindowOptions windowOptions;
krolan::KeyBindings keyBindings = krolan::KeyBindings::Defaults();
// Keys held when the F1 panel closed, by scancode, until they are let go.
std::bitset<SDL_NUM_SCANCODES> heldBack;
// A demo's keys, by virtual-key code, while one plays.
bool scripted = false;
bool scriptedKeys[256] = {};
// The last size the player gave the window (0 x 0: none this run).
int playerWidth = 0, playerHeight = 0;

}  // namespace

namespace sdl {
const WindowOptions& Options() {
    return windowOptions;
}
bool VsyncWanted() {
    return windowOptions.vsync;
}
bool FullScreenWanted() {
    return windowOptions.fullScreen;
}
void NoteFullScreen(bool fullScreen) {
    windowOptions.fullScreen = fullScreen;
}
void NotePlayerSize(int width, int height) {
    playerWidth = width;
    playerHeight = height;
}
const krolan::KeyBindings& Bindings() {
    return keyBindings;
}
bool IsHeldBack(SDL_Scancode scancode) {
    return scancode < SDL_NUM_SCANCODES && heldBack[size_t(scancode)];
}
void LetGo(SDL_Scancode scancode) {
    if (scancode < SDL_NUM_SCANCODES) heldBack[size_t(scancode)] = false;
}
const bool* ScriptedKeys() {
    return scripted ? scriptedKeys : nullptr;
}
}  // namespace sdl

void SetWindowOptions(const WindowOptions& options) {
    windowOptions = options;
}

void SetFullScreen(bool fullScreen) {
    if (!sdl::MainWindow()) {
        windowOptions.fullScreen = fullScreen;
        return;
    }
    if (IsFullScreen() != fullScreen) sdl::ToggleFullScreen();
}

bool IsFullScreen() {
    if (!sdl::MainWindow()) return windowOptions.fullScreen;
    return (SDL_GetWindowFlags(sdl::MainWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool PlayerWindowSize(int32_t* width, int32_t* height) {
    if (playerWidth <= 0 || playerHeight <= 0) return false;
    *width = playerWidth;
    *height = playerHeight;
    return true;
}

void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    keyBindings = keys;
    sdl::Gamepads().SetBindings(pad);
}

void HoldBackHeldKeys() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count && i < SDL_NUM_SCANCODES; ++i)
        if (keys[i]) heldBack[size_t(i)] = true;
    sdl::Gamepads().HoldBack();
}

void SetScriptedKeys(bool on, const int* codes, int count) {
    scripted = on;
    for (bool& k : scriptedKeys) k = false;
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] > 0 && codes[i] < 256) scriptedKeys[codes[i]] = true;
}

}  // namespace platform

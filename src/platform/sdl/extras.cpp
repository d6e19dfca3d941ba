// What the program offers beside the game, over SDL: the player's settings
// for the window (mode and size, vsync). The key settings (bindings, keys held
// back after the F1 panel, a demo's keys) are portable/keyboard.cpp's.
#include "seam/extras.h"

#include <SDL.h>

#include "sdl/state.h"

namespace platform {

namespace {

WindowOptions windowOptions;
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

}  // namespace platform

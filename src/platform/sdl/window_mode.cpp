// The window's mode and size over SDL: its size at start, full screen and
// back (to where the window was), the sizes the player gives it, and the
// window driver's mode entries (driver/window.h).
#include "portable/window_mode.h"

#include <SDL.h>

#include <algorithm>

#include "driver/window.h"
#include "portable/window_state.h"
#include "sdl/state.h"

namespace platform::sdl {

namespace {

// Where the window was the last time it was left for full screen; the first
// time it takes the default size, centred.
bool windowPlaced = false;
int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
// The size last asked of the window system.
int askedWidth = 0, askedHeight = 0;

}  // namespace

void StartSize(int* width, int* height, uint32_t* flags) {
    if (portable::WindowOptionsWanted().fullScreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            *width = mode.w;
            *height = mode.h;
        }
        *flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        return;
    }
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    const portable::WindowSize size =
        portable::StartWindowSize(portable::WindowOptionsWanted().width,
                                  portable::WindowOptionsWanted().height, usable.w, usable.h);
    *width = size.width;
    *height = size.height;
}

void Placed(SDL_Window* window, int width, int height) {
    askedWidth = width;
    askedHeight = height;
    if (!portable::WindowOptionsWanted().fullScreen) {
        // Full screen and back returns to this window.
        windowPlaced = true;
        windowWidth = width;
        windowHeight = height;
        SDL_GetWindowPosition(window, &windowX, &windowY);
    }
}

void ToggleFullScreen() {
    SDL_Window* window = MainWindow();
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
    portable::NoteFullScreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
}

// The window system resized the window (SDL's own requests do not come here).
// A window the player sized is kept for the next start.
void Resized(int width, int height) {
    SDL_Window* window = MainWindow();
    if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
        return;
    if (width == askedWidth && height == askedHeight) return;
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
    if (!portable::IsPlayersSize(width, height, usable.w, usable.h)) return;
    portable::NotePlayerSize(width, height);
}

}  // namespace platform::sdl

namespace platform::driver {

bool KeepsOwnMode() {
    return false;
}
bool WindowFullScreen() {
    return (SDL_GetWindowFlags(sdl::MainWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}
void SwitchFullScreen() {
    sdl::ToggleFullScreen();
}

}  // namespace platform::driver

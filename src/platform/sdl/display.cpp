// The 8-bit display over SDL2, the seam's lifecycle: the game's 320 x 200
// paletted picture is kept in memory, and each flip hands it with the
// palette's colours to the device (picture.cpp), at once or through the
// present thread (presenter.cpp).
#include "seam/display.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "portable/palette_lookup.h"
#include "portable/palette_state.h"
#include "sdl/picture.h"
#include "sdl/presenter.h"
#include "sdl/state.h"

namespace platform {

namespace {

constexpr int kWidth = sdl::kPictureWidth;
constexpr int kHeight = sdl::kPictureHeight;

struct State {
    bool modeSet = false;
    bool surfaces = false;
    uint8_t backBuffer[kWidth * kHeight] = {};
    portable::PaletteState palette;
    uint32_t lookup[256] = {};
};

// Trivially destructible on purpose: the game's display is a static object
// too, and it releases the device from its own destructor at exit, which may
// run after this file's statics are gone.
State state;
static_assert(std::is_trivially_destructible_v<State>);

// The number of the last picture flipped at once (present = immediate).
uint64_t flipped = 0;

}  // namespace

bool DisplayCreate() {
    return sdl::OpenDevice(sdl::MainWindow(), sdl::VsyncWanted());
}

// The game's exclusive mode is the full screen, unless the player asked for a
// window: then the window stays as it was made.
bool DisplaySetExclusive() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !sdl::DeviceOpen()) return false;
    if (sdl::FullScreenWanted() &&
        (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    if (!sdl::DeviceOpen() || width != kWidth || height != kHeight || bitsPerPixel != 8)
        return false;
    // (The present thread made the texture with its renderer.)
    if (!sdl::PreparePictureTexture()) return false;
    state.modeSet = true;
    return true;
}

bool DisplayCreateSurfaces() {
    if (!state.modeSet) return false;
    std::memset(state.backBuffer, 0, sizeof state.backBuffer);
    state.surfaces = true;
    return true;
}

void DisplayReleaseSurfaces() {
    state.surfaces = false;
}

void DisplayRelease() {
    DisplayReleaseSurfaces();
    sdl::ReleaseRenderer();
    state = State{};
}

// The renderer keeps its textures across focus changes, and the picture is
// rebuilt from memory at every flip, so nothing is ever lost.
bool DisplayIsLost() {
    return false;
}
void DisplayRestore() {}

bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    if (!state.surfaces) return false;
    *pixels = state.backBuffer;
    *pitch = kWidth;
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    if (!state.surfaces || !sdl::PictureTextureExists()) return -1;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.palette.Attached() ? state.lookup : black;
    if (sdl::PresenterRunning()) {
        sdl::HandOver(state.backBuffer, lookup);
        return 0;
    }
    sdl::TracePicture("post", ++flipped);
    const int32_t result = sdl::ShowPicture(state.backBuffer, lookup);
    sdl::TracePicture("present", flipped);
    return result;
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    if (!state.palette.Create(sdl::DeviceOpen(), entries)) return false;
    portable::BuildLookup(entries, state.lookup);
    return true;
}

void DisplayReleasePalette() {
    state.palette.Release();
}

bool DisplayAttachPalette() {
    return state.palette.Attach(state.surfaces);
}

// Like the hardware palette, the new colours show from the next flip on.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    if (!state.palette.Set(entries)) return false;
    portable::BuildLookup(entries, state.lookup);
    return true;
}

namespace sdl {
// Also the window's tear-down: the renderer's textures die with the window, so
// they are destroyed before it. The palette and the picture in memory stay.
void ReleaseRenderer() {
    CloseDevice();
    state.modeSet = false;
    state.surfaces = false;
}
}  // namespace sdl

}  // namespace platform

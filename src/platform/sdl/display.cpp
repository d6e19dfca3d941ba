// The display driver over SDL2 (driver/display.h): the device is the renderer
// and its textures (picture.cpp); a picture is turned into 32-bit pixels
// through the palette's colours and presented at once, or handed to the
// present thread (presenter.cpp) when the player wants the display's refresh.
#include "driver/display.h"

#include <SDL.h>

#include <cstdint>

#include "portable/palette_lookup.h"
#include "portable/window_state.h"
#include "sdl/picture.h"
#include "sdl/presenter.h"
#include "sdl/state.h"

namespace platform {

namespace {

// The palette's colours as the picture's texture takes them; trivially
// destructible, as the display outlives this file's statics at exit.
uint32_t lookup[256] = {};
// The number of the last picture flipped at once (present = immediate).
uint64_t flipped = 0;

}  // namespace

namespace driver {

bool DisplayStep(DisplayCall) {
    return true;
}

bool OpenDisplay() {
    return sdl::OpenDevice(sdl::MainWindow(), portable::WindowOptionsWanted().vsync);
}

// The game's exclusive mode is the full screen, unless the player asked for a
// window: then the window stays as it was made.
bool TakeScreen() {
    SDL_Window* window = sdl::MainWindow();
    if (!window || !sdl::DeviceOpen()) return false;
    if (portable::WindowOptionsWanted().fullScreen &&
        (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// (With vsync the present thread made the texture with its renderer.)
bool SetPictureMode(int, int, int) {
    return sdl::DeviceOpen() && sdl::PreparePictureTexture();
}

int32_t BackBufferPitch() {
    return sdl::kPictureWidth;
}

void SetColours(const PaletteEntry entries[256]) {
    portable::BuildLookup(entries, lookup);
}

int32_t ShowPicture(const uint8_t* pixels, bool coloured) {
    if (!sdl::PictureTextureExists()) return -1;
    static const uint32_t black[256] = {};
    const uint32_t* colours = coloured ? lookup : black;
    if (sdl::PresenterRunning()) {
        sdl::HandOver(pixels, colours);
        return 0;
    }
    sdl::TracePicture("post", ++flipped);
    const int32_t result = sdl::ShowPicture(pixels, colours);
    sdl::TracePicture("present", flipped);
    return result;
}

// The renderer keeps its textures across focus changes, and the picture is
// rebuilt from memory at every flip, so nothing is ever lost.
bool PictureLost() {
    return false;
}
void RestorePicture() {}

void CloseDisplay() {
    sdl::CloseDevice();
}

}  // namespace driver

}  // namespace platform

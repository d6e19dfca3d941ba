// The seam's display, written once for every backend over its display driver.
// The game's picture lives here in memory: the mode is set once the device is
// open, the surfaces (the back buffer, cleared) once the mode is set, the
// palette made once the device is open and attached once the surfaces exist.
// A flip hands the back buffer to the driver with the palette's colours, or
// black while none is attached. A lost device loses only what it showed: the
// back buffer and the palette are kept, and the next flip shows them again.
#include "portable/display.h"

#include <cstring>
#include <type_traits>

#include "driver/display.h"
#include "portable/palette_state.h"
#include "seam/display.h"

namespace platform {

namespace {

constexpr int kWidth = 320, kHeight = 200, kMaxPitch = 512;

struct State {
    bool open = false;
    bool modeSet = false;
    bool surfaces = false;
    portable::PaletteState palette;
    uint8_t backBuffer[kMaxPitch * kHeight] = {};
};

// Trivially destructible on purpose: the game's display is a static object
// too, and it releases the device from its own destructor at exit, which may
// run after this file's statics are gone.
State state;
static_assert(std::is_trivially_destructible_v<State>);

int32_t Pitch() {
    const int32_t pitch = driver::BackBufferPitch();
    return pitch >= kWidth && pitch <= kMaxPitch ? pitch : kWidth;
}

}  // namespace

namespace portable {

bool DisplayReady() {
    return state.open && state.modeSet && state.surfaces;
}

bool DisplayHasPalette() {
    return state.palette.Exists();
}

void DisplayDeviceGone() {
    driver::CloseDisplay();
    state.open = state.modeSet = state.surfaces = false;
}

const uint8_t* LastPicture(bool* coloured) {
    if (!state.surfaces) return nullptr;
    *coloured = state.palette.Attached();
    return state.backBuffer;
}

void ForgetDisplay() {
    state = State{};
}

}  // namespace portable

bool DisplayCreate() {
    if (state.open) return false;
    state.open = driver::OpenDisplay();
    return state.open;
}

bool DisplaySetExclusive() {
    return state.open && driver::TakeScreen();
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    if (!state.open || !portable::IsGameMode(width, height, bitsPerPixel)) return false;
    if (!driver::SetPictureMode(width, height, bitsPerPixel)) return false;
    state.modeSet = true;
    return true;
}

bool DisplayCreateSurfaces() {
    if (!driver::DisplayStep(driver::DisplayCall::CreateSurfaces) || !state.modeSet) return false;
    std::memset(state.backBuffer, 0, sizeof state.backBuffer);
    state.surfaces = true;
    return true;
}

void DisplayReleaseSurfaces() {
    driver::DisplayStep(driver::DisplayCall::ReleaseSurfaces);
    state.surfaces = false;
}

// The device goes with what was made on it; the next DisplayCreate starts anew.
void DisplayRelease() {
    state.surfaces = false;
    driver::CloseDisplay();
    state = State{};
}

bool DisplayIsLost() {
    return state.open && driver::PictureLost();
}

void DisplayRestore() {
    if (state.open) driver::RestorePicture();
}

bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    if (!driver::DisplayStep(driver::DisplayCall::Lock) || !state.surfaces) return false;
    *pixels = state.backBuffer;
    *pitch = Pitch();
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    if (!driver::DisplayStep(driver::DisplayCall::Flip) || !state.surfaces) return -1;
    return driver::ShowPicture(state.backBuffer, state.palette.Attached());
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    if (!driver::DisplayStep(driver::DisplayCall::CreatePalette)) return false;
    if (!state.palette.Create(state.open, entries)) return false;
    driver::SetColours(entries);
    return true;
}

void DisplayReleasePalette() {
    driver::DisplayStep(driver::DisplayCall::ReleasePalette);
    state.palette.Release();
}

bool DisplayAttachPalette() {
    driver::DisplayStep(driver::DisplayCall::AttachPalette);
    return state.palette.Attach(state.surfaces);
}

// Like the hardware palette, the new colours show from the next flip on.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    if (!driver::DisplayStep(driver::DisplayCall::SetPaletteEntries)) return false;
    if (!state.palette.Set(entries)) return false;
    driver::SetColours(entries);
    return true;
}

}  // namespace platform

// The 8-bit display device in a browser page. The 320 x 200 paletted picture
// is kept in memory; each flip turns it into RGBA through the palette and the
// page draws it into its canvas (library.js): enlarged with hard pixel edges
// to a whole multiple, then shown at the 4:3 picture shape at any size.
#include "seam/display.h"

#include <emscripten.h>

#include <cstring>
#include <type_traits>

#include "portable/palette_lookup.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library.js
int kvCanvasCreate();
void kvCanvasPresent(const uint8_t* rgba, int width, int height);
}

namespace platform {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct State {
    bool created = false;
    bool modeSet = false;
    bool surfaces = false;
    uint8_t backBuffer[kWidth * kHeight] = {};
    uint32_t rgba[kWidth * kHeight] = {};
    bool paletteExists = false;
    bool paletteAttached = false;
    uint32_t lookup[256] = {};  // RGBA in memory order, as the canvas takes it
};

// Trivially destructible: the game's display is a static object that releases
// the device from its destructor, which may run after this file's statics.
State state;
static_assert(std::is_trivially_destructible_v<State>);

void BuildRgbaLookup(const PaletteEntry entries[256], uint32_t lookup[256]) {
    for (int i = 0; i < 256; ++i) {
        lookup[i] = 0xFF000000u | uint32_t(entries[i].blue) << 16 |
                    uint32_t(entries[i].green) << 8 | uint32_t(entries[i].red);
    }
}

}  // namespace

bool DisplayCreate() {
    page::NoteActivity();
    if (state.created) return false;
    // A scripted run draws into memory and shows only what it is asked to.
    state.created = kvCanvasCreate() != 0;
    return state.created;
}

bool DisplaySetExclusive() {
    return state.created;
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    if (!state.created || width != kWidth || height != kHeight || bitsPerPixel != 8) return false;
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
    state = State{};
}

// The picture is rebuilt from memory at every flip, so nothing is ever lost.
bool DisplayIsLost() {
    return false;
}
void DisplayRestore() {}

bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    page::NoteActivity();
    if (!state.surfaces) return false;
    *pixels = state.backBuffer;
    *pitch = kWidth;
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    page::NoteActivity();
    if (!state.surfaces) return -1;
    page::Counters().flips += 1;
    if (web::Scripted() && !web::Paced()) return 0;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.paletteAttached ? state.lookup : black;
    portable::ConvertIndexed(state.backBuffer, kWidth, lookup, state.rgba, kWidth * 4, kWidth,
                             kHeight);
    kvCanvasPresent(reinterpret_cast<const uint8_t*>(state.rgba), kWidth, kHeight);
    return 0;
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    if (!state.created) return false;
    BuildRgbaLookup(entries, state.lookup);
    state.paletteExists = true;
    state.paletteAttached = false;
    return true;
}

void DisplayReleasePalette() {
    state.paletteExists = false;
    state.paletteAttached = false;
}

bool DisplayAttachPalette() {
    if (!state.paletteExists || !state.surfaces) return false;
    state.paletteAttached = true;
    return true;
}

// Like the hardware palette, the new colours show from the next flip on.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    page::NoteActivity();
    if (!state.paletteExists) return false;
    BuildRgbaLookup(entries, state.lookup);
    return true;
}

}  // namespace platform

namespace web {

void ShowLastFrame() {
    using platform::state;
    if (!state.surfaces) return;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.paletteAttached ? state.lookup : black;
    platform::portable::ConvertIndexed(state.backBuffer, platform::kWidth, lookup, state.rgba,
                                       platform::kWidth * 4, platform::kWidth, platform::kHeight);
    kvCanvasPresent(reinterpret_cast<const uint8_t*>(state.rgba), platform::kWidth,
                    platform::kHeight);
}

}  // namespace web

// The 8-bit display device in a browser page. The 320 x 200 paletted picture
// is kept in memory; each flip turns it into RGBA through the palette and the
// page draws it into its canvas (library.js): enlarged with hard pixel edges
// to a whole multiple, then shown at the 4:3 picture shape at any size.
#include "seam/display.h"

#include <emscripten.h>

#include <cstring>
#include <type_traits>

#include "portable/palette_lookup.h"
#include "portable/palette_state.h"
#include "portable/surfaces.h"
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
    portable::Surfaces screen;  // the picture in memory
    uint32_t rgba[kWidth * kHeight] = {};
    portable::PaletteState palette;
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
    if (!state.created || !portable::Surfaces::IsGameMode(width, height, bitsPerPixel))
        return false;
    state.screen.modeSet = true;
    return true;
}

bool DisplayCreateSurfaces() {
    return state.screen.Create();
}

void DisplayReleaseSurfaces() {
    state.screen.Release();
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
    return state.screen.Lock(pixels, pitch);
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    page::NoteActivity();
    if (!state.screen.made) return -1;
    page::Counters().flips += 1;
    if (web::Scripted()) return 0;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.palette.Attached() ? state.lookup : black;
    portable::ConvertIndexed(state.screen.backBuffer, kWidth, lookup, state.rgba, kWidth * 4,
                             kWidth, kHeight);
    kvCanvasPresent(reinterpret_cast<const uint8_t*>(state.rgba), kWidth, kHeight);
    return 0;
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    if (!state.palette.Create(state.created, entries)) return false;
    BuildRgbaLookup(entries, state.lookup);
    return true;
}

void DisplayReleasePalette() {
    state.palette.Release();
}

bool DisplayAttachPalette() {
    return state.palette.Attach(state.screen.made);
}

// Like the hardware palette, the new colours show from the next flip on.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    page::NoteActivity();
    if (!state.palette.Set(entries)) return false;
    BuildRgbaLookup(entries, state.lookup);
    return true;
}

}  // namespace platform

namespace web {

void ShowLastFrame() {
    using platform::state;
    if (!state.screen.made) return;
    static const uint32_t black[256] = {};
    const uint32_t* lookup = state.palette.Attached() ? state.lookup : black;
    platform::portable::ConvertIndexed(state.screen.backBuffer, platform::kWidth, lookup,
                                       state.rgba, platform::kWidth * 4, platform::kWidth,
                                       platform::kHeight);
    kvCanvasPresent(reinterpret_cast<const uint8_t*>(state.rgba), platform::kWidth,
                    platform::kHeight);
}

}  // namespace web

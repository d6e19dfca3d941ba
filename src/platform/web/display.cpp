// The display driver in a browser page (driver/display.h): each picture is
// turned into RGBA through the palette's colours and the page draws it into
// its canvas (library_canvas.js): enlarged with hard pixel edges to a whole multiple,
// then shown at the 4:3 picture shape at any size.
#include "driver/display.h"

#include <emscripten.h>

#include "portable/display.h"
#include "portable/palette_lookup.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_canvas.js
int kvCanvasCreate();
void kvCanvasPresent(const uint8_t* rgba, int width, int height);
}

namespace platform {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Trivially destructible: the game's display is a static object that releases
// the device from its destructor, which may run after this file's statics.
uint32_t rgba[kWidth * kHeight] = {};
uint32_t lookup[256] = {};  // RGBA in memory order, as the canvas takes it

void Present(const uint8_t* pixels, bool coloured) {
    static const uint32_t black[256] = {};
    portable::ConvertIndexed(pixels, kWidth, coloured ? lookup : black, rgba, kWidth * 4, kWidth,
                             kHeight);
    kvCanvasPresent(reinterpret_cast<const uint8_t*>(rgba), kWidth, kHeight);
}

}  // namespace

namespace driver {

// The calls that do something count as the loop's activity (no busy wait).
bool DisplayStep(DisplayCall call) {
    if (call == DisplayCall::Lock || call == DisplayCall::Flip ||
        call == DisplayCall::SetPaletteEntries)
        page::NoteActivity();
    return true;
}

// A scripted run draws into memory and shows only what it is asked to.
bool OpenDisplay() {
    page::NoteActivity();
    return kvCanvasCreate() != 0;
}

bool TakeScreen() {
    return true;
}

bool SetPictureMode(int, int, int) {
    return true;
}

int32_t BackBufferPitch() {
    return kWidth;
}

void SetColours(const PaletteEntry entries[256]) {
    for (int i = 0; i < 256; ++i) {
        lookup[i] = 0xFF000000u | uint32_t(entries[i].blue) << 16 |
                    uint32_t(entries[i].green) << 8 | uint32_t(entries[i].red);
    }
}

int32_t ShowPicture(const uint8_t* pixels, bool coloured) {
    page::Counters().flips += 1;
    if (web::Scripted()) return 0;
    Present(pixels, coloured);
    return 0;
}

// The picture is rebuilt from memory at every flip, so nothing is ever lost.
bool PictureLost() {
    return false;
}
void RestorePicture() {}

void CloseDisplay() {}

}  // namespace driver

}  // namespace platform

namespace web {

void ShowLastFrame() {
    bool coloured = false;
    if (const uint8_t* pixels = platform::portable::LastPicture(&coloured))
        platform::Present(pixels, coloured);
}

}  // namespace web

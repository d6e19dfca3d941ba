// Headless display driver: a back buffer with its own pitch, a record of what
// was flipped, each call logged and any step made to fail on request.
#include "driver/display.h"

#include <cstring>

#include "headless/state.h"
#include "portable/display.h"

namespace headless {

// Readiness is kept by the portable display, written once over this driver, so the answer comes
// from there and not from the headless state.
bool DisplayReady() {
    return platform::portable::DisplayReady();
}
const std::vector<uint8_t>& PresentedFrame() {
    return S().presented;
}
const std::array<platform::PaletteEntry, 256>& ShownPalette() {
    return S().shownPalette;
}
const std::array<platform::PaletteEntry, 256>& CurrentPalette() {
    return S().palette;
}
uint64_t FlipCount() {
    return S().flips;
}
uint64_t PaletteSetCount() {
    return S().paletteSets;
}
bool PaletteExists() {
    return platform::portable::DisplayHasPalette();
}
void SetSurfaceLost(bool lost) {
    S().surfaceLost = lost;
}
void SetFlipHook(std::function<void()> hook) {
    S().flipHook = std::move(hook);
}

}  // namespace headless

namespace platform::driver {

// Each case logs its call and, where a failure can be scripted, answers with that flag. Lock can
// fail but leaves no log line; Flip is logged by ShowPicture, when verbose.
bool DisplayStep(DisplayCall call) {
    switch (call) {
        case DisplayCall::CreateSurfaces:
            Log("DisplayCreateSurfaces");
            if (Fails(headless::OpDisplayCreateSurfaces)) return false;
            // ShowPicture copies into this buffer without resizing it, so it must have its full
            // size before the first picture. It also starts again all zero.
            S().presented.assign(size_t(headless::kScreenWidth) * headless::kScreenHeight, 0);
            return true;
        case DisplayCall::ReleaseSurfaces:
            Log("DisplayReleaseSurfaces");
            return true;
        case DisplayCall::Lock:
            return !Fails(headless::OpDisplayLock);
        case DisplayCall::Flip:
            return true;
        case DisplayCall::CreatePalette:
            Log("DisplayCreatePalette");
            return !Fails(headless::OpDisplayCreatePalette);
        case DisplayCall::ReleasePalette:
            Log("DisplayReleasePalette");
            return true;
        case DisplayCall::AttachPalette:
            Log("DisplayAttachPalette");
            return true;
        case DisplayCall::SetPaletteEntries:
            LogVerbose("DisplaySetPaletteEntries");
            // A set made while the portable display has no palette is logged when verbose but not
            // counted.
            if (portable::DisplayHasPalette()) ++S().paletteSets;
            return true;
    }
    return true;
}

bool OpenDisplay() {
    Log("DisplayCreate");
    return !Fails(headless::OpDisplayCreate);
}

bool TakeScreen() {
    Log("DisplaySetExclusive");
    return !Fails(headless::OpDisplaySetExclusive);
}

bool SetPictureMode(int width, int height, int bitsPerPixel) {
    Log("DisplaySetMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
        std::to_string(bitsPerPixel));
    return !Fails(headless::OpDisplaySetMode);
}

int32_t BackBufferPitch() {
    return headless::kBackBufferPitch;
}

// These colours reach ShownPalette only with the next coloured picture; until then the two
// palettes may differ.
void SetColours(const PaletteEntry entries[256]) {
    for (int i = 0; i < 256; ++i) S().palette[i] = entries[i];
}

int32_t ShowPicture(const uint8_t* pixels, bool coloured) {
    headless::State& s = S();
    if (s.verbose) LogVerbose("DisplayFlip");
    // Source rows lie kBackBufferPitch apart and the record's rows kScreenWidth apart, so each row
    // is copied alone and any padding is left out.
    for (int y = 0; y < headless::kScreenHeight; ++y) {
        std::memcpy(&s.presented[size_t(y) * headless::kScreenWidth],
                    &pixels[size_t(y) * headless::kBackBufferPitch], headless::kScreenWidth);
    }
    // A picture shown black leaves the palette of the last coloured one in place.
    if (coloured) s.shownPalette = s.palette;
    ++s.flips;
    // The hook runs last, so it already sees this picture, its palette and the new count.
    if (s.flipHook) s.flipHook();
    return 0;
}

bool PictureLost() {
    return S().surfaceLost;
}

// Clears only the lost flag; the recorded picture and both palettes stay as they were.
void RestorePicture() {
    Log("DisplayRestore");
    S().surfaceLost = false;
}

void CloseDisplay() {
    Log("DisplayRelease");
}

}  // namespace platform::driver

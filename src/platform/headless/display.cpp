// Headless display: a back buffer with its own pitch, and a record of what was flipped.
#include <cstring>

#include "headless/state.h"

namespace headless {

bool DisplayReady() {
    return S().displayCreated && S().displayMode && S().surfaces;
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
    return S().paletteState.Exists();
}
void SetSurfaceLost(bool lost) {
    S().surfaceLost = lost;
}
void SetFlipHook(std::function<void()> hook) {
    S().flipHook = std::move(hook);
}

}  // namespace headless

namespace platform {

bool DisplayCreate() {
    Log("DisplayCreate");
    if (Fails(headless::OpDisplayCreate)) return false;
    S().displayCreated = true;
    return true;
}

bool DisplaySetExclusive() {
    Log("DisplaySetExclusive");
    return !Fails(headless::OpDisplaySetExclusive);
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    Log("DisplaySetMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
        std::to_string(bitsPerPixel));
    if (Fails(headless::OpDisplaySetMode)) return false;
    S().displayMode = true;
    return true;
}

bool DisplayCreateSurfaces() {
    Log("DisplayCreateSurfaces");
    if (Fails(headless::OpDisplayCreateSurfaces)) return false;
    S().surfaces = true;
    S().backBuffer.assign(size_t(headless::kBackBufferPitch) * headless::kScreenHeight, 0);
    S().presented.assign(size_t(headless::kScreenWidth) * headless::kScreenHeight, 0);
    return true;
}

void DisplayReleaseSurfaces() {
    Log("DisplayReleaseSurfaces");
    S().surfaces = false;
}

void DisplayRelease() {
    Log("DisplayRelease");
    S().displayCreated = false;
    S().displayMode = false;
    S().surfaces = false;
    S().paletteState.Release();
}

bool DisplayIsLost() {
    return S().surfaceLost;
}

void DisplayRestore() {
    Log("DisplayRestore");
    S().surfaceLost = false;
}

bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    if (!S().surfaces || Fails(headless::OpDisplayLock)) return false;
    *pixels = S().backBuffer.data();
    *pitch = headless::kBackBufferPitch;
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    if (!S().surfaces) return -1;
    headless::State& s = S();
    if (s.verbose) LogVerbose("DisplayFlip");
    for (int y = 0; y < headless::kScreenHeight; ++y) {
        std::memcpy(&s.presented[size_t(y) * headless::kScreenWidth],
                    &s.backBuffer[size_t(y) * headless::kBackBufferPitch], headless::kScreenWidth);
    }
    if (s.paletteState.Attached()) s.shownPalette = s.palette;
    ++S().flips;
    if (S().flipHook) S().flipHook();
    return 0;
}

bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    Log("DisplayCreatePalette");
    if (!S().displayCreated || Fails(headless::OpDisplayCreatePalette)) return false;
    S().paletteState.Create(true, entries);
    for (int i = 0; i < 256; ++i) S().palette[i] = entries[i];
    return true;
}

void DisplayReleasePalette() {
    Log("DisplayReleasePalette");
    S().paletteState.Release();
}

bool DisplayAttachPalette() {
    Log("DisplayAttachPalette");
    return S().paletteState.Attach(S().surfaces);
}

bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    LogVerbose("DisplaySetPaletteEntries");
    if (!S().paletteState.Set(entries)) return false;
    for (int i = 0; i < 256; ++i) S().palette[i] = entries[i];
    ++S().paletteSets;
    return true;
}

}  // namespace platform

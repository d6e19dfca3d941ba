// The platform seam, display: the 8-bit display device, an exclusive
// 320 x 200 mode, a front and a back buffer that are flipped, a 256-entry
// palette.
#pragma once
#include <cstdint>

namespace platform {

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

bool DisplayCreate();
bool DisplaySetExclusive();
bool DisplaySetMode(int width, int height, int bitsPerPixel);
bool DisplayCreateSurfaces();  // the primary surface with one attached back buffer
void DisplayReleaseSurfaces();
void DisplayRelease();
bool DisplayIsLost();
void DisplayRestore();
bool DisplayLock(uint8_t** pixels, int32_t* pitch);  // the whole back buffer, for writing
void DisplayUnlock();
int32_t DisplayFlip();  // 0 on success
bool DisplayCreatePalette(const PaletteEntry entries[256]);
void DisplayReleasePalette();
bool DisplayAttachPalette();
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]);  // shown from the next flip

}  // namespace platform

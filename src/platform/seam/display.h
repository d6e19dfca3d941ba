// The platform seam, display: the 8-bit display device, an exclusive
// 320 x 200 mode, a front and a back buffer that are flipped, a 256-entry
// palette. Written once for every backend (portable/display.cpp) over the
// backend's display driver (driver/display.h).
//
// Lifecycle, in order: DisplayCreate (once the window exists), then
// DisplaySetExclusive and DisplaySetMode (only the game's mode is taken), then
// DisplayCreateSurfaces (the back buffer, cleared). DisplayLock, DisplayUnlock
// and DisplayFlip work only while the surfaces exist. The palette may be made
// any time the device exists and attached once the surfaces do; before it is
// attached a flip shows black. DisplayReleaseSurfaces, DisplayReleasePalette
// and DisplayRelease undo them, in that order; DisplayRelease alone also ends
// them all. Destroying the window takes the device, the mode and the
// surfaces with it (the palette and the picture in memory stay).
//
// A lost device (DisplayIsLost) has lost only what it showed: the back buffer
// and the palette survive, and after DisplayRestore the next flip shows them.
#pragma once
#include <cstdint>

namespace platform {

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

bool DisplayCreate();        // false when there is no window or no device, or it exists already
bool DisplaySetExclusive();  // the full screen, unless the player asked for a window
bool DisplaySetMode(int width, int height, int bitsPerPixel);  // only 320 x 200 x 8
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

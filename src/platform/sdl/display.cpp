// Placeholder: the SDL display device comes with the display work.
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace platform {
bool DisplayCreate() { return true; }
bool DisplaySetExclusive() { return true; }
bool DisplaySetMode(int, int, int) { return true; }
bool DisplayCreateSurfaces() { return true; }
void DisplayReleaseSurfaces() {}
void DisplayRelease() {}
bool DisplayIsLost() { return false; }
void DisplayRestore() {}
bool DisplayLock(uint8_t**, int32_t*) { return false; }
void DisplayUnlock() {}
int32_t DisplayFlip() { return 0; }
bool DisplayCreatePalette(const PaletteEntry*) { return true; }
void DisplayReleasePalette() {}
bool DisplayAttachPalette() { return true; }
bool DisplaySetPaletteEntries(const PaletteEntry*) { return true; }
}  // namespace platform

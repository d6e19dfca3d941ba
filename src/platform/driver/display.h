// The display driver: what a backend does to show the game's picture. The
// seam's display (seam/display.h) is written once over it in
// portable/display.cpp: the mode, the back buffer in memory, the palette's
// lifecycle, lock, the order of a flip, the restore of a lost device. Every
// backend implements each entry below, in namespace platform::driver. The
// entries are called on the game's thread, in the seam's order: OpenDisplay
// first, CloseDisplay last, the others only while the device is open.
#pragma once
#include <cstdint>

#include "seam/display.h"

namespace platform::driver {

// The seam's display calls with no entry of their own below.
enum class DisplayCall {
    CreateSurfaces,
    ReleaseSurfaces,
    Lock,
    Flip,
    CreatePalette,
    ReleasePalette,
    AttachPalette,
    SetPaletteEntries,
};

// Told of each such call as it starts; false refuses it (a recording backend logs it here).
bool DisplayStep(DisplayCall call);
// Opens the device on the main window; false without a window or a device to show it.
bool OpenDisplay();
// Takes the screen for the game's exclusive mode; false when the system refuses it.
bool TakeScreen();
// Makes the device ready for pictures of the game's mode (the one asked for); false if it cannot.
bool SetPictureMode(int width, int height, int bitsPerPixel);
// Bytes from one row of the back buffer to the next: 320, or up to 512.
int32_t BackBufferPitch();
// The palette's colours, for the pictures shown from now on.
void SetColours(const PaletteEntry entries[256]);
// Shows 320 x 200 indices, rows BackBufferPitch() apart, in the colours set, or black: 0, else -1.
int32_t ShowPicture(const uint8_t* pixels, bool coloured);
// Whether the device lost its picture; only RestorePicture brings it back.
bool PictureLost();
// Brings a lost device back; the back buffer in memory and the palette are kept.
void RestorePicture();
// Closes the device (released, or only forgotten once the system has shut down).
void CloseDisplay();

}  // namespace platform::driver

// The seam's display lifecycle, written once over the display driver
// (driver/display.h) in display.cpp; what a backend asks of it beside the
// seam's own calls.
#pragma once
#include <cstdint>

namespace platform::portable {

// The only mode the game asks for: 320 x 200, 8 bits per pixel.
inline bool IsGameMode(int width, int height, int bitsPerPixel) {
    return width == 320 && height == 200 && bitsPerPixel == 8;
}

// The device, the mode and the surfaces all exist.
bool DisplayReady();
// A palette was made and not released.
bool DisplayHasPalette();
// The device went with the window (the window's tear-down): the mode and the
// surfaces are gone, the picture in memory and the palette stay.
void DisplayDeviceGone();
// The back buffer as the last flip showed it (rows driver::BackBufferPitch()
// apart) and whether in the palette's colours; null without surfaces.
const uint8_t* LastPicture(bool* coloured);
// Back to the state before DisplayCreate, without telling the driver.
void ForgetDisplay();

}  // namespace platform::portable

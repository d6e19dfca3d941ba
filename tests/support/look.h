// Lets a person look at what a drawing test drew: with KROLAN_LOOK_DIR set,
// the visible window of the work buffer is written there as NAME.png, coloured
// by the loaded palette.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/png_writer.h"
#include "seam/display.h"
#include "video/display.h"

namespace testing_support {

inline void Look(const std::string& name) {
    const char* dir = std::getenv("KROLAN_LOOK_DIR");
    if (dir == nullptr) return;
    std::vector<uint8_t> rgb;
    rgb.reserve(320 * 200 * 3);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            const platform::PaletteEntry& c =
                krolan::display.basePalette[*krolan::display.PixelAt(x, y)];
            rgb.push_back(c.red);
            rgb.push_back(c.green);
            rgb.push_back(c.blue);
        }
    }
    tools::WritePngRgb(std::string(dir) + "/" + name + ".png", 320, 200, rgb);
}

}  // namespace testing_support

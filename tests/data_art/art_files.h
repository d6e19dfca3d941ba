// Reading the art files that krolan-data wrote, through the game's own loaders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/canvas.h"
#include "support/data_files.h"
#include "video/sprite_bank.h"

namespace art_test {

using testing_support::DataPath;
using testing_support::ReadBytes;

// Opaque extents and coverage of a picture in drawing coordinates.
struct Frame {
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    data::Canvas pixels;  // decoded, 0 = transparent
    bool decoded = false;
    bool Opaque(int x, int y) const {  // (x, y) relative to the drawing point
        return pixels.Get(x - offsetX, y - offsetY) != 0;
    }
    uint8_t At(int x, int y) const { return pixels.Get(x - offsetX, y - offsetY); }
};

// A bank loaded with krolan::LoadSpriteBank and each frame decoded.
struct Bank {
    bool loaded = false;
    int32_t count = 0;
    std::vector<Frame> frames;
};
Bank LoadBank(const std::string& fileName);

struct Box {
    int left, top, right, bottom;
};

}  // namespace art_test

// Reading the scenery files that krolan-data wrote into the build's data folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "video/sprite_bank.h"

namespace scenery_test {

using testing_support::DataPath;
using testing_support::ReadBytes;

// A frame decoded into rows of palette indices (0 = transparent), or
// decoded = false when its codes do not make exactly `width` pixels per row
// or leave bytes over.
struct Decoded {
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    std::vector<uint8_t> pixels;
    bool decoded = false;
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    int Opaque() const;
};
Decoded DecodeRuns(const krolan::SpriteFrame& frame);

// A bank through the game's loader, every frame decoded.
struct LoadedBank {
    bool loaded = false;
    int32_t count = 0;
    std::vector<Decoded> frames;
};
LoadedBank LoadRunBank(const std::string& fileName);

}  // namespace scenery_test

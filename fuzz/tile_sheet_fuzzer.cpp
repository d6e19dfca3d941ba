// Tile sheets: load the input as the sheet, pre-render a fixed map that uses
// every tile, and draw the layer at several scroll positions.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tile_layer_common.h"

namespace {

const std::string& SheetPath() {
    static const std::string path = fuzz::ScratchPath("tle");
    return path;
}

const std::string& MapPath() {
    static const std::string path = fuzz::ScratchPath("tle-map");
    return path;
}

// 40 x 12 cells holding every tile index twice, wider than the screen.
void WriteFixedMap() {
    constexpr int kWidth = 40, kHeight = 12;
    std::vector<uint8_t> map = {kWidth, 0, kHeight, 0};
    for (int i = 0; i < kWidth * kHeight; ++i) map.push_back(uint8_t(i % 240));
    fuzz::WriteFile(MapPath(), map.data(), map.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    WriteFixedMap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(SheetPath(), data, size);
    static krolan::TileLayer layer;
    if (!layer.LoadTiles(SheetPath().c_str())) return 0;
    if (!layer.LoadMap(MapPath().c_str())) __builtin_trap();  // the fixed map is valid
    fuzz::DrawLayerAround(layer);
    return 0;
}

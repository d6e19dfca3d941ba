// Tile sheets: parse the input as the sheet, pre-render a fixed map that uses
// every tile, and draw the layer at several scroll positions.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tile_layer_common.h"

namespace {

// 40 x 12 cells holding every tile index twice, wider than the screen.
const std::vector<uint8_t>& FixedMap() {
    static const std::vector<uint8_t> map = [] {
        constexpr int kWidth = 40, kHeight = 12;
        std::vector<uint8_t> cells = {kWidth, 0, kHeight, 0};
        for (int i = 0; i < kWidth * kHeight; ++i)
            cells.push_back(uint8_t(i % formats::kSheetTiles));
        return cells;
    }();
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static krolan::TileLayer layer;
    if (!layer.ParseTiles(data, size)) return 0;
    const std::vector<uint8_t>& map = FixedMap();
    if (!layer.ParseMap(map.data(), map.size())) __builtin_trap();  // the fixed map is valid
    fuzz::DrawLayerAround(layer);
    return 0;
}

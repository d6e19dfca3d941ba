// Tile maps: parse the input as the map over a fixed sheet whose tiles carry
// every attribute the drawing treats differently (empty, opaque, transparent),
// so the pre-render and both layer blitters run over whatever the map holds.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tile_layer_common.h"

namespace {

std::vector<uint8_t> FixedSheet() {
    constexpr int kTiles = krolan::TileLayer::kTileCount;
    std::vector<uint8_t> sheet;
    for (int t = 0; t < kTiles; ++t) {
        for (int p = 0; p < formats::kTileBytes; ++p) sheet.push_back(uint8_t((p & 1) ? t : 0));
    }
    for (int t = 0; t < kTiles; ++t) sheet.push_back(uint8_t(t % 9));
    return sheet;
}

krolan::TileLayer& Layer() {
    static krolan::TileLayer layer;
    return layer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    const std::vector<uint8_t> sheet = FixedSheet();
    if (!Layer().ParseTiles(sheet.data(), sheet.size())) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krolan::TileLayer& layer = Layer();
    if (!layer.ParseMap(data, size)) return 0;
    fuzz::DrawLayerAround(layer);
    return 0;
}

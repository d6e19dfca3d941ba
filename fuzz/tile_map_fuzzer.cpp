// Tile maps: load the input as the map over a fixed sheet whose tiles carry
// every attribute the drawing treats differently (empty, opaque, transparent),
// so the pre-render and both layer blitters run over whatever the map holds.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "tile_layer_common.h"

namespace {

const std::string& MapPath() {
    static const std::string path = fuzz::ScratchPath("map");
    return path;
}

const std::string& SheetPath() {
    static const std::string path = fuzz::ScratchPath("map-tle");
    return path;
}

void WriteFixedSheet() {
    constexpr int kTiles = krolan::TileLayer::kTileCount;
    std::vector<uint8_t> sheet;
    for (int t = 0; t < kTiles; ++t) {
        for (int p = 0; p < 256; ++p) sheet.push_back(uint8_t((p & 1) ? t : 0));
    }
    for (int t = 0; t < kTiles; ++t) sheet.push_back(uint8_t(t % 9));
    fuzz::WriteFile(SheetPath(), sheet.data(), sheet.size());
}

krolan::TileLayer& Layer() {
    static krolan::TileLayer layer;
    return layer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPlatform();
    WriteFixedSheet();
    if (!Layer().LoadTiles(SheetPath().c_str())) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(MapPath(), data, size);
    krolan::TileLayer& layer = Layer();
    if (!layer.LoadMap(MapPath().c_str())) return 0;
    fuzz::DrawLayerAround(layer);
    return 0;
}

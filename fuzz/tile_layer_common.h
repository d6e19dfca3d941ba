// What a loaded layer feeds: the stage draws the back layer opaque and the
// front one tile by tile, after scrolling both every frame and vertically with
// the ship. Both layers wrap in the game; the non-wrapping rule is run too.
#pragma once
#include <cstdint>

#include "video/display.h"
#include "video/tile_layer.h"
#include "world/stage.h"

namespace fuzz {

inline void DrawLayerAround(krolan::TileLayer& layer) {
    static constexpr int32_t kScrollsX[] = {0, 13, 317, -700};
    static constexpr int32_t kScrollsY[] = {0, 7, 100000};
    for (int32_t wraps : {1, 0}) {
        layer.SetWraps(wraps);
        layer.scrollX = 0;
        for (int32_t dx : kScrollsX) {
            layer.ScrollBy(dx);
            for (int32_t y : kScrollsY) {
                layer.SetScrollY(y);
                krolan::display.DrawLayerOpaque(layer);
                krolan::display.DrawLayerTiles(layer);
                // Ground contact tests probe cells around the ship.
                layer.TileAttributeIs(0, 0, formats::TileAttributeOpaque);
                layer.TileAttributeIs(319, 199, formats::TileAttributeOpaque);
                layer.TileAttributeIs(-20, 250, formats::TileAttributeEmpty);
            }
        }
    }
}

}  // namespace fuzz

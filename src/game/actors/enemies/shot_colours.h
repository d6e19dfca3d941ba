// The colours the enemies' bullets and lasers are drawn in. Normally their
// own; with the high-contrast assist every index they use goes through a map
// worked out from the palette and the shots' own pictures: the indices that
// mostly lie on a shot's outline become the palette's nearest to a dark rim
// colour, the others by brightness its nearest to a ramp of body colours,
// and the near-white core stays white. A shot is then a bright body inside a
// dark rim, apart in brightness from a dark sky and a bright horizon alike,
// whatever colours an eye tells apart.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "seam/display.h"
#include "video/sprite_bank.h"

namespace krolan {

using ShotColourMap = std::array<uint8_t, 256>;

// The indices the frames draw (each once, ascending). Frames whose runs do
// not fit their data add nothing past the fault.
std::vector<uint8_t> IndicesOfFrames(const SpriteFrame* frames, int32_t count);

// For each index, the share (0..1) of its pixels in the frames that touch the
// outside of the picture (a transparent pixel or the frame's edge, of their
// four neighbours); -1 for an index the frames never draw.
std::array<double, 256> OutlineShares(const SpriteFrame* frames, int32_t count);

// The colours a map aims at (0..255 levels): a shot's outline indices go to
// `dark`, the rest from `low` to `high` by brightness, and the near-white
// ones to white.
struct ShotFamily {
    struct Rgb {
        double r, g, b;
    };
    Rgb dark, low, high;
};
// Orange to pale orange inside a near-black outline: of the families tried,
// the one farthest from every band of the stage for every kind of vision.
inline constexpr ShotFamily kHighContrastFamily = {{0, 0, 0}, {255, 120, 0}, {255, 200, 120}};

// The high-contrast map for shots whose indices lie on their outlines by
// `outline` (OutlineShares), drawn with `palette`; every index the shots do
// not draw maps to itself.
ShotColourMap HighContrastShotMap(const platform::PaletteEntry palette[256],
                                  const std::array<double, 256>& outline,
                                  const ShotFamily& family = kHighContrastFamily);
// The map for the loaded ball and laser banks.
ShotColourMap HighContrastShotMapOfBanks(const platform::PaletteEntry palette[256],
                                         const ShotFamily& family = kHighContrastFamily);

// Draws one of the enemies' shots as the bullets assist says.
void DrawEnemyShot(int32_t x, int32_t y, const SpriteFrame& frame);

}  // namespace krolan

// The program's icon, one picture at every size: the ship over a dusk sun in a
// round badge, drawn in the game palette at 64 x 64.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace data::icon {

constexpr int kIconSize = 64;

// 8-bit RGBA rows, `size` x `size`: 64 and its multiples are the drawing
// enlarged pixel for pixel; 32 and 16 average its 2 x 2 and 4 x 4 blocks.
std::vector<uint8_t> IconRgba(int size);

// The sizes written for desktops, each in its own folder NxN/.
const std::vector<int>& DesktopSizes();

}  // namespace data::icon

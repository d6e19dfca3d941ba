// The palette file (krolan.pal): 256 entries of three bytes, red, green and
// blue, each a 6-bit level (0..63), nothing before or after them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr int kPaletteEntries = 256;
inline constexpr size_t kPaletteFileSize = 3 * kPaletteEntries;  // 768 bytes
inline constexpr int kPaletteLevelMax = 63;
// A level becomes an 8-bit intensity by this shift (63 -> 252).
inline constexpr int kPaletteLevelShift = 2;

}  // namespace formats

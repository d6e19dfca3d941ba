// The viewer's status line as pixels: a small 5 x 7 font of its own (digits,
// the capitals, ':', '.', '-', '/', space), drawn at one pixel per font dot, so
// a backend can scale it into a bar beside the game's picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::portable {

inline constexpr int kStatusGlyphWidth = 5;
inline constexpr int kStatusGlyphHeight = 7;
inline constexpr int kStatusAdvance = 6;     // a glyph and a column between
inline constexpr int kStatusLineHeight = 9;  // a row above and below

// The line in `ink` on `paper`, kStatusLineHeight rows of
// 1 + kStatusAdvance * text.size() pixels, row by row. Lower-case letters
// are drawn as capitals; a character the font lacks is a blank.
std::vector<uint32_t> DrawStatusText(const std::string& text, uint32_t ink, uint32_t paper,
                                     int* width);

}  // namespace platform::portable

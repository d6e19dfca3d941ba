// What the F1 panel's pages and the score page over them draw alike: the box,
// text centred or set flush right, and the blinking marker of the chosen row.
#pragma once
#include <cstdint>
#include <string>

namespace krolan {

// The box the panel and the score page are drawn in, and its colours: the
// clear colour of every scene inside, a steel-blue rule around it.
inline constexpr int32_t kPanelBoxLeft = 20, kPanelBoxTop = 4;
inline constexpr int32_t kPanelBoxRight = 300, kPanelBoxBottom = 196;
inline constexpr uint8_t kPanelShade = 15;
inline constexpr uint8_t kPanelRule = 5;

// The rule and the shade inside it, over whatever the picture holds there.
void DrawPanelBox();
// The width of `text` in the game's font.
int32_t PanelTextWidth(const std::string& text);
// `text` centred across the picture at line `y`.
void DrawCentred(int32_t y, const std::string& text);
// `text` ending at column `right`.
void DrawRight(int32_t right, int32_t y, const std::string& text);
// The blinking marker of the chosen row at `y`, at column `x`; `blink` counts
// the frames drawn.
void DrawRowMarker(int32_t x, int32_t y, int32_t blink);

}  // namespace krolan

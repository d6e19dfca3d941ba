// A small proportional pixel font for credit lines, title texts and sheet labels.
// Capitals are 7 rows tall; lowercase descenders reach two rows lower (9 rows in all).
#pragma once
#include <string>

#include "common/canvas.h"

namespace data::scenery {

constexpr int kPixelFontRows = 9;

// Width in font pixels of `text` at scale 1 (one pixel of spacing between glyphs).
int PixelTextWidth(const std::string& text);

// Draws `text` into a new mask canvas of colour `c`, every font pixel a
// `scale` x `scale` block. The canvas is exactly as wide as the text and
// kPixelFontRows * scale tall.
Canvas RenderPixelText(const std::string& text, int scale, uint8_t c = 1);

// Draws `text` straight into `canvas` at (x, y), top of the capitals at y.
void DrawPixelText(Canvas& canvas, int x, int y, const std::string& text, uint8_t c, int scale = 1);

}  // namespace data::scenery

/*
 * Draws the shared parts of the panel pages straight into the display's picture: box, text and row
 * marker. Text is placed by summing glyph widths first, so centring and right alignment follow the
 * font's varying widths.
 */
#include "shell/panel_drawing.h"

#include <cstring>

#include "flow/game_flow.h"
#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"

namespace krolan {

namespace {
constexpr int32_t kWidth = 320;
}  // namespace

void DrawPanelBox() {
    for (int32_t y = kPanelBoxTop; y < kPanelBoxBottom; ++y) {
        uint8_t* row = display.PixelAt(0, y);
        const bool edge = y == kPanelBoxTop || y == kPanelBoxBottom - 1;
        std::memset(row + kPanelBoxLeft, kPanelRule, size_t(kPanelBoxRight - kPanelBoxLeft));
        // The first and last rows stay solid rule; on the others the shade covers 278 of the 280
        // pixels, leaving the rule at columns 20 and 299.
        if (!edge)
            std::memset(row + kPanelBoxLeft + 1, kPanelShade,
                        size_t(kPanelBoxRight - kPanelBoxLeft - 2));
    }
}

int32_t PanelTextWidth(const std::string& text) {
    int32_t width = 0;
    for (char c : text) width += font.Glyph(c).width;
    return width;
}

void DrawCentred(int32_t y, const std::string& text) {
    font.DrawText((kWidth - PanelTextWidth(text)) / 2, y, text.c_str());
}

void DrawRight(int32_t right, int32_t y, const std::string& text) {
    font.DrawText(right - PanelTextWidth(text), y, text.c_str());
}

void DrawRowMarker(int32_t x, int32_t y, int32_t blink) {
    display.BlitSprite(x, y + 2, BankFrame(BankSystem, BlinkFrame(blink)));
}

}  // namespace krolan

// Stand-in sprite banks and font whose frames are single rows of one colour
// each, so a test can tell from the work buffer what was drawn where.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "video/display.h"
#include "video/font.h"
#include "video/sprite_bank.h"

namespace krolan::testing {

// Colours: a bank's frame i is drawn in base + i; each glyph in its own colour.
constexpr uint8_t kSystemBase = 1;
constexpr uint8_t kLogoBase = 30;
constexpr uint8_t kLargeCharsBase = 40;
constexpr uint8_t kStaffBase = 60;
constexpr uint8_t kOpeningBase = 90;
constexpr uint8_t kGlyphBase = 150;
constexpr uint8_t kBlank = 0;

inline uint8_t GlyphColour(char ch) {
    return uint8_t(kGlyphBase + (ch - 32));
}

class FakeArt {
  public:
    FakeArt() {
        Make(BankSystem, 27, kSystemBase, FrameCodingRuns);
        Make(BankLogo, 4, kLogoBase, FrameCodingRuns);
        Make(BankLargeChars, 10, kLargeCharsBase, FrameCodingRuns);
        Make(BankStaff, 18, kStaffBase, FrameCodingRuns);
        Make(BankOpening, 3, kOpeningBase, FrameCodingRaw);
        glyphs.resize(95);
        for (int i = 0; i < 95; ++i) glyphs[i] = Frame(1, uint8_t(kGlyphBase + i), FrameCodingRuns);
        savedGlyphs = font.glyphs;
        savedGlyphCount = font.glyphCount;
        font.glyphs = glyphs.data();
        font.glyphCount = 95;
    }
    ~FakeArt() {
        for (auto& s : saved) spriteBanks[s.first] = s.second;
        font.glyphs = savedGlyphs;
        font.glyphCount = savedGlyphCount;
    }

    struct Pixel {
        int32_t x, y;
        uint8_t colour;
    };
    // Blanks the whole work buffer, margins included.
    static void Blank() {
        std::memset(display.bufferBase, kBlank, size_t(display.bufferPitch) * display.bufferHeight);
    }
    // Every drawn pixel of the work buffer, in screen coordinates, row by row.
    static std::vector<Pixel> Drawn() {
        std::vector<Pixel> found;
        for (int32_t y = -Display::kMarginY; y < 200 + Display::kMarginY; ++y)
            for (int32_t x = -Display::kMarginX; x < 320 + Display::kMarginX; ++x) {
                uint8_t c = *display.PixelAt(x, y);
                if (c != kBlank) found.push_back({x, y, c});
            }
        return found;
    }
    static bool Has(const std::vector<Pixel>& drawn, uint8_t colour) {
        for (const Pixel& p : drawn)
            if (p.colour == colour) return true;
        return false;
    }
    static bool HasAt(const std::vector<Pixel>& drawn, int32_t x, int32_t y, uint8_t colour) {
        for (const Pixel& p : drawn)
            if (p.x == x && p.y == y && p.colour == colour) return true;
        return false;
    }

  private:
    // Frame i of a bank is i + 1 pixels wide and one high.
    void Make(SpriteBankId id, int32_t count, uint8_t base, FrameCoding coding) {
        saved.push_back({id, spriteBanks[id]});
        auto& frames = banks[id];
        frames.clear();
        for (int32_t i = 0; i < count; ++i)
            frames.push_back(Frame(i + 1, uint8_t(base + i), coding));
        spriteBanks[id].frames = frames.data();
        spriteBanks[id].count = count;
    }
    SpriteFrame Frame(int32_t width, uint8_t colour, FrameCoding coding) {
        std::vector<uint8_t>& bytes = pixels.emplace_back();
        if (coding == FrameCodingRuns) bytes.push_back(uint8_t(width));
        for (int32_t i = 0; i < width; ++i) bytes.push_back(colour);
        SpriteFrame f;
        f.width = width;
        f.height = 1;
        f.data = bytes.data();
        f.dataSize = int32_t(bytes.size());
        return f;
    }

    std::vector<SpriteFrame> banks[BankCount];
    std::vector<SpriteFrame> glyphs;
    // Stable addresses: frames point into these.
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<std::pair<SpriteBankId, SpriteBank>> saved;
    SpriteFrame* savedGlyphs = nullptr;
    int32_t savedGlyphCount = 0;
};

}  // namespace krolan::testing

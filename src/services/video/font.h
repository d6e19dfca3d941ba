// Text and numbers drawn with the glyphs of the font's own bank.
#pragma once
#include <cstdint>

#include "video/sprite_bank.h"

namespace krolan {

class Font {
  public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyphs are a sprite bank; a bank that fails to load keeps the old one.
    bool Load(const char* fileName);
    bool Parse(const uint8_t* data, size_t size);
    // Each returns the x after the text. A glyph the bank lacks (no bank loaded,
    // or a bank shorter than 95 frames) draws nothing and has width 0.
    int32_t DrawText(int32_t x, int32_t y, const char* text);
    int32_t DrawTextInCells(int32_t x, int32_t y, const char* text, int32_t cellWidth);
    int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t cellWidth);
    // At least `digits` digits, zero-padded, in cells of 10 pixels; counts
    // outside 1..9 are taken as the nearest of them.
    int32_t DrawNumberPadded(int32_t x, int32_t y, int32_t value, int32_t digits);

    // The frame of character ch: ch - 32 for 32..126, glyph 0 (the space) for
    // every other character, the bytes above 127 included.
    const SpriteFrame& Glyph(char ch) const;

    SpriteFrame* glyphs = nullptr;
    int32_t glyphCount = 0;

  private:
    bool Take(SpriteFrame* frames, int32_t count);
};

// The global object, defined with the others in the composition root.
extern Font font;

}  // namespace krolan

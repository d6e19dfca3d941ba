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

    bool Load(const char* fileName);
    int32_t DrawText(int32_t x, int32_t y, const char* text);
    int32_t DrawTextInCells(int32_t x, int32_t y, const char* text, int32_t cellWidth);
    int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t cellWidth);
    int32_t DrawNumberPadded(int32_t x, int32_t y, int32_t value, int32_t digits);

    SpriteFrame* glyphs = nullptr;
    int32_t glyphCount = 0;
};

}  // namespace krolan

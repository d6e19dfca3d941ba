/*
 * Draws text and numbers on the global display from a sprite bank the object owns. Both loaders
 * end in Take, which swaps a bank in only once it has been read. Drawing looks each character up
 * with Glyph and moves x on by the glyph's width or by a fixed cell; numbers are formatted first,
 * then drawn in cells.
 */
#include "video/font.h"

#include <algorithm>
#include <cstdio>

#include "video/display.h"

namespace krolan {

Font::~Font() {
    FreeSpriteBank(glyphs, glyphCount);
}

bool Font::Load(const char* fileName) {
    int32_t count = 0;
    SpriteFrame* frames = LoadSpriteBank(fileName, &count);
    return Take(frames, count);
}

bool Font::Parse(const uint8_t* data, size_t size) {
    int32_t count = 0;
    SpriteFrame* frames = ParseSpriteBank(data, size, &count);
    return Take(frames, count);
}

bool Font::Take(SpriteFrame* frames, int32_t count) {
    // Returning before the free is what keeps the old bank when a load fails.
    if (!frames) return false;
    FreeSpriteBank(glyphs, glyphCount);
    glyphs = frames;
    glyphCount = count;
    return true;
}

const SpriteFrame& Font::Glyph(char ch) const {
    static const SpriteFrame missing;
    // The cast gives the same result whether plain char is signed or not: byte 200 becomes -56 and
    // falls to index 0, while 'A' (65) gives 33.
    const int32_t code = static_cast<signed char>(ch);
    const int32_t index = code >= 32 && code <= 126 ? code - 32 : 0;
    if (!glyphs || index >= glyphCount) return missing;
    return glyphs[index];
}

int32_t Font::DrawText(int32_t x, int32_t y, const char* text) {
    for (; *text != '\0'; ++text) {
        const SpriteFrame& glyph = Glyph(*text);
        display.BlitSprite(x, y, glyph);
        x += glyph.width;
    }
    return x;
}

int32_t Font::DrawTextInCells(int32_t x, int32_t y, const char* text, int32_t cellWidth) {
    for (; *text != '\0'; ++text) {
        const SpriteFrame& glyph = Glyph(*text);
        // Centres the glyph: width 7 in a cell of 10 starts 1 pixel in.
        display.BlitSprite(x + (cellWidth - glyph.width) / 2, y, glyph);
        x += cellWidth;
    }
    return x;
}

int32_t Font::DrawNumber(int32_t x, int32_t y, int32_t value, int32_t cellWidth) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%ld", long(value));
    return DrawTextInCells(x, y, buffer, cellWidth);
}

int32_t Font::DrawNumberPadded(int32_t x, int32_t y, int32_t value, int32_t digits) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%0*ld", int(std::clamp(digits, 1, 9)), long(value));
    return DrawTextInCells(x, y, buffer, 10);
}

}  // namespace krolan

// The bitmap font: glyph mapping, advances, cell centring and the number
// printers, drawn into the global display's work buffer.
#include "video/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "video/display.h"
#include "video_fixtures.h"

namespace krolan {
namespace {

using videotest::Bytes;
using videotest::Frame;
using videotest::TempDir;

// A font of 95 glyphs: glyph g is (g % 5 + 2) pixels wide and one row high,
// filled with index g + 1, so what lands where tells which glyph was drawn.
// Glyph 33 ('A') is 13 wide, glyph 22 ('6') 6 wide.
int GlyphWidth(int g) {
    return g == 33 ? 13 : g == 22 ? 6 : g % 5 + 2;
}

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Bytes file = Bytes().U16(95);
        for (int g = 0; g < 95; ++g) {
            int w = GlyphWidth(g);
            file.U16(w).U16(1).U16(0).U16(0).U32(uint32_t(w + 1)).U8(w).Fill(size_t(w), g + 1);
        }
        ASSERT_TRUE(font.Load(dir.Write("font1.spr", file).c_str()));
        std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    }
    void TearDown() override {
        FreeSpriteBank(font.glyphs, font.glyphCount);
        font.glyphs = nullptr;
        font.glyphCount = 0;
    }
    // Glyph numbers along screen row y from x0 to x1 (0 where nothing was drawn).
    std::vector<int> Row(int32_t x0, int32_t x1, int32_t y = 50) {
        std::vector<int> out;
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t v = *display.PixelAt(x, y);
            out.push_back(v == 0xEE ? -1 : v - 1);
        }
        return out;
    }
    TempDir dir;
};

TEST_F(FontTest, DrawTextAdvancesByEachGlyphsWidth) {
    EXPECT_EQ(10 + 13 + GlyphWidth(34), font.DrawText(10, 50, "AB"));
    EXPECT_EQ(33, Row(10, 11)[0]);
    EXPECT_EQ(34, Row(23, 24)[0]);
    EXPECT_EQ(7, font.DrawText(7, 50, ""));
}

TEST_F(FontTest, CharactersOutsidePrintableAsciiDrawTheSpaceGlyph) {
    for (char ch : {'\t', '\n', char(127), char(200), char(31)}) {
        SetUp();
        const char text[] = {ch, '\0'};
        EXPECT_EQ(20 + GlyphWidth(0), font.DrawText(20, 50, text)) << int(ch);
        EXPECT_EQ(0, Row(20, 21)[0]) << int(ch);
    }
    EXPECT_EQ(&font.glyphs[94], &font.Glyph('~'));
    EXPECT_EQ(&font.glyphs[0], &font.Glyph(char(-1)));
}

TEST_F(FontTest, CellsCentreTheGlyphTruncatingTowardZero) {
    EXPECT_EQ(100 + 20, font.DrawTextInCells(100, 50, "6A", 10));
    // '6' (6 wide) starts 2 pixels into its cell; 'A' (13 wide) 1 pixel before its own.
    EXPECT_EQ((std::vector<int>{-1, -1, 22, 22, 22, 22, 22, 22, -1}), Row(100, 109));
    EXPECT_EQ(33, Row(109, 110)[0]);
    EXPECT_EQ(33, Row(121, 122)[0]);
    EXPECT_EQ(-1, Row(122, 123)[0]);
}

TEST_F(FontTest, NumbersPrintInCells) {
    struct Case {
        int32_t value, digits;
        std::string text;
    } cases[] = {
        {1234, 9, "000001234"},        {-5, 3, "-05"}, {0, 1, "0"},
        {123456, 3, "123456"},         {7, 0, "7"},    {7, 12, "000000007"},
        {INT32_MIN, 9, "-2147483648"},
    };
    for (const Case& c : cases) {
        SetUp();
        int32_t end = font.DrawNumberPadded(4, 50, c.value, c.digits);
        EXPECT_EQ(4 + 10 * int32_t(c.text.size()), end) << c.value;
        for (size_t i = 0; i < c.text.size(); ++i) {
            int g = c.text[i] - 32;
            int32_t cellStart = 4 + 10 * int32_t(i);
            EXPECT_EQ(g, Row(cellStart + (10 - GlyphWidth(g)) / 2, cellStart + 10)[0])
                << c.value << " character " << i;
        }
    }
    SetUp();
    EXPECT_EQ(20, font.DrawNumber(10, 50, 0, 10));
    EXPECT_EQ(16, Row(10 + (10 - GlyphWidth(16)) / 2, 20)[0]);
    EXPECT_EQ(10 + 3 * 8, font.DrawNumber(10, 60, -42, 8));
}

TEST(FontWithoutGlyphs, DrawsNothingAndKeepsTheCells) {
    Font empty;
    std::memset(display.bufferBase, 0xEE, size_t(display.bufferPitch) * display.bufferHeight);
    EXPECT_EQ(30, empty.DrawText(30, 40, "Game Start"));
    EXPECT_EQ(30 + 90, empty.DrawNumberPadded(30, 40, 1234, 9));
    TempDir dir;
    EXPECT_FALSE(empty.Load(dir.Path("font1.spr").c_str()));
    // A bank shorter than the character set: the missing glyphs draw nothing.
    Bytes file = Bytes().U16(1);
    Frame(file, 3, 1, 0, 0, {3, 5, 5, 5});
    Font small;
    ASSERT_TRUE(small.Load(dir.Write("small.spr", file).c_str()));
    EXPECT_EQ(30 + 3, small.DrawText(30, 40, "A "));
    for (int i = 0; i < display.bufferPitch * display.bufferHeight; ++i) {
        uint8_t v = display.bufferBase[i];
        ASSERT_TRUE(v == 0xEE || v == 5);
    }
    EXPECT_EQ(5, *display.PixelAt(32, 40));
}

}  // namespace
}  // namespace krolan

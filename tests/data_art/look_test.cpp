// The palette, the font and the colour rules the art depends on, read back
// through the game's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "art_files.h"
#include "video/display.h"
#include "video/font.h"

namespace {

using art_test::Frame;
using art_test::LoadBank;

// The weights add up to 1000, so a grey keeps its own level: (80, 80, 80) gives 80. The division
// drops the fraction.
struct Rgb {
    int r, g, b;
    int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// Returns the palette as the game holds it after loading. A failed load gives an empty vector, so
// the palette tests assert 256 entries before they index it.
std::vector<Rgb> GamePalette() {
    krolan::Display display;
    std::vector<Rgb> out;
    if (!display.LoadPalette(art_test::DataPath("krolan.pal").c_str())) return out;
    for (const auto& e : display.basePalette) out.push_back({e.red, e.green, e.blue});
    return out;
}

// The file is 256 entries of three bytes. The 0 to 63 limit is checked on the raw bytes, the
// colours on the palette the game loaded from them.
TEST(PaletteFile, HoldsSixBitLevelsWithTheFixedIndices) {
    std::vector<uint8_t> bytes = art_test::ReadBytes(art_test::DataPath("krolan.pal"));
    ASSERT_EQ(bytes.size(), 768u);
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_LE(bytes[i], 63) << "byte " << i;
    std::vector<Rgb> pal = GamePalette();
    ASSERT_EQ(pal.size(), 256u);
    EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0) << "index 0 is black";
    EXPECT_LE(std::max({pal[15].r, pal[15].g, pal[15].b}), 24) << "the clear colour is near black";
}

// Indices 1 to 8 form one short ramp, and each block of 16 from index 16 on is another. Neighbours
// may be equally bright.
TEST(PaletteFile, RampsRunFromDarkToLight) {
    std::vector<Rgb> pal = GamePalette();
    ASSERT_EQ(pal.size(), 256u);
    for (int i = 2; i <= 8; ++i) EXPECT_GE(pal[size_t(i)].Luma(), pal[size_t(i - 1)].Luma()) << i;
    for (int ramp = 16; ramp < 256; ramp += 16) {
        for (int k = 1; k < 16; ++k)
            EXPECT_GE(pal[size_t(ramp + k)].Luma(), pal[size_t(ramp + k - 1)].Luma())
                << "index " << ramp + k;
        // The steps alone would accept a flat ramp, so the two ends must also lie more than 80
        // apart.
        EXPECT_GT(pal[size_t(ramp + 15)].Luma() - pal[size_t(ramp)].Luma(), 80) << "ramp " << ramp;
    }
}

// The seven bullet styles share their colours; each has a shape of its own,
// and its four frames animate.
TEST(EnemyShotArt, EachBallStyleHasItsOwnShapeAndAnimates) {
    // Frames are stored style by style, four to each: style 2 has frames 8 to 11.
    art_test::Bank bank = LoadBank("ball.spr");
    ASSERT_EQ(bank.count, 28);
    // Only opaque or transparent is kept for each pixel, so two styles that differ just in colour
    // count as one shape and leave fewer than seven in the set.
    std::set<std::vector<bool>> shapes;
    for (int style = 0; style < 7; ++style) {
        const Frame& first = bank.frames[size_t(style * 4)];
        std::vector<bool> shape;
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x) shape.push_back(first.pixels.Get(x, y) != 0);
        shapes.insert(shape);
        bool differ = false;
        // One frame that differs from the style's first is enough.
        for (int f = 1; f < 4; ++f)
            differ = differ ||
                     bank.frames[size_t(style * 4 + f)].pixels.Pixels() != first.pixels.Pixels();
        EXPECT_TRUE(differ) << "style " << style;
    }
    EXPECT_EQ(shapes.size(), 7u);
}

// Glyphs follow the character codes from the space, so the index is the code minus 32: '0' is
// glyph 16, 'A' is 33 and '~' is 94, the last.
TEST(FontArt, HoldsPrintableAsciiWithNarrowDigitsAndReadableLetters) {
    krolan::Font font;
    ASSERT_TRUE(font.Load(art_test::DataPath("font1.spr").c_str()));
    ASSERT_EQ(font.glyphCount, 95);
    for (char d = '0'; d <= '9'; ++d) {
        EXPECT_LE(font.glyphs[d - 32].width, 10) << d;
        EXPECT_EQ(font.glyphs[d - 32].width, font.glyphs['0' - 32].width)
            << "digits line up: " << d;
    }
    art_test::Bank bank = LoadBank("font1.spr");
    ASSERT_EQ(bank.count, 95);
    // Finds the first and last rows with ink and returns the height between them, both included. A
    // glyph without ink keeps 100 and -1 and returns -100, which fails the lower limit below.
    auto inkRows = [&](char ch, int* top, int* bottom) {
        const Frame& f = bank.frames[size_t(ch - 32)];
        *top = 100;
        *bottom = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (uint8_t c = f.pixels.Get(x, y);
                    c == 10 || c >= 240) {  // the ink, not its shadow
                    *top = std::min(*top, y);
                    *bottom = std::max(*bottom, y);
                }
        return *bottom - *top + 1;
    };
    int top, bottom;
    for (char ch = 'A'; ch <= 'Z'; ++ch) {
        int rows = inkRows(ch, &top, &bottom);
        EXPECT_GE(rows, 5) << ch;
        EXPECT_LE(rows, 8) << ch;
    }
    int baseline;
    // 'x' stands on the line without going below it, so its lowest ink row serves as the baseline.
    inkRows('x', &top, &baseline);
    for (char ch : {'g', 'j', 'p', 'q', 'y'}) {
        inkRows(ch, &top, &bottom);
        EXPECT_GT(bottom, baseline) << ch << " has a descender";
    }
    // One pixel of spacing: the last column holds no ink, only shadow.
    for (int g = 1; g < 95; ++g) {
        const Frame& f = bank.frames[size_t(g)];
        for (int y = 0; y < f.height; ++y) {
            uint8_t c = f.pixels.Get(f.width - 1, y);
            EXPECT_FALSE(c == 10 || c >= 240)
                << "glyph " << char(g + 32) << " has ink in its spacing column";
        }
    }
    // Distinct letters look distinct.
    std::set<std::vector<uint8_t>> shapes;
    // Glyph 0, the space, is left out, so 94 glyphs must give 94 different pictures.
    for (int g = 1; g < 95; ++g) shapes.insert(bank.frames[size_t(g)].pixels.Pixels());
    EXPECT_EQ(shapes.size(), 94u);
}

TEST(EffectArt, ExplosionSwellsThenFades) {
    std::vector<Rgb> pal = GamePalette();
    art_test::Bank bank = LoadBank("explo.spr");
    ASSERT_EQ(bank.count, 15);
    // Counts opaque pixels, whatever their colour.
    auto area = [](const Frame& f) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) n += f.pixels.Get(x, y) != 0;
        return n;
    };
    // Counts opaque pixels whose palette colour has a luma above 170; index 0 is transparent and
    // is skipped.
    auto bright = [&](const Frame& f) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (uint8_t c = f.pixels.Get(x, y)) n += pal[c].Luma() > 170;
        return n;
    };
    // Each of the frames 1 to 7 must cover strictly more than the one before it.
    for (int i = 1; i < 8; ++i)
        EXPECT_GT(area(bank.frames[size_t(i)]), area(bank.frames[size_t(i - 1)])) << i;
    // The quarter is a whole-number division: with 40 bright pixels in frame 5, frame 14 may have
    // at most 9.
    EXPECT_LT(bright(bank.frames[14]), bright(bank.frames[5]) / 4);
    // Explosions are placed by their centre.
    for (const Frame& f : bank.frames) {
        // Offset plus half the size is where the centre falls from the drawing point: width 33
        // with offset -16 gives -16 + 16 = 0. Two pixels either way are allowed.
        EXPECT_NEAR(f.offsetX + f.width / 2, 0, 2);
        EXPECT_NEAR(f.offsetY + f.height / 2, 0, 2);
    }
}

TEST(EffectArt, DebrisPiecesTumbleThroughTheirFrames) {
    art_test::Bank bank = LoadBank("broken.spr");
    ASSERT_EQ(bank.count, 85);
    // The first frame of each piece; a piece ends where the next begins, and the last ends at 85.
    // Piece 0 has frames 0 to 4, so frames 1 to 4 are each compared with the one before, and no
    // comparison crosses from one piece to another.
    const int first[18] = {0, 5, 12, 17, 23, 27, 33, 37, 43, 47, 51, 57, 61, 65, 71, 75, 79, 82};
    for (int p = 0; p < 18; ++p) {
        int end = p < 17 ? first[p + 1] : 85;
        for (int k = first[p] + 1; k < end; ++k)
            EXPECT_NE(bank.frames[size_t(k)].pixels.Pixels(),
                      bank.frames[size_t(k - 1)].pixels.Pixels())
                << "piece " << p << " stands still at frame " << k;
    }
}

}  // namespace

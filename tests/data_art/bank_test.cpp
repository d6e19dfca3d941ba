// Every bank the art module writes loads through the game's loader, holds the
// frames the game draws, and every frame decodes to exactly its size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "art_files.h"
#include "video/display.h"

namespace {

using art_test::Bank;
using art_test::LoadBank;

struct BankCase {
    const char* file;
    int frames;
};

const BankCase kBanks[] = {
    {"player.spr", 5},   {"option.spr", 8},  {"item.spr", 16},  {"enemy.spr", 9},
    {"fcannon.spr", 13}, {"blaser.spr", 24}, {"sshot.spr", 11}, {"ball.spr", 28},
    {"laser.spr", 3},    {"explo.spr", 15},  {"damage.spr", 8}, {"broken.spr", 85},
    {"system.spr", 27},  {"font1.spr", 95},
};

class BankFileTest : public testing::TestWithParam<BankCase> {};

TEST_P(BankFileTest, LoadsWithItsFrameCountAndEveryFrameDecodesExactly) {
    const BankCase& c = GetParam();
    Bank bank = LoadBank(c.file);
    ASSERT_TRUE(bank.loaded) << c.file;
    EXPECT_EQ(bank.count, c.frames) << c.file;
    for (size_t i = 0; i < bank.frames.size(); ++i) {
        const art_test::Frame& f = bank.frames[i];
        // The loader empties frames whose codes do not fit; ours must all survive.
        EXPECT_GT(f.width, 0) << c.file << " frame " << i;
        EXPECT_GT(f.height, 0) << c.file << " frame " << i;
        EXPECT_TRUE(f.decoded) << c.file << " frame " << i << ": codes must cover each row exactly";
        bool any = false;
        for (int y = 0; y < f.height && !any; ++y)
            for (int x = 0; x < f.width && !any; ++x) any = f.pixels.Get(x, y) != 0;
        bool space = std::string(c.file) == "font1.spr" && i == 0;
        EXPECT_TRUE(any || space) << c.file << " frame " << i << " is blank";
    }
}

// The file holds exactly its frame records: nothing missing, nothing after them.
TEST_P(BankFileTest, FileIsExactlyItsRecords) {
    const BankCase& c = GetParam();
    std::vector<uint8_t> bytes = art_test::ReadBytes(art_test::DataPath(c.file));
    ASSERT_GE(bytes.size(), 2u);
    size_t at = 2;
    int count = int16_t(bytes[0] | bytes[1] << 8);
    for (int i = 0; i < count; ++i) {
        ASSERT_LE(at + 12, bytes.size()) << c.file << " frame " << i;
        uint32_t size = bytes[at + 8] | bytes[at + 9] << 8 | bytes[at + 10] << 16 |
                        uint32_t(bytes[at + 11]) << 24;
        at += 12 + size;
    }
    EXPECT_EQ(at, bytes.size()) << c.file;
}

// Drawn by the game's blitter, a frame writes exactly its decoded opaque pixels
// at its offsets and nothing else: a row that overshot would shift the rest.
TEST_P(BankFileTest, BlitsExactlyItsPixels) {
    const BankCase& c = GetParam();
    Bank bank = LoadBank(c.file);
    ASSERT_TRUE(bank.loaded);
    int32_t count = 0;
    krolan::SpriteFrame* frames =
        krolan::LoadSpriteBank(art_test::DataPath(c.file).c_str(), &count);
    ASSERT_NE(frames, nullptr);
    krolan::Display display;
    const int x = 150, y = 120, sentinel = 0xEE;
    for (int32_t i = 0; i < count; ++i) {
        std::memset(display.bufferBase, sentinel,
                    size_t(display.bufferPitch) * display.bufferHeight);
        display.BlitSprite(x, y, frames[i]);
        const art_test::Frame& f = bank.frames[size_t(i)];
        int mismatches = 0;
        for (int sy = -130; sy < 300; ++sy)
            for (int sx = -100; sx < 400; ++sx) {
                int px = sx - x - f.offsetX, py = sy - y - f.offsetY;
                uint8_t want = f.pixels.Get(px, py) ? f.pixels.Get(px, py) : uint8_t(sentinel);
                if (*display.PixelAt(sx, sy) != want) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.file << " frame " << i;
    }
    krolan::FreeSpriteBank(frames, count);
}

INSTANTIATE_TEST_SUITE_P(Banks, BankFileTest, testing::ValuesIn(kBanks),
                         [](const testing::TestParamInfo<BankCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

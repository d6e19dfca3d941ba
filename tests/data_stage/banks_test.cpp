// The scenery banks load through the game's loader, decode exactly, and fit
// the places the scenes draw them at.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenery_files.h"

namespace scenery_test {
namespace {

struct BankCase {
    const char* file;
    int32_t frames;
};
void PrintTo(const BankCase& c, std::ostream* os) {
    *os << c.file;
}

class SceneryBank : public ::testing::TestWithParam<BankCase> {};

TEST_P(SceneryBank, LoadsWithEveryFrameDecodingToItsWidth) {
    LoadedBank bank = LoadRunBank(GetParam().file);
    ASSERT_TRUE(bank.loaded) << GetParam().file;
    EXPECT_EQ(bank.count, GetParam().frames);
    for (size_t i = 0; i < bank.frames.size(); ++i) {
        const Decoded& f = bank.frames[i];
        EXPECT_TRUE(f.decoded) << GetParam().file << " frame " << i;
        EXPECT_GT(f.width, 0) << i;
        EXPECT_GT(f.height, 0) << i;
        // A frame that is mostly empty is a drawing that went wrong.
        EXPECT_GT(f.Opaque(), f.width * f.height / 10) << GetParam().file << " frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenery, SceneryBank,
                         ::testing::Values(BankCase{"staff.spr", 18}, BankCase{"lchar.spr", 10},
                                           BankCase{"logo.spr", 4}));

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

Rect Placed(const Decoded& f, int x, int y) {
    return {x + f.offsetX, y + f.offsetY, x + f.offsetX + f.width, y + f.offsetY + f.height};
}

bool OnScreen(const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= 320 && r.bottom <= 200;
}

TEST(StaffLines, OpeningCreditsFitAboveTheirNamesOnScreen) {
    LoadedBank staff = LoadRunBank("staff.spr");
    ASSERT_EQ(staff.count, 18);
    for (int credit = 0; credit <= 4; ++credit) {
        Rect role = Placed(staff.frames[size_t(credit)], 40, 80);
        Rect name = Placed(staff.frames[credit < 4 ? 7 : 8], 50, 96);
        EXPECT_TRUE(OnScreen(role)) << credit;
        EXPECT_TRUE(OnScreen(name)) << credit;
        EXPECT_LE(role.bottom, name.top) << "credit " << credit << " overlaps the line under it";
    }
}

TEST(StaffLines, EndingLinesCentreWithoutTouching) {
    LoadedBank staff = LoadRunBank("staff.spr");
    ASSERT_EQ(staff.count, 18);
    for (size_t i = 0; i < staff.frames.size(); ++i) {
        const Decoded& f = staff.frames[i];
        // Lines are 20 px apart and centred by their width alone.
        EXPECT_EQ(f.offsetX, 0) << i;
        EXPECT_EQ(f.offsetY, 0) << i;
        EXPECT_LE(f.height, 20) << i;
        EXPECT_LE(f.width, 320) << i;
    }
}

TEST(LargeLetters, ShareOneHeightAndStayInsideTheWorkBuffer) {
    LoadedBank letters = LoadRunBank("lchar.spr");
    ASSERT_EQ(letters.count, 10);
    for (const Decoded& f : letters.frames) {
        EXPECT_EQ(f.height, letters.frames[0].height);
        EXPECT_EQ(f.offsetY, 0);
        // The blitter drops a frame whole once it passes the buffer's margins
        // (140 px left and right, 170 above and below): a letter no larger
        // than a margin is off the screen by then, so it never pops.
        EXPECT_LE(f.width, 140);
        EXPECT_LE(f.height, 170);
    }
    // The column stands at x 140 plus these offsets; a letter beyond the
    // buffer's 140-pixel margin would not be drawn at all.
    const int columnFrames[6] = {7, 2, 6, 1, 3, 0}, columnOffsets[6] = {15, 12, 0, 10, 58, 1};
    for (int k = 0; k < 6; ++k) {
        Rect r = Placed(letters.frames[size_t(columnFrames[k])], 140 + columnOffsets[k], 0);
        EXPECT_GE(r.left, 0) << k;
        EXPECT_LE(r.right, 320) << k;
    }
}

TEST(Logo, EmblemIsCentredOnItsDrawPoint) {
    LoadedBank logo = LoadRunBank("logo.spr");
    ASSERT_EQ(logo.count, 4);
    const Decoded& emblem = logo.frames[0];
    EXPECT_NEAR(emblem.offsetX, -emblem.width / 2, 1);
    EXPECT_NEAR(emblem.offsetY, -emblem.height / 2, 1);
    EXPECT_TRUE(OnScreen(Placed(emblem, 160, 100)));
}

TEST(Logo, TitlePicturesStayOnScreenAndClearOfTheMenu) {
    LoadedBank logo = LoadRunBank("logo.spr");
    ASSERT_EQ(logo.count, 4);
    const Rect logotype = Placed(logo.frames[1], 160, 86);
    const Rect subtitle = Placed(logo.frames[2], 240, 110);
    const Rect footer = Placed(logo.frames[3], 160, 184);
    // The menu: the cursor at x 96 and the texts at (116, 140) and (116, 156), 8 rows each.
    const Rect menu = {96, 140, 200, 164};
    for (const Rect& r : {logotype, subtitle, footer}) {
        EXPECT_TRUE(OnScreen(r));
        bool overlaps = r.left < menu.right && menu.left < r.right && r.top < menu.bottom &&
                        menu.top < r.bottom;
        EXPECT_FALSE(overlaps);
    }
    EXPECT_LE(logotype.bottom, subtitle.top + 4);  // the subtitle hangs under the logotype
    EXPECT_GE(footer.top, menu.bottom);
}

TEST(OpeningPictures, AreThreeRawFullScreenFrames) {
    int32_t count = 0;
    krolan::SpriteFrame* frames =
        krolan::LoadSpriteBank(DataPath("opening.img").c_str(), &count, krolan::FrameCodingRaw);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(frames[i].width, 320);
        EXPECT_EQ(frames[i].height, 200);
        EXPECT_EQ(frames[i].dataSize, 64000);
        EXPECT_EQ(frames[i].offsetX, 0);
        EXPECT_EQ(frames[i].offsetY, 0);
        // A full-screen picture uses many colours; one flat colour means a blank.
        int colours[256] = {};
        for (int p = 0; p < frames[i].dataSize; ++p) colours[frames[i].data[p]] = 1;
        EXPECT_GT(std::count(colours, colours + 256, 1), 24) << "picture " << i;
    }
    krolan::FreeSpriteBank(frames, count);
}

}  // namespace
}  // namespace scenery_test

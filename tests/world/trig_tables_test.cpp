/*
 * Checks the trigonometry tables and the random generator against fixed expected numbers. A full
 * turn is 1024 units, so 256 is a quarter turn, and sine and cosine are scaled by 65536. The
 * trigonometry tests share one constant table object, built on first use.
 */
#include "world/trig_tables.h"

#include <gtest/gtest.h>

#include "world/random.h"

namespace krolan {
namespace {

const TrigTables& Tables() {
    static const TrigTables tables;
    return tables;
}

TEST(TrigTablesTest, TableValues) {
    const TrigTables& t = Tables();
    EXPECT_EQ(0, t.sine[0]);
    EXPECT_EQ(46340, t.sine[128]);
    EXPECT_EQ(65536, t.sine[256]);
    EXPECT_EQ(0, t.sine[512]);
    EXPECT_EQ(-65536, t.sine[768]);
    EXPECT_EQ(65536, t.cosine[0]);
    EXPECT_EQ(0, t.cosine[256]);
    EXPECT_EQ(-65536, t.cosine[512]);
    // Index 1024 is a ratio of zero, with 1024 steps per unit on either side. The ends give 100
    // and not the 128 of a true eighth turn, which is why the diagonal (10, 10) below gives 256 -
    // 100 = 156.
    EXPECT_EQ(100, t.arctangent[2048]);
    EXPECT_EQ(-100, t.arctangent[0]);
    EXPECT_EQ(59, t.arctangent[1024 + 512]);
}

TEST(TrigTablesTest, Direction) {
    struct Case {
        int32_t x, y, angle;
    } cases[] = {
        {10, 0, 0},    {0, 10, 256},   {-10, 0, 512},  {0, -10, 768},
        {10, 10, 156}, {10, -10, 868}, {-10, 10, 412}, {-10, -10, 612},
        {10, 1, 12},   {10, -1, 1012}, {100, 50, 59},  {5, -3, 955},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.angle, Tables().Direction(0, 0, c.x, c.y)) << c.x << "," << c.y;
    }
}

TEST(TrigTablesTest, DirectionNeverFallsInTheGapsBetweenAxes) {
    for (int32_t dx = -60; dx <= 60; ++dx) {
        for (int32_t dy = -60; dy <= 60; ++dy) {
            if (dx == 0 && dy == 0) continue;
            int32_t a = Tables().Direction(3, 4, 3 + dx, 4 + dy);
            ASSERT_GE(a, 0);
            ASSERT_LT(a, 1024);
            for (int32_t base : {101, 357, 613, 869}) {
                EXPECT_FALSE(a >= base && a <= base + 54) << dx << "," << dy << " -> " << a;
            }
        }
    }
}

TEST(TrigTablesTest, DirectionBetweenEqualPointsIsDefined) {
    EXPECT_EQ(0, Tables().Direction(7, 7, 7, 7));
}

TEST(TrigTablesTest, Scaling) {
    const TrigTables& t = Tables();
    EXPECT_EQ(3, t.CosScale(0, 3));
    EXPECT_EQ(-3, t.CosScale(512, 3));
    EXPECT_EQ(0, t.CosScale(256, 3));
    // 46340 * 3 = 139020, and shifting that right by 16 leaves 2.
    EXPECT_EQ(2, t.CosScale(128, 3));
    EXPECT_EQ(-3, t.SinScale(768, 3));
    EXPECT_EQ(99, t.CosScale(-1, 100));
    EXPECT_EQ(-1, t.SinScale(1000, 1)) << "the shift rounds a small negative product down";
    EXPECT_EQ(t.CosScale(0, 77), t.CosScale(1024, 77));
    EXPECT_EQ(t.CosScale(0, 77), t.CosScale(-1024, 77));
}

TEST(RandomTest, FirstDrawsFromSeedOne) {
    SetRandSeed(1);
    // seed = seed * 214013 + 2531011, value = (seed >> 16) & 0x7FFF
    EXPECT_EQ(41, Rand());
    EXPECT_EQ(18467, Rand());
    EXPECT_EQ(6334, Rand());
    // Puts the shared generator back to seed 1, so the draws above don't carry over into later
    // tests.
    SetRandSeed(1);
}

}  // namespace
}  // namespace krolan

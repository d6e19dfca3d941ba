// Pictures sit where the game draws them: each one covers the hit boxes the
// actors use at the same drawing point, and the HUD pieces fit their places.
#include <gtest/gtest.h>

#include <algorithm>

#include "art_files.h"

namespace {

using art_test::Box;
using art_test::Frame;
using art_test::LoadBank;

int OpaqueIn(const Frame& f, const Box& b) {
    int n = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) n += f.Opaque(x, y);
    return n;
}

// The picture reaches all four edges of the box and fills most of it.
void ExpectCovers(const Frame& f, const Box& b, const std::string& what, double minShare = 0.6) {
    EXPECT_GT(OpaqueIn(f, {b.left, b.top, b.left + 1, b.bottom}), 0) << what << ": left edge bare";
    EXPECT_GT(OpaqueIn(f, {b.right - 1, b.top, b.right, b.bottom}), 0)
        << what << ": right edge bare";
    EXPECT_GT(OpaqueIn(f, {b.left, b.top, b.right, b.top + 1}), 0) << what << ": top edge bare";
    EXPECT_GT(OpaqueIn(f, {b.left, b.bottom - 1, b.right, b.bottom}), 0)
        << what << ": bottom edge bare";
    double share = double(OpaqueIn(f, b)) / double((b.right - b.left) * (b.bottom - b.top));
    EXPECT_GE(share, minShare) << what;
}

// No opaque pixel lies more than `slack` pixels outside the union of the boxes.
void ExpectNoFarOverhang(const Frame& f, const std::vector<Box>& boxes, int slack,
                         const std::string& what) {
    int far = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!f.pixels.Get(x, y)) continue;
            int dx = x + f.offsetX, dy = y + f.offsetY;
            bool near = false;
            for (const Box& b : boxes)
                near = near || (dx >= b.left - slack && dx < b.right + slack &&
                                dy >= b.top - slack && dy < b.bottom + slack);
            far += !near;
        }
    EXPECT_EQ(far, 0) << what;
}

struct EnemyCase {
    int frame;
    const char* name;
    std::vector<Box> boxes;
};

const EnemyCase kEnemies[] = {
    {0, "backtrack gunship", {{0, 0, 50, 16}}},
    {1, "drift fighter", {{0, 0, 33, 13}}},
    {2, "overtake bomber", {{0, 0, 71, 24}}},
    {3, "fan cruiser", {{0, 0, 87, 42}}},
    {4, "laser cruiser", {{0, 0, 82, 47}}},
    {5, "boss intact", {{6, 17, 84, 57}, {6, 58, 84, 102}, {84, 17, 163, 83}}},
    {6, "boss without its pod", {{6, 17, 84, 83}, {84, 17, 163, 83}}},
    {7, "boss core", {{6, 17, 110, 83}}},
    {8, "spread gunship", {{0, 3, 59, 22}}},
};

TEST(EnemyArt, EveryPictureCoversItsHitBoxes) {
    art_test::Bank bank = LoadBank("enemy.spr");
    ASSERT_EQ(bank.count, 9);
    for (const EnemyCase& c : kEnemies) {
        const Frame& f = bank.frames[size_t(c.frame)];
        for (size_t b = 0; b < c.boxes.size(); ++b)
            ExpectCovers(f, c.boxes[b], std::string(c.name) + " box " + std::to_string(b));
        ExpectNoFarOverhang(f, c.boxes, 10, c.name);
    }
}

TEST(EnemyArt, BossLosesWhatItsPhasesLose) {
    art_test::Bank bank = LoadBank("enemy.spr");
    ASSERT_EQ(bank.count, 9);
    const Box pod = {6, 84, 84, 102};     // below the phase-1 boxes
    const Box prow = {112, 17, 163, 83};  // right of the core's box
    EXPECT_GT(OpaqueIn(bank.frames[5], pod), 0);
    EXPECT_EQ(OpaqueIn(bank.frames[6], pod), 0);
    EXPECT_GT(OpaqueIn(bank.frames[6], prow), 0);
    EXPECT_EQ(OpaqueIn(bank.frames[7], prow), 0);
}

TEST(PlayerArt, ShipCoversItsBodyAndEndsAtTheMuzzleFlash) {
    art_test::Bank ship = LoadBank("player.spr");
    art_test::Bank cannon = LoadBank("fcannon.spr");
    ASSERT_EQ(ship.count, 5);
    ASSERT_EQ(cannon.count, 13);
    for (int i = 0; i < 5; ++i) {
        const Frame& f = ship.frames[size_t(i)];
        ExpectCovers(f, {1, 4, 32, 12}, "ship frame " + std::to_string(i), 0.75);
        // The nose: the rightmost opaque pixel near the ship's centre line lies
        // just behind x + 35, where the flash is drawn.
        int nose = -1000;
        for (int y = 5; y <= 11; ++y)
            for (int x = 20; x < 40; ++x)
                if (f.Opaque(x, y)) nose = std::max(nose, x);
        EXPECT_GE(nose, 32) << "frame " << i;
        EXPECT_LE(nose, 35) << "frame " << i;
    }
    // The flash frames reach back to the nose and centre on the ship's line.
    for (int k = 8; k <= 12; ++k) {
        const Frame& f = cannon.frames[size_t(k)];
        EXPECT_LE(f.offsetX, 0) << k;
        EXPECT_GE(f.offsetX, -3) << k;
        EXPECT_LE(f.offsetY, 0) << k;
        EXPECT_GE(f.offsetY + f.height, 1) << k;
        EXPECT_TRUE(f.Opaque(0, 0) || f.Opaque(1, 0) || f.Opaque(-1, 0))
            << "flash " << k << " has a gap at its centre";
    }
}

// Frames 0 to 4 run from a steep climb to a steep dive: the tail sits lower
// than the nose while climbing and higher while diving, step by step.
TEST(PlayerArt, TiltsRunFromClimbToDive) {
    art_test::Bank ship = LoadBank("player.spr");
    ASSERT_EQ(ship.count, 5);
    auto meanRow = [](const Frame& f, int x0, int x1) {
        double sum = 0;
        int n = 0;
        for (int y = -10; y < 30; ++y)
            for (int x = x0; x < x1; ++x)
                if (f.Opaque(x, y)) {
                    sum += y;
                    ++n;
                }
        return n ? sum / n : 0.0;
    };
    double previous = 1e9;
    for (int i = 0; i < 5; ++i) {
        const Frame& f = ship.frames[size_t(i)];
        double tailBelowNose = meanRow(f, 0, 10) - meanRow(f, 24, 35);
        EXPECT_LT(tailBelowNose, previous) << "frame " << i;
        previous = tailBelowNose;
    }
}

// Shots whose hit box is (0, 0, width, height) of their frame must be drawn
// without offsets, or the box would not be where the shot is seen.
struct ShotCase {
    const char* file;
    std::vector<int> frames;
};

const ShotCase kBoxIsFrame[] = {
    {"fcannon.spr", {0, 1, 2, 3, 4, 5, 6, 7}},
    {"sshot.spr", {0, 1, 5, 6, 7, 8, 9, 10}},
    {"blaser.spr", {19, 20, 21, 22, 23}},
    {"laser.spr", {0, 1, 2}},
    {"option.spr", {0, 1, 2, 3, 4, 5, 6, 7}},
    {"item.spr", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
};

TEST(ShotArt, FramesUsedAsTheirOwnBoxHaveNoOffsets) {
    for (const ShotCase& c : kBoxIsFrame) {
        art_test::Bank bank = LoadBank(c.file);
        ASSERT_TRUE(bank.loaded) << c.file;
        for (int i : c.frames) {
            const Frame& f = bank.frames[size_t(i)];
            EXPECT_EQ(f.offsetX, 0) << c.file << " " << i;
            EXPECT_EQ(f.offsetY, 0) << c.file << " " << i;
            ExpectCovers(f, {0, 0, f.width, f.height},
                         std::string(c.file) + " " + std::to_string(i), 0.3);
        }
    }
}

TEST(ShotArt, FixedSizeBoxesMatchTheirPictures) {
    art_test::Bank items = LoadBank("item.spr");
    art_test::Bank options = LoadBank("option.spr");
    art_test::Bank spread = LoadBank("sshot.spr");
    art_test::Bank balls = LoadBank("ball.spr");
    ASSERT_EQ(items.count, 16);
    ASSERT_EQ(balls.count, 28);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items.frames[size_t(i)].width * 100 + items.frames[size_t(i)].height, 4322);
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(items.frames[size_t(i)].width * 100 + items.frames[size_t(i)].height, 1311);
    for (const Frame& f : options.frames) EXPECT_EQ(f.width * 100 + f.height, 1514);
    for (int i = 2; i <= 4; ++i)
        ExpectCovers(spread.frames[size_t(i)], {0, 0, 8, 8}, "pellet", 0.6);
    // The bullets' boxes are 8 x 8 for styles 0 to 4 and 5 x 5 for 5 and 6,
    // from the drawing point; a small bullet's picture is larger than its box
    // and centred on it by its offsets, so what is seen is what hits. Around
    // the lit picture runs a one-pixel dark rim.
    for (int i = 0; i < 28; ++i) {
        int size = i < 20 ? 8 : 5;
        const Frame& f = balls.frames[size_t(i)];
        ExpectCovers(f, {0, 0, size, size}, "ball " + std::to_string(i), 0.6);
        EXPECT_EQ(2 * f.offsetX + f.width, size)
            << "ball " << i << " is not centred across its box";
        EXPECT_EQ(2 * f.offsetY + f.height, size) << "ball " << i << " is not centred down its box";
        EXPECT_LE(f.width, size + 4) << "ball " << i;
        EXPECT_LE(f.height, size + 4) << "ball " << i;
    }
}

TEST(ShotArt, BeamBodiesCoverTheSegmentBoxes) {
    art_test::Bank beam = LoadBank("blaser.spr");
    ASSERT_EQ(beam.count, 24);
    const std::pair<int, Box> bodies[] = {
        {0, {0, -2, 10, 3}}, {9, {0, -3, 10, 4}}, {14, {0, -4, 10, 5}}};
    for (const auto& [frame, box] : bodies) {
        ExpectCovers(beam.frames[size_t(frame)], box, "beam body " + std::to_string(frame), 0.8);
        // The body is drawn every 16 pixels: it must close the gap to the next one.
        EXPECT_GE(beam.frames[size_t(frame)].offsetX + beam.frames[size_t(frame)].width, 16);
        for (int head = frame + 1; head <= frame + 4; ++head)
            ExpectCovers(beam.frames[size_t(head)], {box.left, box.top, 16, box.bottom},
                         "beam head " + std::to_string(head), 0.3);
    }
}

struct Rect {
    int left, top, right, bottom;
};

Rect Placed(const Frame& f, int x, int y) {
    return {x + f.offsetX, y + f.offsetY, x + f.offsetX + f.width, y + f.offsetY + f.height};
}

TEST(HudArt, PiecesFitTheirPlacesOnTheHudLine) {
    art_test::Bank hud = LoadBank("system.spr");
    ASSERT_EQ(hud.count, 27);
    for (int s = 0; s < 3; ++s) {
        for (int frame : {3 + s, 6 + s}) {
            Rect slot = Placed(hud.frames[size_t(frame)], 110 + 18 * s, 2);
            EXPECT_LE(slot.right, 110 + 18 * (s + 1)) << "slot " << frame << " runs into the next";
            EXPECT_GE(slot.top, 0);
            Rect icon = Placed(hud.frames[size_t(s)], 110 + 18 * s, 2);
            EXPECT_GE(icon.left, slot.left);
            EXPECT_LE(icon.right, slot.right);
            EXPECT_GE(icon.top, slot.top);
            EXPECT_LE(icon.bottom, slot.bottom);
        }
    }
    const int slotsEnd = Placed(hud.frames[8], 146, 2).right;
    for (int frame = 9; frame <= 20; ++frame) {
        Rect gauge = Placed(hud.frames[size_t(frame)], 170, 6);
        EXPECT_GE(gauge.left, slotsEnd) << frame;
        EXPECT_LE(gauge.right, 262) << frame << " reaches the ship icon";
        EXPECT_LE(gauge.bottom, 16) << frame;
        if (frame % 4 != 1) {
            // A level frame lies within its gauge frame, drawn over it.
            Rect base = Placed(hud.frames[size_t(9 + (frame - 9) / 4 * 4)], 170, 6);
            EXPECT_GE(gauge.left, base.left);
            EXPECT_LE(gauge.right, base.right);
        }
    }
    Rect ship = Placed(hud.frames[21], 262, 4);
    EXPECT_LE(ship.right, 298) << "the ship icon runs into the reserve count";
    EXPECT_LE(ship.bottom, 16);
}

TEST(HudArt, CursorStandsLeftOfTheMenuTexts) {
    art_test::Bank hud = LoadBank("system.spr");
    ASSERT_EQ(hud.count, 27);
    // Title: cursor at (96, 142), text at (116, 140); pause: (100, 118) and (120, 116).
    for (int frame = 22; frame <= 26; ++frame) {
        Rect title = Placed(hud.frames[size_t(frame)], 96, 142);
        EXPECT_LE(title.right, 116) << frame;
        EXPECT_GE(title.right, 106) << frame;
        EXPECT_LT(title.top, 148) << frame;
        EXPECT_GT(title.bottom, 142) << frame;
        EXPECT_LE(title.bottom - title.top, 12) << frame;
    }
    // The blink runs from dim to bright: frame 26 is brighter in sum than frame 22.
    auto sum = [](const Frame& f) {
        long s = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) s += f.pixels.Get(x, y) % 16;
        return s;
    };
    EXPECT_GT(sum(hud.frames[26]), sum(hud.frames[22]));
}

}  // namespace

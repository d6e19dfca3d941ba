// gameover.keys again, for its first fifteen seconds: a ship that is placed and
// never moves (fire held) is not hit, and nothing flies along its line.
#include <gtest/gtest.h>

#include "playthrough_run.h"

namespace krolan::testing {
namespace {

constexpr long kGentleSteps = 1072;  // 15 s of 14 ms steps

struct Box {
    long left, top, right, bottom;
};

// The hit boxes of what could hit the ship, by kind (a bullet's largest).
bool BoxOf(long kind, Box* box) {
    switch (kind) {
        case 5:
            *box = {0, 0, 43, 22};
            return true;  // item carrier
        case 30:
            *box = {0, 3, 59, 22};
            return true;  // spread gunship
        case 31:
            *box = {0, 0, 33, 13};
            return true;  // drift fighter
        case 32:
            *box = {0, 0, 50, 16};
            return true;  // backtrack gunship
        case 33:
            *box = {0, 0, 71, 24};
            return true;  // overtake bomber
        case 34:
            *box = {0, 0, 87, 42};
            return true;  // fan cruiser
        case 35:
            *box = {0, 0, 82, 47};
            return true;  // laser cruiser
        case 36:
            *box = {6, 17, 163, 102};
            return true;  // the boss
        case 74:
            *box = {0, 0, 8, 8};
            return true;  // enemy bullet
        case 75:
            *box = {0, 0, 56, 6};
            return true;  // enemy laser
        default:
            return false;
    }
}

TEST(Playthrough, AShipThatNeverMovesIsLeftAloneForTheFirstFifteenSeconds) {
    Playthrough run = Replay("gameover.keys", 301 + kGentleSteps + 20);
    ASSERT_TRUE(run.ran) << run.end;
    const PassFigures* start =
        run.First(1, [](const PassFigures& p) { return p.scene == kSceneStage; });
    ASSERT_NE(start, nullptr);
    long checked = 0;
    for (long pass = start->pass; pass < start->pass + kGentleSteps; ++pass) {
        const PassFigures& p = run.passes[size_t(pass - 1)];
        ASSERT_EQ(p.scene, kSceneStage) << "pass " << pass;
        ASSERT_EQ(p.lives, 5) << "a ship was lost at pass " << pass;
        ASSERT_EQ(p.cameraY, 0) << "pass " << pass;
        // The ship's body covers world rows 104..111 at screen x 100..131;
        // nothing that could hit it comes within 8 rows of that, in front of it.
        for (const auto& a : p.actors) {
            Box b;
            if (!BoxOf(a.kind, &b)) continue;
            const long screenLeft = a.x - p.cameraX + b.left,
                       screenRight = a.x - p.cameraX + b.right;
            const bool level = a.y + b.bottom > 96 && a.y + b.top < 120;
            const bool ahead = screenRight > 0 && screenLeft < 220;
            EXPECT_FALSE(level && ahead)
                << "kind " << a.kind << " at (" << a.x << ", " << a.y << "), pass " << pass;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "something came in the first fifteen seconds";
}

}  // namespace
}  // namespace krolan::testing

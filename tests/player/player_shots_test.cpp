/*
 * Checks the player's projectiles: straight and spread shots, back laser segments and the muzzle
 * flash. Each test builds an object from a start position or from the centre stored in gameState,
 * then runs frames and compares things such as positions, drawn frames, hits and list membership.
 * The first walk is often a bare UpdateAll, because in play these objects are made after the
 * camera has moved; later frames use Step. Target takes the place of enemies and items and records
 * the hits it gets.
 */
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "actors/effects/hit_spark.h"
#include "actors/player/laser_segment.h"
#include "actors/player/muzzle_flash.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {
namespace {

using testing::ActorTest;
using testing::Target;

class ShotTest : public ActorTest {
  protected:
    // An 8 x 4 shot picture.
    const SpriteFrame& Picture() { return spriteBanks[BankFrontCannon].frames[2]; }
    StraightShot* Shot(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t damage = 10) {
        return Add(new StraightShot(x, y, dx, dy, Picture(), damage));
    }
};

TEST_F(ShotTest, StraightShotCrossesTheScreenByItsStep) {
    StraightShot* s = Shot(100, 50, 23, 0);
    EXPECT_EQ(Picture().width, s->hitBoxes[0].right);
    EXPECT_EQ(Picture().height, s->hitBoxes[0].bottom);
    // Made during the ship's Update, after the camera's step; drawn with the
    // pixel that the next camera step takes back.
    actorList.UpdateAll();
    EXPECT_EQ(100 + 23 + 1, stage.ToScreenX(s->x));
    // Each Step moves the camera one pixel and the shot makes it up, so the extra 1 from the first
    // walk stays 1 instead of growing.
    for (int k = 2; k <= 5; ++k) {
        Step();
        EXPECT_EQ(100 + 23 * k + 1, stage.ToScreenX(s->x));
    }
}

// The allowed range is -20..320 across and -10..200 down, both ends included, and each pair of
// cases lies one pixel either side of a limit.
TEST_F(ShotTest, StraightShotsLeaveAtTheScreenMargins) {
    struct Case {
        int32_t x, y, dx, dy;
        bool stays;
    };
    // The margin test sees the position before the camera's pixel is added.
    const Case cases[] = {
        {300, 50, 20, 0, true},    // at 320: still inside
        {301, 50, 20, 0, false},   // 321
        {0, 50, -20, 0, true},     // -20
        {-1, 50, -20, 0, false},   // -21
        {100, 0, 0, -10, true},    // -10
        {100, -1, 0, -10, false},  // -11
        {100, 190, 0, 10, true},   // 200
        {100, 191, 0, 10, false},  // 201
    };
    for (const Case& c : cases) {
        actorList.Clear();
        StraightShot* s = Shot(c.x, c.y, c.dx, c.dy);
        actorList.UpdateAll();
        EXPECT_EQ(c.stays, Listed(s)) << c.x << "," << c.y;
    }
}

// Both enemies cover the same area, so only list order decides, and the shot is spent on the first
// one. The spark lands at 100 + 23 = 123, without the extra camera pixel.
TEST_F(ShotTest, OnlyTheEnemyNearerTheHeadIsHit) {
    Target* first = Add(new Target(GroupEnemy, KindSpreadGunship, 120, 40, 40, 40));
    Target* second = Add(new Target(GroupEnemy, KindFanCruiser, 120, 40, 40, 40));
    StraightShot* s = Shot(100, 50, 23, 0, 12);
    Actor* shot = s;
    actorList.UpdateAll();
    EXPECT_EQ(1, first->hits);
    EXPECT_EQ(0, second->hits);
    EXPECT_EQ(shot, first->lastOther);
    EXPECT_EQ(0, first->lastOtherBox);
    EXPECT_FALSE(Listed(s));
    std::vector<Actor*> sparks = OfKind(KindHitSpark);
    ASSERT_EQ(1u, sparks.size());
    EXPECT_EQ(123, sparks[0]->x);
    EXPECT_EQ(50, sparks[0]->y);
    EXPECT_EQ(0, static_cast<HitSpark*>(sparks[0])->baseFrame);
}

// A hit that the target does not count is still delivered once and still uses up the shot. Just
// the spark differs, showing frame 4 instead of starting from 0.
TEST_F(ShotTest, UncountedHitStillEndsTheShotWithItsOwnSpark) {
    Target* armour = Add(new Target(GroupEnemy, KindStageBoss, 120, 40, 40, 40, 0));
    StraightShot* s = Shot(100, 50, 23, 0);
    actorList.UpdateAll();
    EXPECT_EQ(1, armour->hits);
    EXPECT_FALSE(Listed(s));
    std::vector<Actor*> sparks = OfKind(KindHitSpark);
    ASSERT_EQ(1u, sparks.size());
    EXPECT_EQ(4, static_cast<HitSpark*>(sparks[0])->DrawnFrame());
}

TEST_F(ShotTest, ShotsPassThroughEverythingButEnemiesAndItemCarriers) {
    Target* item = Add(new Target(GroupItem, KindPowerUpOptions, 0, 0, 400, 300));
    Target* bullet = Add(new Target(GroupEnemyShot, KindEnemyBullet, 0, 0, 400, 300));
    Target* laser = Add(new Target(GroupEnemyShot, KindEnemyLaser, 0, 0, 400, 300));
    Target* own = Add(new Target(GroupPlayerShot, KindStraightShot, 0, 0, 400, 300));
    StraightShot* s = Shot(100, 50, 23, 0);
    actorList.UpdateAll();
    EXPECT_TRUE(Listed(s));
    EXPECT_EQ(0, item->hits + bullet->hits + laser->hits + own->hits);
    // A carrier is a target by its kind, whatever its group.
    Target* carrier = Add(new Target(GroupItem, KindItemCarrier, 0, 0, 400, 300));
    actorList.UpdateAll();
    EXPECT_EQ(1, carrier->hits);
    EXPECT_FALSE(Listed(s));
}

// Each position matches the origin plus the total distance 24 * k, not a sum of rounded steps, so
// rounding errors must not build up. Angles run 1024 to a turn: 976 is 48 short of a full turn, a
// little above straight ahead.
TEST_F(ShotTest, SpreadShotFliesFromItsFixedOrigin) {
    const int32_t x = 40, y = 100;
    SpreadShot* s = Add(new SpreadShot(x, y, 976, 24, 3));
    actorList.UpdateAll();  // made during the ship's Update
    std::vector<int32_t> frames;
    for (int32_t k = 1; k <= 8; ++k) {
        if (k > 1) Step();
        ASSERT_TRUE(Listed(s)) << k;
        // In world coordinates the extra stays 1, so the origin does not ride along with the
        // camera.
        EXPECT_EQ(x + trigTables.CosScale(976, 24 * k) + 1, s->x) << k;
        EXPECT_EQ(y + trigTables.SinScale(976, 24 * k), s->y) << k;
        frames.push_back(s->DrawnFrame());
    }
    EXPECT_EQ((std::vector<int32_t>{3, 4, 3, 2, 3, 4, 3, 2}), frames);
    EXPECT_EQ(8, s->hitBoxes[0].right);
    EXPECT_EQ(8, s->hitBoxes[0].bottom);
}

TEST_F(ShotTest, SpreadShotLeavesAtTheScreenMargins) {
    // Straight up from screen y 5: at -19 after one frame.
    SpreadShot* s = Add(new SpreadShot(100, 5, 768, 24, 3));
    actorList.UpdateAll();
    EXPECT_FALSE(Listed(s));
}

class LaserSegmentTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        // The constructor reads this centre, so it must be set before a segment is made.
        gameState.playerCenterX = 200;
        gameState.playerCenterY = 90;
    }
};

// The x position is rebuilt from the ship's current centre: 21 behind it, 16 further back per
// update, plus the camera pixel. That gives 200 - 21 - 16 + 1 = 164, then 201 - 21 - 32 + 1 = 149
// after the ship has moved.
TEST_F(LaserSegmentTest, RunsBackwardsFromTheShipAndFollowsItVertically) {
    LaserSegment* seg = Add(new LaserSegment(2, 0, 1));
    EXPECT_EQ(179, seg->x);
    EXPECT_EQ(90, seg->y);
    EXPECT_EQ(3, seg->hitBoxes[0].bottom);
    EXPECT_EQ(-2, seg->hitBoxes[0].top);
    EXPECT_EQ(10, seg->hitBoxes[0].right);
    actorList.UpdateAll();
    EXPECT_EQ(200 - 21 - 16 + 1, seg->x);
    EXPECT_EQ(0, seg->age);
    gameState.playerCenterY = 120;
    gameState.playerCenterX = 201;
    Step();
    EXPECT_EQ(201 - 21 - 32 + 1, seg->x);
    EXPECT_EQ(120, seg->y);
    EXPECT_EQ(1, seg->age);
}

TEST_F(LaserSegmentTest, BoxHeightFollowsTheBeamsThickness) {
    struct Case {
        int32_t body, top, bottom;
    };
    for (Case c : {Case{0, -2, 3}, Case{9, -3, 4}, Case{14, -4, 5}}) {
        LaserSegment seg(1, c.body, 1);
        EXPECT_EQ(c.top, seg.hitBoxes[0].top) << c.body;
        EXPECT_EQ(c.bottom, seg.hitBoxes[0].bottom) << c.body;
    }
}

TEST_F(LaserSegmentTest, ShowsItsHeadWhenNewThenItsBodyOnOddFramesOnly) {
    LaserSegment* seg = Add(new LaserSegment(12, 9, 2));
    gameState.frameCounter = 1;
    actorList.UpdateAll();
    EXPECT_EQ(12, seg->DrawnFrame());
    Step();  // frame counter 2
    // A frame of -1 means that nothing is drawn.
    EXPECT_EQ(-1, seg->DrawnFrame());
    Step();
    EXPECT_EQ(9, seg->DrawnFrame());
}

TEST_F(LaserSegmentTest, RemovedOnceItHasPassedTheLeftEdge) {
    stage.cameraX = 0;
    gameState.playerCenterX = 60;
    LaserSegment* seg = Add(new LaserSegment(1, 0, 1));
    int updates = 0;
    // The bound of 20 ends the loop even if the segment never leaves.
    while (Listed(seg) && updates < 20) {
        ++updates;
        ++gameState.playerCenterX;  // the ship holds its place on the screen
        Step();
    }
    // Seen at screen 24, 8, -8, -24 (< -16) and removed on the next Update.
    EXPECT_EQ(5, updates);
}

TEST_F(LaserSegmentTest, HitsAlwaysButSparksOnlyOnMultiplesOfEight) {
    for (int32_t counter = 1; counter <= 16; ++counter) {
        actorList.Clear();
        Target* enemy = Add(new Target(GroupEnemy, KindLaserCruiser, 150, 80, 40, 20));
        LaserSegment* seg = Add(new LaserSegment(1, 0, 1));
        // UpdateAll leaves the counter as set here, so of the 16 rounds only 8 and 16 may spark,
        // while each round hits and uses up the segment.
        gameState.frameCounter = counter;
        actorList.UpdateAll();
        EXPECT_EQ(1, enemy->hits) << counter;
        EXPECT_FALSE(Listed(seg));
        EXPECT_EQ(counter % 8 == 0 ? 1u : 0u, OfKind(KindHitSpark).size()) << counter;
    }
}

TEST_F(ShotTest, MuzzleFlashShowsOnceAtTheNose) {
    gameState.playerCenterX = 117;
    gameState.playerCenterY = 57;
    MuzzleFlash* f = Add(new MuzzleFlash(3));
    EXPECT_EQ(GroupProp, f->group);
    EXPECT_EQ(0, f->hitCount);
    actorList.UpdateAll();  // made during the ship's Update: seen in the same walk
    EXPECT_TRUE(Listed(f));
    // One showing is all it gets: the first walk counts it and the second removes the flash.
    EXPECT_EQ(1, f->shown);
    Step();
    EXPECT_FALSE(Listed(f));
}

}  // namespace
}  // namespace krolan

/*
 * Runs enemy bullets and enemy lasers through the actor list step by step and checks their path,
 * frames, hit boxes and removal. The fixture's Step moves the camera one pixel before the actors
 * update, so a shot that keeps its pace on screen has to gain that pixel in the world too. Removal
 * is seen through Listed, which compares pointers and never reads the actor, so it can be asked
 * after the shot has left the list.
 */
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::ActorTest;

class EnemyBulletTest : public ActorTest {};

TEST_F(EnemyBulletTest, RidesWithTheScreenHorizontally) {
    stage.cameraX = 500;
    // Direction 0 is to the right and the speed is 3. World x grows by 4 a step: 3 of its own and
    // 1 for the camera, so screen x goes from 100 to 103.
    EnemyBullet* b = Add(new EnemyBullet(500 + 100, 80, 0, 3, 2));
    int32_t worldBefore = b->x;
    for (int32_t expected : {103, 106, 109}) {
        Step();
        EXPECT_EQ(expected, stage.ToScreenX(b->x));
        EXPECT_EQ(expected, b->screenX);
        EXPECT_EQ(4, b->x - worldBefore);
        worldBefore = b->x;
    }
}

TEST_F(EnemyBulletTest, FallingBulletKeepsItsScreenXAndMovesDownInTheWorld) {
    // Direction 256 is straight down. Screen x stays at 40 while the camera moves on, and y grows
    // by the speed alone.
    EnemyBullet* b = Add(new EnemyBullet(40, 100, 256, 2, 0));
    for (int k = 1; k <= 5; ++k) {
        Step();
        EXPECT_EQ(40, b->screenX);
        EXPECT_EQ(100 + 2 * k, b->y);
    }
}

TEST_F(EnemyBulletTest, RemovedOnceItsDistanceExceeds512) {
    struct Case {
        int32_t speed;
        int updates;
    };
    // Exactly 512 still counts as inside: speed 2 reaches 512 at update 256 and 514 at 257; speed
    // 3 reaches 510 at 170 and 513 at 171.
    for (Case c : {Case{2, 257}, Case{3, 171}}) {
        actorList.Clear();
        EnemyBullet* b = Add(new EnemyBullet(0, 0, 512, c.speed, 6));
        for (int k = 1; k < c.updates; ++k) Step();
        EXPECT_TRUE(Listed(b)) << c.speed;
        Step();
        EXPECT_FALSE(Listed(b)) << c.speed;
    }
}

TEST_F(EnemyBulletTest, StyleChoosesFramesAndBoxSize) {
    struct Case {
        int32_t style;
        int32_t base;
        int32_t size;
    };
    // Each style has four frames, so style 5 begins at frame 20. Styles 5 and 6 have the smaller
    // box.
    for (Case c : {Case{0, 0, 8}, Case{4, 16, 8}, Case{5, 20, 5}, Case{6, 24, 5}}) {
        EnemyBullet b(0, 0, 0, 1, c.style);
        EXPECT_EQ(c.base, b.CurrentFrame());
        EXPECT_EQ(1, b.hitCount);
        EXPECT_EQ(c.size, b.hitBoxes[0].right - b.hitBoxes[0].left) << c.style;
        EXPECT_EQ(c.size, b.hitBoxes[0].bottom - b.hitBoxes[0].top) << c.style;
    }
}

TEST_F(EnemyBulletTest, FramesPingPongFiveUpdatesEach) {
    // Speed 0 keeps the distance at zero, so the bullet lasts for all 39 updates.
    EnemyBullet* b = Add(new EnemyBullet(0, 0, 0, 0, 5));
    std::vector<int32_t> frames;
    for (int k = 0; k < 39; ++k) {
        Step();
        frames.push_back(b->CurrentFrame() - 20);
    }
    std::vector<int32_t> expected;
    // The first frame is seen only four times, as the fifth update already moves on to frame 1.
    // With seven runs of five that makes 39.
    for (int k = 0; k < 4; ++k) expected.push_back(0);
    for (int32_t f : {1, 2, 3, 2, 1, 0, 1}) {
        for (int k = 0; k < 5; ++k) expected.push_back(f);
    }
    EXPECT_EQ(expected, frames);
}

TEST_F(EnemyBulletTest, HitUsesTheBulletUpForItsNextUpdate) {
    EnemyBullet* b = Add(new EnemyBullet(0, 0, 0, 0, 1));
    Step();
    // The hit only marks the bullet; it stays in the list until its own next Update removes it.
    EXPECT_EQ(1, b->OnHit(0, 1, nullptr));
    EXPECT_TRUE(Listed(b));
    Step();
    EXPECT_FALSE(Listed(b));
}

class EnemyLaserTest : public ActorTest {};

// Made during its creator's Update, after the camera's step: the first update
// of a laser comes before the next camera pixel.
TEST_F(EnemyLaserTest, SlidesAcrossTheScreenAndLeavesAtTheLimits) {
    struct Case {
        int32_t startX;
        int32_t step;
        int removedIn;
    };
    // From 250 the laser is at 261 after the first update and 311 after the sixth, and the
    // seventh, at 321, removes it. From 0 going left it is at -9, then -119 after the twelfth, and
    // goes at -129.
    for (Case c : {Case{250, 10, 7}, Case{0, -10, 13}}) {
        actorList.Clear();
        stage.cameraX = 1000;
        EnemyLaser* l = Add(new EnemyLaser(1000 + c.startX, 50, c.step, 1));
        actorList.UpdateAll();
        int update = 1;
        // The extra 1 is the camera pixel the laser adds by itself. No camera step came before
        // this first update, so it shows on screen once; later steps cancel it.
        int32_t expected = c.startX + c.step + 1;
        while (Listed(l)) {
            EXPECT_EQ(expected, stage.ToScreenX(l->x)) << update;
            Step();
            ++update;
            expected += c.step;
            // Ends the loop if the laser is never removed.
            ASSERT_LT(update, 100);
        }
        EXPECT_EQ(c.removedIn, update) << c.step;
    }
}

TEST_F(EnemyLaserTest, BoxIsItsPictureAndTouchesDoNotEndIt) {
    EnemyLaser* l = Add(new EnemyLaser(100, 50, 10, 2));
    const SpriteFrame& picture = spriteBanks[BankLaser].frames[2];
    EXPECT_EQ(picture.width, l->hitBoxes[0].right);
    EXPECT_EQ(picture.height, l->hitBoxes[0].bottom);
    // Answers 0 where a bullet answers 1, and the laser is still listed after its next update.
    EXPECT_EQ(0, l->OnHit(0, 1, nullptr));
    Step();
    EXPECT_TRUE(Listed(l));
}

}  // namespace
}  // namespace krolan

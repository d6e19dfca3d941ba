// The spread gunship, the drift fighter, the backtrack gunship and the
// overtake bomber: their paths, their volleys and their exits.
#include <gtest/gtest.h>

#include "actors/enemies/backtrack_gunship.h"
#include "actors/enemies/drift_fighter.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/overtake_bomber.h"
#include "actors/enemies/spread_gunship.h"
#include "enemy_fixture.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {
namespace {

using testing::EnemyTest;

// Two ways of passing time are used. Step runs a whole frame, camera and list included; Run
// updates one actor while the camera stands still, so an actor that rides with the camera gains a
// world pixel at each call and bullets already fired stay where they are.
class SmallEnemyTest : public EnemyTest {
  protected:
    // Runs the actor's own Update without moving the camera, n times.
    static void Run(Actor* actor, int n) {
        for (int i = 0; i < n; ++i) actor->Update();
    }
    static std::vector<EnemyBullet*> Bullets() { return OfKind<EnemyBullet>(KindEnemyBullet); }
};

// The approach covers 87 + 40 + 30 = 157 pixels in 79 frames, after which the ship waits in the
// same state. Frame 101 only switches to StateFire; the volley comes one frame later, and the same
// update moves on to StateLeave.
TEST_F(SmallEnemyTest, SpreadGunshipHaltsOnScreenThenFiresItsSpread) {
    SpreadGunship* ship = Add(new SpreadGunship(stage.ToWorldX(330), 100));
    // 29 x 3 + 20 x 2 + 30 x 1 pixels on the screen, then it holds its place.
    for (int frame = 1; frame <= 100; ++frame) Step();
    EXPECT_EQ(330 - 157, stage.ToScreenX(ship->x));
    EXPECT_EQ(SpreadGunship::StateApproach, ship->state);
    Step();
    EXPECT_EQ(SpreadGunship::StateFire, ship->state);
    EXPECT_TRUE(Bullets().empty());

    gameState.playerCenterX = ship->x - 200;
    // Eight pixels below the ship's corner the player is level with the shots, so the aim is
    // exactly 512, half of a turn of 1024.
    gameState.playerCenterY = ship->y + 8;
    Step();
    std::vector<EnemyBullet*> bullets = Bullets();
    ASSERT_EQ(4u, bullets.size());
    const int32_t aim = 512;  // straight at the player, to the left
    // The bullets are listed in this order, outer pair before inner pair: 392, 632, 442 and 582.
    const int32_t spread[4] = {-120, 120, -70, 70};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(aim + spread[i], bullets[i]->direction) << i;
        EXPECT_EQ(3, bullets[i]->speed);
        EXPECT_EQ(24, bullets[i]->frameBase);  // style 6
    }
    EXPECT_EQ(SpreadGunship::StateLeave, ship->state);
}

// The exit is upward for a screen y up to 89 and downward from 90. Shots are fired from -19 to
// 199; at -20 and 200 the volley is dropped, yet the state still moves on and an exit is still
// chosen.
TEST_F(SmallEnemyTest, SpreadGunshipLeavesAwayFromTheMiddleAndFiresOnlyInItsWindow) {
    struct Case {
        int32_t screenY;
        int32_t exitDownward;
        size_t bullets;
    };
    for (Case c : {Case{89, 0, 4}, Case{90, 1, 4}, Case{-19, 0, 4}, Case{199, 1, 4},
                   Case{-20, 0, 0}, Case{200, 1, 0}, Case{260, 1, 0}}) {
        SCOPED_TRACE(c.screenY);
        actorList.Clear();
        SpreadGunship* ship = Add(new SpreadGunship(0, 0));
        ship->state = SpreadGunship::StateFire;
        PlaceOnScreen(ship, 150, c.screenY);
        ship->Update();
        EXPECT_EQ(c.bullets, Bullets().size());
        EXPECT_EQ(SpreadGunship::StateLeave, ship->state);
        EXPECT_EQ(c.exitDownward, ship->exitDownward);
    }
}

// The ship gains 1 pixel a frame for 19 frames, 2 a frame for the next 20, then 3. Since ys starts
// with frame 1, ys[40] is frame 41: 100 + 19 + 40 + 6 = 165.
TEST_F(SmallEnemyTest, SpreadGunshipSpeedsUpOffTheScreenAndGoesSilently) {
    SpreadGunship* ship = Add(new SpreadGunship(0, 0));
    ship->state = SpreadGunship::StateLeave;
    ship->exitDownward = 1;
    PlaceOnScreen(ship, 100, 100);
    std::vector<int32_t> ys;
    for (int frame = 1; frame <= 41; ++frame) {
        Step();
        ys.push_back(stage.ToScreenY(ship->y));
    }
    EXPECT_EQ(101, ys[0]);
    EXPECT_EQ(100 + 19, ys[18]);
    EXPECT_EQ(100 + 19 + 2, ys[19]);
    EXPECT_EQ(100 + 19 + 40 + 3 + 3, ys[40]);  // 3 a frame from frame 40
    // Drifting right by a pixel a frame on the screen.
    EXPECT_EQ(141, stage.ToScreenX(ship->x));
    while (Listed(ship)) Step();
    EXPECT_EQ(0, gameState.score);
    EXPECT_TRUE(OfKind(KindExplosion).empty());
}

// The direction is settled when the fighter is made, from its screen y: 100 still goes down and
// ends at 130, while 101 goes up and ends at 71.
TEST_F(SmallEnemyTest, DriftFighterDriftsTowardTheMiddle) {
    struct Case {
        int32_t screenY;
        int32_t driftDownward;
    };
    for (Case c : {Case{100, 1}, Case{101, 0}}) {
        SCOPED_TRACE(c.screenY);
        actorList.Clear();
        DriftFighter* fighter =
            Add(new DriftFighter(stage.ToWorldX(330), stage.ToWorldY(c.screenY)));
        EXPECT_EQ(c.driftDownward, fighter->driftDownward);
        for (int frame = 1; frame <= 80; ++frame) Step();
        // 12 x 2 + 4 x 1 + 2 x 1 pixels toward the middle.
        int32_t drift = 30;
        EXPECT_EQ(c.screenY + (c.driftDownward ? drift : -drift), stage.ToScreenY(fighter->y));
    }
}

TEST_F(SmallEnemyTest, DriftFighterFiresOnceAtFrame40FromWhereItsDriftTookIt) {
    DriftFighter* fighter = Add(new DriftFighter(stage.ToWorldX(330), 50));
    gameState.playerCenterX = 0;
    gameState.playerCenterY = 400;
    for (int frame = 1; frame < 40; ++frame) Step();
    EXPECT_TRUE(Bullets().empty());
    // Updated alone, so that nothing moves the new bullet before its starting place is read.
    fighter->Update();
    std::vector<EnemyBullet*> bullets = Bullets();
    ASSERT_EQ(1u, bullets.size());
    // The bullet starts 4 pixels left of the fighter. The extra 1 takes back the ride that the
    // same update added to x after firing.
    EXPECT_EQ(fighter->x - 1 - 4, bullets[0]->x);  // the ride comes after the shot
    EXPECT_EQ(fighter->y + 8, bullets[0]->y);
    // From y 50 the fighter drifts down by 2 pixels on ten of its first 40 frames, so it fires
    // from 70 and the bullet starts at 78.
    EXPECT_EQ(50 + 10 * 2 + 8, bullets[0]->y);
    EXPECT_EQ(trigTables.Direction(bullets[0]->x, bullets[0]->y, 0, 400), bullets[0]->direction);
    EXPECT_EQ(2, bullets[0]->speed);
    // Another 40 updates pass the firing frame for good: the shot is never repeated.
    Run(fighter, 40);
    EXPECT_EQ(1u, Bullets().size());
}

TEST_F(SmallEnemyTest, DriftFighterOutsideItsWindowAtFrame40NeverFires) {
    for (int32_t screenY : {-16, 200}) {
        SCOPED_TRACE(screenY);
        actorList.Clear();
        DriftFighter* fighter = Add(new DriftFighter(stage.ToWorldX(300), 0));
        // One short of the firing frame, so the single update below is frame 40.
        fighter->stateTimer = 39;
        // Placed so that its drift at frame 40 lands it on the edge of the window.
        fighter->y = stage.ToWorldY(screenY) - (fighter->driftDownward ? 2 : -2);
        fighter->Update();
        EXPECT_EQ(screenY, stage.ToScreenY(fighter->y));
        EXPECT_TRUE(Bullets().empty());
    }
}

// The order in Update is step, edge test, death test. From -33 the fighter steps to -34, is still
// inside and bursts for 120 points; from -34 it reaches -35 and is removed before its hit points
// matter.
TEST_F(SmallEnemyTest, DriftFighterPassingTheLeftEdgeAsItDiesGoesSilently) {
    struct Case {
        int32_t screenX;
        int32_t score;
    };
    for (Case c : {Case{-33, 120}, Case{-34, 0}}) {
        SCOPED_TRACE(c.screenX);
        actorList.Clear();
        gameState.score = 0;
        DriftFighter* fighter = Add(new DriftFighter(0, 100));
        PlaceOnScreen(fighter, c.screenX, 100);
        fighter->hitPoints = 0;
        fighter->Update();  // first it steps a pixel left
        EXPECT_FALSE(Listed(fighter));
        EXPECT_EQ(c.score, gameState.score);
        EXPECT_EQ(c.score != 0, !OfKind(KindExplosion).empty());
    }
}

// The approach takes 57 + 40 + 20 = 117 pixels in 59 frames, ending at screen x 213. Frame 60
// starts the retreat and picks the vertical speed from the screen y: down at 100, up at 101.
TEST_F(SmallEnemyTest, BacktrackGunshipTurnsTowardTheMiddleAtTheEndOfItsApproach) {
    struct Case {
        int32_t screenY;
        int32_t verticalSpeed;
    };
    for (Case c : {Case{100, 2}, Case{101, -2}}) {
        SCOPED_TRACE(c.screenY);
        actorList.Clear();
        BacktrackGunship* ship =
            Add(new BacktrackGunship(stage.ToWorldX(330), stage.ToWorldY(c.screenY)));
        for (int frame = 1; frame < 60; ++frame) Step();
        EXPECT_EQ(BacktrackGunship::StateApproach, ship->state);
        EXPECT_EQ(330 - 19 * 3 - 20 * 2 - 20, stage.ToScreenX(ship->x));
        Step();
        EXPECT_EQ(BacktrackGunship::StateBackOff, ship->state);
        EXPECT_EQ(c.verticalSpeed, ship->verticalSpeed);
    }
}

// The player's place is never set here, since the shots go straight left at 512 and are not aimed.
// The first comes on the 14th update, the second by the 50th, and the 51st ends the retreat.
TEST_F(SmallEnemyTest, BacktrackGunshipFiresTwiceStraightAheadWhileBackingOff) {
    BacktrackGunship* ship = Add(new BacktrackGunship(0, 0));
    ship->state = BacktrackGunship::StateBackOff;
    ship->verticalSpeed = 2;
    PlaceOnScreen(ship, 200, 40);
    Run(ship, 13);
    EXPECT_TRUE(Bullets().empty());
    ship->Update();
    std::vector<EnemyBullet*> bullets = Bullets();
    ASSERT_EQ(1u, bullets.size());
    EXPECT_EQ(512, bullets[0]->direction);
    EXPECT_EQ(ship->x - 1 - 4, bullets[0]->x);  // after the steps, before the ride
    EXPECT_EQ(ship->y + 8, bullets[0]->y);
    Run(ship, 36);
    EXPECT_EQ(2u, Bullets().size());
    EXPECT_EQ(BacktrackGunship::StateBackOff, ship->state);
    ship->Update();
    EXPECT_EQ(BacktrackGunship::StateLeave, ship->state);
}

// A shot whose moment falls outside the window is lost, not put off. The timer runs on, so the
// second one still comes on its own frame.
TEST_F(SmallEnemyTest, BacktrackGunshipOutsideItsWindowSkipsOnlyThatShot) {
    BacktrackGunship* ship = Add(new BacktrackGunship(0, 0));
    ship->state = BacktrackGunship::StateBackOff;
    ship->verticalSpeed = 2;
    // At frame 14 its screen y is -16, at frame 28 it is 12.
    PlaceOnScreen(ship, 200, -16 - 28);
    Run(ship, 28);
    EXPECT_EQ(1u, Bullets().size());
}

TEST_F(SmallEnemyTest, BacktrackGunshipLeavesAwayFromTheMiddle) {
    struct Case {
        int32_t screenY;
        int32_t exitDownward;
    };
    for (Case c : {Case{89, 0}, Case{90, 1}}) {
        SCOPED_TRACE(c.screenY);
        actorList.Clear();
        BacktrackGunship* ship = Add(new BacktrackGunship(0, 0));
        ship->state = BacktrackGunship::StateBackOff;
        ship->stateTimer = 50;
        ship->verticalSpeed = -2;
        // The last update of the retreat still moves the ship up by 2 before the exit is chosen,
        // so it starts 2 lower to be judged at exactly 89 or 90.
        PlaceOnScreen(ship, 200, c.screenY + 2);
        ship->Update();
        EXPECT_EQ(BacktrackGunship::StateLeave, ship->state);
        EXPECT_EQ(c.exitDownward, ship->exitDownward);
    }
}

// Directions run clockwise on the screen with y growing downward: 256 is straight down, used up to
// a screen y of 88, and 768 is straight up, used from 89.
TEST_F(SmallEnemyTest, OvertakeBomberDropsTowardTheMiddleWithAJitterSpread) {
    struct Case {
        int32_t screenY;
        int32_t base;
    };
    for (Case c : {Case{88, 256}, Case{89, 768}}) {
        SCOPED_TRACE(c.screenY);
        actorList.Clear();
        gameState.frameCounter = 0;
        // Reset for each case, because a drop moves the count on. Without this the second case
        // would use the next formula, with the player's y in place of x.
        gameState.jitterCount = 0;
        gameState.playerCenterX = 3;
        OvertakeBomber* bomber = Add(new OvertakeBomber(stage.ToWorldX(-60), 0));
        bomber->stateTimer = 24;
        gameState.frameCounter = 25;
        PlaceOnScreen(bomber, -60, c.screenY);
        bomber->Update();
        std::vector<EnemyBullet*> bullets = Bullets();
        ASSERT_EQ(1u, bullets.size());
        // The first Jitter of the run: (frame counter + player x) mod 20.
        EXPECT_EQ(c.base + 8, bullets[0]->direction);
        EXPECT_EQ(1, bullets[0]->speed);
        EXPECT_EQ(bomber->x - 1 - 4, bullets[0]->x);  // after its step, before the ride
        EXPECT_EQ(bomber->y + 12, bullets[0]->y);
    }
}

// The speeds cover 79 + 40 + 30 + 1 = 150 frames and bring the bomber to screen x 173. One bullet
// falls every 25 frames, so 150 frames give 6, and they are all still listed at the end.
TEST_F(SmallEnemyTest, OvertakeBomberAcceleratesAndDropsEvery25Frames) {
    OvertakeBomber* bomber = Add(new OvertakeBomber(stage.ToWorldX(-80), 100));
    for (int frame = 1; frame <= 150; ++frame) Step();
    // 79 x 1 + 40 x 2 + 30 x 3 + 4 on the screen.
    EXPECT_EQ(-80 + 79 + 80 + 90 + 4, stage.ToScreenX(bomber->x));
    EXPECT_EQ(6u, Bullets().size());
}

}  // namespace
}  // namespace krolan

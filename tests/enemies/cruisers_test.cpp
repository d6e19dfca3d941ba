// The fan cruiser and the laser cruiser: their dashes from quarter to quarter
// of the screen and the attacks they choose after each.
#include <gtest/gtest.h>

#include <string>

#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "actors/enemies/fan_cruiser.h"
#include "actors/enemies/laser_cruiser.h"
#include "enemy_fixture.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::EnemyTest;

class CruiserTest : public EnemyTest {
  protected:
    // Updates this actor alone: the camera, the frame counter and the fired bullets stand still,
    // so bullets keep their directions and can be counted afterwards. Since the camera does not
    // move, a cruiser's ride of one pixel a frame shows up as a change of its world x.
    static void Run(Actor* actor, int n) {
        for (int i = 0; i < n; ++i) actor->Update();
    }
    // In list order, which the tests that index the result take as the order of firing.
    static std::vector<EnemyBullet*> Bullets() { return OfKind<EnemyBullet>(KindEnemyBullet); }

    // Puts a cruiser at the end of its settling, standing still at a screen
    // position, so that its next Update chooses what follows.
    template <class Cruiser>
    static void EndSettling(Cruiser* cruiser, int32_t screenX, int32_t screenY, int32_t length) {
        cruiser->state = Cruiser::StateSettle;
        cruiser->stateTimer = length;
        // With no distance flown the cruiser stands on its dash origin; its own x and y are not
        // written here.
        cruiser->dashAngle = 0;
        cruiser->dashDistance = 0;
        cruiser->dashOriginX = stage.ToWorldX(screenX);
        cruiser->dashOriginY = stage.ToWorldY(screenY);
    }
};

// Each cruiser picks its dash by the quarter of the screen it stands in, the
// quarters split at its own point, and the choosing step does not ride with
// the camera.
TEST_F(CruiserTest, EachCruiserChoosesItsDashByItsQuarterOfTheScreen) {
    struct Cruiser {
        const char* name;
        DashingEnemy* (*make)();
        int32_t splitX, splitY;
        int32_t choosing, dashing;  // its states
    };
    struct Case {
        int32_t right, below;  // past the split point
        int32_t quadrant;
    };
    const Cruiser cruisers[] = {
        {"fan", [] { return static_cast<DashingEnemy*>(new FanCruiser(0, 0)); }, 220, 80,
         FanCruiser::StateChooseDash, FanCruiser::StateDash},
        {"laser", [] { return static_cast<DashingEnemy*>(new LaserCruiser(0, 0)); }, 114, 70,
         LaserCruiser::StateChooseDash, LaserCruiser::StateDash},
    };
    for (const Cruiser& k : cruisers) {
        // 0 is exactly on the split point and still counts as the upper or left side; one pixel
        // more crosses over. For the fan cruiser x 220 is left and 221 is right.
        for (Case c : {Case{0, 0, DashQuadrantUpperLeft}, Case{1, 0, DashQuadrantUpperRight},
                       Case{1, 1, DashQuadrantLowerRight}, Case{0, 1, DashQuadrantLowerLeft}}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(c.quadrant));
            DashingEnemy* cruiser = Add(k.make());
            cruiser->state = k.choosing;
            PlaceOnScreen(cruiser, k.splitX + c.right, k.splitY + c.below);
            int32_t x = cruiser->x;
            cruiser->Update();
            EXPECT_EQ(c.quadrant, cruiser->dashQuadrant);
            // Each quarter owns 256 direction units: quadrant 2, say, gives an angle from 512 to
            // 767.
            EXPECT_GE(cruiser->dashAngle, 256 * c.quadrant);
            EXPECT_LT(cruiser->dashAngle, 256 * c.quadrant + 256);
            EXPECT_EQ(k.dashing, cruiser->state);
            EXPECT_EQ(x, cruiser->x);
            EXPECT_EQ(x, cruiser->dashOriginX);
        }
    }
}

TEST_F(CruiserTest, FanCruiserDashStartingPastItsLimitEndsAfterOneFrame) {
    FanCruiser* cruiser = Add(new FanCruiser(0, 0));
    cruiser->state = FanCruiser::StateDash;
    cruiser->dashQuadrant = DashQuadrantUpperLeft;
    cruiser->dashAngle = 64;
    cruiser->dashDistance = 0;
    cruiser->dashOriginX = stage.ToWorldX(250);
    cruiser->dashOriginY = stage.ToWorldY(40);
    cruiser->Update();
    EXPECT_EQ(FanCruiser::StateSettle, cruiser->state);
    // The step is taken before the limit ends the dash, so 2 units are flown even so.
    EXPECT_EQ(2, cruiser->dashDistance);
    EXPECT_EQ(stage.ToWorldX(251), cruiser->dashOriginX);  // the ride
}

TEST_F(CruiserTest, FanCruiserFansAPlayerCloseByAndBurstsAtOneFarAhead) {
    struct Case {
        int32_t screenX;
        int32_t playerLeft;  // how far left of the cruiser's x the player is
        int32_t dashCount;
        int32_t next;
    };
    // The rows stand on both sides of each limit. A player 30 pixels to the left gets the burst
    // and one at 29 the fan; at screen x 221 the fan comes although the player is 100 away. A
    // dashCount of 5 becomes 6 and sends the cruiser away, though a player at 29 would otherwise
    // have got the fan.
    for (Case c :
         {Case{150, 30, 0, FanCruiser::StateBurst}, Case{150, 29, 0, FanCruiser::StateFan},
          Case{221, 100, 0, FanCruiser::StateFan}, Case{220, 100, 4, FanCruiser::StateBurst},
          Case{150, 29, 5, FanCruiser::StateLeave}}) {
        SCOPED_TRACE(c.screenX * 1000 + c.playerLeft * 10 + c.dashCount);
        FanCruiser* cruiser = Add(new FanCruiser(0, 0));
        EndSettling(cruiser, c.screenX, 60, 60);
        cruiser->dashCount = c.dashCount;
        // Worked out from the screen position, because EndSettling has moved only the dash origin
        // and cruiser->x is not there yet.
        gameState.playerCenterX = stage.ToWorldX(c.screenX) - c.playerLeft;
        cruiser->Update();
        EXPECT_EQ(c.next, cruiser->state);
        EXPECT_EQ(c.dashCount + 1, cruiser->dashCount);
        EXPECT_EQ(0, cruiser->stateTimer);
    }
}

TEST_F(CruiserTest, FanCruiserFanIsAHalfRingToTheLeftOnceInThirtyThreeFrames) {
    FanCruiser* cruiser = Add(new FanCruiser(0, 0));
    cruiser->state = FanCruiser::StateFan;
    PlaceOnScreen(cruiser, 200, 60);
    Run(cruiser, 12);
    std::vector<EnemyBullet*> bullets = Bullets();
    ASSERT_EQ(12u, bullets.size());
    // Twelve directions 51 apart, from 205 to 205 + 561 = 766, lie on both sides of 512.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(205 + 51 * k, bullets[k]->direction) << k;
    EXPECT_EQ(766, bullets[11]->direction);
    // 12 + 20 = 32 updates are still inside the attack; the 33rd ends it without a second fan.
    Run(cruiser, 20);
    EXPECT_EQ(FanCruiser::StateFan, cruiser->state);
    cruiser->Update();
    EXPECT_EQ(FanCruiser::StateChooseDash, cruiser->state);
    EXPECT_EQ(12u, Bullets().size());
}

TEST_F(CruiserTest, FanCruiserOutsideItsWindowSkipsTheFanButKeepsItsTime) {
    // One height is above the screen, the other on the first row below its 200 rows. Only the
    // shots are dropped: the state still ends after 33 updates.
    for (int32_t screenY : {-42, 200}) {
        SCOPED_TRACE(screenY);
        actorList.Clear();
        FanCruiser* cruiser = Add(new FanCruiser(0, 0));
        cruiser->state = FanCruiser::StateFan;
        PlaceOnScreen(cruiser, 200, screenY);
        Run(cruiser, 33);
        EXPECT_TRUE(Bullets().empty());
        EXPECT_EQ(FanCruiser::StateChooseDash, cruiser->state);
    }
}

TEST_F(CruiserTest, FanCruiserFiresThirteenBurstsOfThree) {
    FanCruiser* cruiser = Add(new FanCruiser(0, 0));
    cruiser->state = FanCruiser::StateBurst;
    PlaceOnScreen(cruiser, 200, 60);
    // The state lasts 100 updates, in which 13 x 3 = 39 bullets leave; the next one changes the
    // state.
    Run(cruiser, 100);
    std::vector<EnemyBullet*> bullets = Bullets();
    EXPECT_EQ(39u, bullets.size());
    for (EnemyBullet* b : bullets) {
        EXPECT_GE(b->direction, 502);
        EXPECT_LT(b->direction, 522);
        EXPECT_EQ(3, b->speed);
    }
    cruiser->Update();
    EXPECT_EQ(FanCruiser::StateChooseDash, cruiser->state);
}

TEST_F(CruiserTest, FanCruiserMakesSixDashesAndFiveAttacksThenLeavesUnscored) {
    FanCruiser* cruiser = Add(new FanCruiser(stage.ToWorldX(340), 60));
    gameState.playerCenterX = 0;
    gameState.playerCenterY = 100;
    int32_t settles = 0;
    int32_t attacks = 0;
    int32_t previous = cruiser->state;
    for (int frame = 0; frame < 20000 && Listed(cruiser); ++frame) {
        Step();
        // Step may have taken the cruiser off the list, and then it must not be read any more.
        if (!Listed(cruiser)) break;
        // Keep the enemy bullets from piling up.
        for (Actor* bullet : OfKind(KindEnemyBullet)) bullet->x = stage.ToWorldX(-1000);
        // Counts entries into a state, not frames spent in it: a settling of many frames adds one.
        if (cruiser->state != previous) {
            if (cruiser->state == FanCruiser::StateSettle) ++settles;
            if (cruiser->state == FanCruiser::StateFan ||
                cruiser->state == FanCruiser::StateBurst) {
                ++attacks;
            }
            previous = cruiser->state;
        }
        // Between its entry and its exit it stays on the screen.
        if (cruiser->state != FanCruiser::StateEnter && cruiser->state != FanCruiser::StateLeave) {
            EXPECT_GT(stage.ToScreenX(cruiser->x), -60);
            EXPECT_LT(stage.ToScreenX(cruiser->x), 320);
        }
    }
    EXPECT_FALSE(Listed(cruiser));
    // The sixth settling leads to the exit instead of an attack, hence one attack fewer.
    EXPECT_EQ(6, settles);
    EXPECT_EQ(5, attacks);
    EXPECT_EQ(0, gameState.score);
}

TEST_F(CruiserTest, LaserCruiserChoosesItsAttackByWhereItsMiddleStands) {
    struct Case {
        int32_t screenX;  // the middle is 46 further
        int32_t dashCount;
        int32_t next;
    };
    // With the 46 added, a middle at 106 gives lasers, 107 and 212 give aimed guns and 213 gives
    // fans, close to the thirds of a 320 pixel screen. A dashCount of 6 still attacks, while 7
    // makes the cruiser leave.
    for (Case c :
         {Case{166, 0, LaserCruiser::StateAimedGuns}, Case{167, 0, LaserCruiser::StateFans},
          Case{60, 0, LaserCruiser::StateLasers}, Case{61, 6, LaserCruiser::StateAimedGuns},
          Case{61, 7, LaserCruiser::StateLeave}}) {
        SCOPED_TRACE(c.screenX * 10 + c.dashCount);
        LaserCruiser* cruiser = Add(new LaserCruiser(0, 0));
        EndSettling(cruiser, c.screenX, 60, 70);
        cruiser->dashCount = c.dashCount;
        cruiser->Update();
        EXPECT_EQ(c.next, cruiser->state);
    }
}

TEST_F(CruiserTest, LaserCruiserServesThePlayerFromTheNearerGun) {
    struct Case {
        int32_t below;  // the player's y below the cruiser's
        int32_t gunX;
        int32_t gunY;
    };
    for (Case c : {Case{23, 44, 10}, Case{24, 16, 48}}) {
        SCOPED_TRACE(c.below);
        actorList.Clear();
        LaserCruiser* cruiser = Add(new LaserCruiser(0, 0));
        cruiser->state = LaserCruiser::StateAimedGuns;
        cruiser->stateTimer = 23;
        PlaceOnScreen(cruiser, 150, 50);
        gameState.playerCenterX = cruiser->x - 100;
        gameState.playerCenterY = cruiser->y + c.below;
        // Read before Update, since the muzzle is counted from the place the cruiser had then.
        int32_t x = cruiser->x;
        int32_t y = cruiser->y;
        cruiser->Update();
        std::vector<EnemyBullet*> bullets = Bullets();
        ASSERT_EQ(1u, bullets.size());
        // Jitter(4) moves the muzzle by 0 to 3 pixels each way.
        EXPECT_GE(bullets[0]->x, x + c.gunX);
        EXPECT_LT(bullets[0]->x, x + c.gunX + 4);
        EXPECT_GE(bullets[0]->y, y + c.gunY);
        EXPECT_LT(bullets[0]->y, y + c.gunY + 4);
        EXPECT_EQ(6 * 4, bullets[0]->frameBase);
    }
}

TEST_F(CruiserTest, LaserCruiserAimedGunsFireNineteenShotsTakingThreeJittersEach) {
    LaserCruiser* cruiser = Add(new LaserCruiser(0, 0));
    cruiser->state = LaserCruiser::StateAimedGuns;
    PlaceOnScreen(cruiser, 150, 50);
    // Zeroed so that only the draws of this attack count: 19 shots x 3 = 57.
    gameState.jitterCount = 0;
    Run(cruiser, 101);
    EXPECT_EQ(19u, Bullets().size());
    EXPECT_EQ(57, gameState.jitterCount);
    EXPECT_EQ(LaserCruiser::StateChooseDash, cruiser->state);
}

TEST_F(CruiserTest, LaserCruiserFansPairOutwardsFromStraightAhead) {
    LaserCruiser* cruiser = Add(new LaserCruiser(0, 0));
    cruiser->state = LaserCruiser::StateFans;
    PlaceOnScreen(cruiser, 250, 60);
    Run(cruiser, 20);
    std::vector<int32_t> first;
    for (EnemyBullet* b : Bullets()) first.push_back(b->direction);
    // Pair k aims at 512 - 51k and 512 + 51k, so the first pair shares 512 and the fifth is 308
    // and 716.
    EXPECT_EQ((std::vector<int32_t>{512, 512, 461, 563, 410, 614, 359, 665, 308, 716}), first);
    Run(cruiser, 40);
    std::vector<EnemyBullet*> bullets = Bullets();
    ASSERT_EQ(18u, bullets.size());
    // The second fan has four pairs and starts 25 off the middle, so it aims between the
    // directions of the first: 487 and 537, out to 690 = 537 + 3 x 51.
    EXPECT_EQ(487, bullets[10]->direction);
    EXPECT_EQ(537, bullets[11]->direction);
    EXPECT_EQ(690, bullets[17]->direction);
}

TEST_F(CruiserTest, LaserCruiserRecoilsAndFiresFiveLasersWhereverItStands) {
    LaserCruiser* cruiser = Add(new LaserCruiser(0, 0));
    cruiser->state = LaserCruiser::StateLasers;
    PlaceOnScreen(cruiser, 30, 400);  // far below the screen
    int32_t x = cruiser->x;
    Run(cruiser, 19);
    EXPECT_EQ(x + 19, cruiser->x);  // the ride alone
    cruiser->Update();
    std::vector<EnemyLaser*> lasers = OfKind<EnemyLaser>(KindEnemyLaser);
    ASSERT_EQ(1u, lasers.size());
    // The first recoil step takes 4 and the laser starts 70 right of the cruiser; this frame's
    // ride is not in it yet, so 19 and not 20 is counted.
    EXPECT_EQ(x + 19 - 4 + 70, lasers[0]->x);  // after the first recoil step
    EXPECT_EQ(cruiser->y + 23, lasers[0]->y);
    EXPECT_EQ(10, lasers[0]->step);
    Run(cruiser, 3);
    // Four recoil steps come to 10 against 23 pixels of ride.
    EXPECT_EQ(x + 23 - 10, cruiser->x);
    Run(cruiser, 77);
    EXPECT_EQ(5u, OfKind(KindEnemyLaser).size());
    EXPECT_EQ(LaserCruiser::StateLasers, cruiser->state);
    // 20 + 3 + 77 = 100 updates are behind it; the 101st ends the attack.
    cruiser->Update();
    EXPECT_EQ(LaserCruiser::StateChooseDash, cruiser->state);
}

TEST_F(CruiserTest, LaserCruiserComesFromBehindMovingRight) {
    // Starts 150 pixels left of the screen. Step is used here instead of Run, because the camera
    // must move along for the screen position to mean anything: -150 + 157 leaves it at 7.
    LaserCruiser* cruiser = Add(new LaserCruiser(stage.ToWorldX(-150), 80));
    for (int frame = 1; frame <= 91; ++frame) Step();
    // 29 x 3 + 20 x 2 + 30 x 1 on the screen.
    EXPECT_EQ(-150 + 87 + 40 + 30, stage.ToScreenX(cruiser->x));
    EXPECT_EQ(LaserCruiser::StateChooseDash, cruiser->state);
}

}  // namespace
}  // namespace krolan

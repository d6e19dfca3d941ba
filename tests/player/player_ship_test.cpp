/*
 * Checks the player's ship against exact numbers: its entry, steering, tilt, firing count, shield,
 * circling options, collisions and death. Most tests list a ship, hold keys and call Step, then
 * read the ship together with what it shares through gameState, stage and actorList. NewShip
 * starts in the glide, while ReadyShip skips it. The collision tests instead advance the camera
 * and the ship alone, so that shots and enemies stay where they were put. The death test seeds the
 * random generator twice, first to predict the burst and then to let the ship make it.
 */
#include "actors/player/player_ship.h"

#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "actors/effects/debris.h"
#include "actors/effects/explosion.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::ActorTest;
using testing::Target;

class PlayerShipTest : public ActorTest {
  protected:
    // A ship placed the way the play control places it.
    PlayerShip* NewShip() { return Add(new PlayerShip(stage.cameraX - 36, stage.cameraY + 100)); }
    // A ship past its glide and shield, at screen (sx, y) after its next Update
    // has moved it with the camera.
    PlayerShip* ReadyShip(int32_t sx, int32_t y) {
        PlayerShip* ship = Add(new PlayerShip(stage.cameraX + sx, y));
        // One zero ends both phases, since the timer counts down. Otherwise the ship would ignore
        // steering for 16 updates and survive hits for 200.
        ship->spawnTimer = 0;
        return ship;
    }
};

// The ship starts at screen x -36 and has 136 pixels to go, which is 16 + 15 + ... + 1: a step
// that shrinks by one each frame covers it in exactly 16 frames. The test checks the first step,
// the last one and the place reached.
TEST_F(PlayerShipTest, GlidesInToScreenX100AndStaysThere) {
    stage.cameraX = 300;
    PlayerShip* ship = NewShip();
    EXPECT_EQ(0, gameState.currentWeapon);
    std::vector<int32_t> steps;
    int32_t last = stage.ToScreenX(ship->x);
    for (int k = 0; k < 16; ++k) {
        Step();
        steps.push_back(stage.ToScreenX(ship->x) - last);
        last = stage.ToScreenX(ship->x);
    }
    EXPECT_EQ(16, steps.front());
    EXPECT_EQ(1, steps.back());
    EXPECT_EQ(100, stage.ToScreenX(ship->x));
    for (int k = 0; k < 30; ++k) Step();
    EXPECT_EQ(100, stage.ToScreenX(ship->x));
    EXPECT_EQ(ship->x + 17, gameState.playerCenterX);
    EXPECT_EQ(ship->y + 7, gameState.playerCenterY);
}

// The keys are held from the start, yet for 16 updates the height and the fire counter do not
// change. The 17th update is the first to obey them, moving the ship up 2 pixels and counting one
// call.
TEST_F(PlayerShipTest, GlidingShipNeitherSteersNorFires) {
    PlayerShip* ship = NewShip();
    Hold({KeyUp, KeyLeft, KeyControl});
    int32_t y = ship->y;
    for (int k = 0; k < 16; ++k) Step();
    EXPECT_EQ(y, ship->y);
    EXPECT_EQ(0, ship->fireCounter);
    EXPECT_EQ(100, stage.ToScreenX(ship->x));
    Step();
    EXPECT_EQ(y - 2, ship->y);
    EXPECT_EQ(1, ship->fireCounter);
}

TEST_F(PlayerShipTest, WeaponSwitchWorksWhileGliding) {
    gameState.weaponLevel[1] = 1;
    PlayerShip* ship = NewShip();
    Step();
    Hold({KeyShift});
    Step();
    // The timer counts down, so a value above kGlideEnd proves that the switch was accepted during
    // the glide and not just after it.
    EXPECT_GT(ship->spawnTimer, PlayerShip::kGlideEnd);
    EXPECT_EQ(1, gameState.currentWeapon);
}

TEST_F(PlayerShipTest, FiringRhythmCarriesOnAcrossReleases) {
    PlayerShip* ship = ReadyShip(100, 100);
    Hold({KeyControl});
    for (int k = 0; k < 5; ++k) Step();
    Hold({});
    for (int k = 0; k < 3; ++k) Step();
    // Letting go leaves the counter at 5 instead of clearing it, so three more calls are enough to
    // reach the salvo at 8.
    EXPECT_EQ(5, ship->fireCounter);
    EXPECT_TRUE(OfKind(KindStraightShot).empty());
    Hold({KeyControl});
    Step();
    Step();
    EXPECT_TRUE(OfKind(KindStraightShot).empty());
    Step();  // the eighth call
    EXPECT_EQ(1u, OfKind(KindStraightShot).size());
}

// The bullet lies at (10, 6) from the ship, inside the body box of 2..32 by 4..11, so only the
// shield keeps the ship alive. The same bullet kills once the timer is 0.
TEST_F(PlayerShipTest, ShieldedAndBlinkingForItsFirst200Updates) {
    PlayerShip* ship = NewShip();
    for (int k = 1; k <= 200; ++k) {
        // A fresh bullet over the body every frame.
        Add(new EnemyBullet(ship->x + 10, ship->y + 6, 0, 0, 5));
        // An even timer shows the ship and an odd one hides it. The final 0 is even, which leaves
        // the ship visible from then on.
        EXPECT_EQ(ship->spawnTimer % 2 == 0, ship->Visible());
        Step();
        ASSERT_TRUE(Listed(ship)) << k;
    }
    EXPECT_EQ(0, ship->spawnTimer);
    EXPECT_TRUE(ship->Visible());
    Add(new EnemyBullet(ship->x + 10, ship->y + 6, 0, 0, 5));
    Step();
    EXPECT_FALSE(Listed(ship));
}

// Tilt moves one unit per update while the key is held and one unit back towards 0 after release.
// The frame changes every 7 units around the level picture 2: tilt -6 still shows 2, -7 shows 1,
// -14 shows 0 and +14 shows 4.
TEST_F(PlayerShipTest, TiltFramesWhileClimbingAndRecoveryAfterRelease) {
    PlayerShip* ship = ReadyShip(100, 200);
    Hold({KeyUp});
    std::vector<int32_t> frames;
    for (int k = 1; k <= 20; ++k) {
        Step();
        frames.push_back(ship->shipFrame);
    }
    EXPECT_EQ(2, frames[5]);
    EXPECT_EQ(1, frames[6]);  // after 7 frames
    EXPECT_EQ(1, frames[12]);
    EXPECT_EQ(0, frames[13]);  // after 14 frames
    EXPECT_EQ(-20, ship->tilt);
    Hold({});
    Step();
    EXPECT_EQ(-19, ship->tilt);
    for (int k = 0; k < 19; ++k) Step();
    EXPECT_EQ(0, ship->tilt);
    EXPECT_EQ(2, ship->shipFrame);

    Hold({KeyDown});
    for (int k = 0; k < 14; ++k) Step();
    EXPECT_EQ(4, ship->shipFrame);
}

TEST_F(PlayerShipTest, UpAndDownTogetherChangeNothing) {
    PlayerShip* ship = ReadyShip(100, 200);
    Hold({KeyUp, KeyDown});
    for (int k = 0; k < 10; ++k) Step();
    EXPECT_EQ(200, ship->y);
    EXPECT_EQ(0, ship->tilt);
    EXPECT_EQ(2, ship->shipFrame);
}

// The limits are 4..284 for x on the screen and 10..380 for y in the world. At 2 pixels per update
// the ship climbs from 30 to 10 in 10 updates, and the rest of the 60 push against the limit.
TEST_F(PlayerShipTest, MovementStopsAtTheLimits) {
    struct Case {
        int key;
        int32_t startScreenX;
        int32_t startY;
        int32_t endScreenX;
        int32_t endY;
    };
    const Case cases[] = {
        {KeyUp, 100, 30, 100, 10},
        {KeyDown, 100, 360, 100, 380},
        {KeyLeft, 30, 200, 4, 200},
        {KeyRight, 250, 200, 284, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        actorList.Clear();
        stage.cameraY = 0;
        PlayerShip* ship = ReadyShip(c.startScreenX, c.startY);
        Hold({c.key});
        for (int k = 0; k < 60; ++k) Step();
        EXPECT_EQ(c.endScreenX, stage.ToScreenX(ship->x));
        EXPECT_EQ(c.endY, ship->y);
    }
}

TEST_F(PlayerShipTest, CameraFollowsTheShipVertically) {
    stage.cameraY = 100;
    PlayerShip* ship = ReadyShip(100, 100 + 70);  // screen y 70: above the band
    Step();
    EXPECT_EQ(98, stage.cameraY);
    ship->y = stage.cameraY + 130;  // below the band
    Step();
    EXPECT_EQ(100, stage.cameraY);
    ship->y = stage.cameraY + 100;  // inside it
    Step();
    EXPECT_EQ(100, stage.cameraY);
}

// The offsets follow a circle of radius 36 around a point 10 right of the ship's position: angle 0
// gives 10 + 36 = 46, half a turn gives 10 - 36 = -26. Box 0 is the body and boxes 1 and 2 are the
// options, which makes hitCount 3.
TEST_F(PlayerShipTest, OptionsCircleTheShipWithTheirOwnBoxes) {
    PlayerShip* ship = ReadyShip(100, 200);
    ship->hasOptions = 1;
    Step();
    EXPECT_EQ(3, ship->hitCount);
    EXPECT_EQ(46, ship->optionOffsetX[0]);  // angle 0: right of the ship
    EXPECT_EQ(0, ship->optionOffsetY[0]);
    EXPECT_EQ(-26, ship->optionOffsetX[1]);  // half a turn away
    EXPECT_EQ(0, ship->optionOffsetY[1]);
    EXPECT_EQ(46, ship->hitBoxes[1].left);
    EXPECT_EQ(61, ship->hitBoxes[1].right);
    EXPECT_EQ(14, ship->hitBoxes[1].bottom);
    EXPECT_EQ(-26, ship->hitBoxes[2].left);
    // A quarter turn later (16 frames) the first option is below the ship.
    for (int k = 0; k < 16; ++k) Step();
    EXPECT_EQ(10, ship->optionOffsetX[0]);
    EXPECT_EQ(36, ship->optionOffsetY[0]);
    EXPECT_EQ(-36, ship->optionOffsetY[1]);
    // A full circle in 64 frames.
    for (int k = 0; k < 48; ++k) Step();
    EXPECT_EQ(46, ship->optionOffsetX[0]);
}

// The ship with its options held at angle 0 (right of it) and half a turn
// (left of it); things are put where the ship's boxes will be after its next
// Update, which first moves it one pixel with the camera.
class ShipCollisionTest : public PlayerShipTest {
  protected:
    void SetUp() override {
        PlayerShipTest::SetUp();
        ship = ReadyShip(100, 200);
        ship->hasOptions = 1;
    }
    // Runs one frame for the ship alone, because walking the whole list would also update the
    // shots. The angles are reset each time because an Update turns the options on.
    void ShipStep() {
        ship->optionAngleA = 0;
        ship->optionAngleB = 0x8000;
        // The ship's Update adds a pixel to keep up with this camera step, which is why the
        // placing helpers below add 1.
        ++stage.cameraX;
        ship->Update();
    }
    // Over the first option only (its box spans x + 47..61, y..13).
    void PutOnOption(Actor* a) {
        a->x = ship->x + 1 + 50;
        a->y = ship->y + 4;
    }
    // Over the body (x + 2..32, y + 4..11).
    void PutOnBody(Actor* a) {
        a->x = ship->x + 1 + 10;
        a->y = ship->y + 5;
    }
    PlayerShip* ship = nullptr;
};

TEST_F(ShipCollisionTest, BulletOnAnOptionIsUsedUpAndTheShipLives) {
    EnemyBullet* b = Add(new EnemyBullet(0, 0, 0, 0, 5));
    PutOnOption(b);
    ShipStep();
    ASSERT_TRUE(Listed(ship));
    EXPECT_EQ(3, ship->hitCount);
    EXPECT_EQ(0, b->hitPoints);
    actorList.UpdateAll();
    EXPECT_FALSE(Listed(b));
    EXPECT_TRUE(Listed(ship));
}

TEST_F(ShipCollisionTest, LaserPassesTheOptionAndKillsOnTheBody) {
    EnemyLaser* l = Add(new EnemyLaser(0, 0, 10, 0));
    l->SetHitBox(0, 0, 0, 8, 3);
    PutOnOption(l);
    ShipStep();
    ASSERT_TRUE(Listed(ship));
    PutOnBody(l);
    ShipStep();
    EXPECT_FALSE(Listed(ship));
    EXPECT_TRUE(Listed(l));
}

TEST_F(ShipCollisionTest, BodyWinsWhenItAndAnOptionTouchTheSameShot) {
    // Placed at 10, a width of 60 reaches to 70, across both the body (2..32) and the first option
    // (46..61). A single hit from box 0 shows that the option adds no second one.
    Target* shot = Add(new Target(GroupEnemyShot, KindEnemyBullet, 0, 0, 60, 6));
    PutOnBody(shot);
    ShipStep();
    EXPECT_EQ(1, shot->hits);
    EXPECT_EQ(0, shot->lastOtherBox);
    EXPECT_FALSE(Listed(ship));
}

TEST_F(ShipCollisionTest, LargeEnemyIsHarmlessToOptionsAndRammedByTheBody) {
    Target* enemy = Add(new Target(GroupEnemy, KindSpreadGunship, 0, 0, 8, 8));
    PutOnOption(enemy);
    ShipStep();
    EXPECT_EQ(0, enemy->hits);
    ASSERT_TRUE(Listed(ship));

    PutOnBody(enemy);
    Actor* rammer = ship;
    ShipStep();
    EXPECT_EQ(1, enemy->hits);
    EXPECT_EQ(0, enemy->lastOtherBox);
    EXPECT_EQ(rammer, enemy->lastOther);
    EXPECT_FALSE(Listed(ship));
}

TEST_F(ShipCollisionTest, RammingAnItemCarrierBreaksItAndKillsTheShip) {
    Target* carrier = Add(new Target(GroupEnemy, KindItemCarrier, 0, 0, 8, 8));
    PutOnBody(carrier);
    ShipStep();
    EXPECT_EQ(1, carrier->hits);
    EXPECT_FALSE(Listed(ship));
}

TEST_F(PlayerShipTest, DeathBurstsIntoExplosionsAndDebrisInRandomOrder) {
    PlayerShip* ship = ReadyShip(100, 200);
    Add(new Target(GroupEnemy, KindDriftFighter, 0, 0, 1000, 1000));
    int32_t lives = gameState.lives;
    SetRandSeed(77);
    // Work out where the burst must land from the same draws.
    const int32_t x = ship->x + 1;
    const int32_t y = ship->y;
    struct Spot {
        int32_t x, y, delay;
    };
    std::vector<Spot> spots;
    // The draws must be taken in the ship's order, delay, then y, then x, because each uses up the
    // next number of the sequence. They give delays of 0..24, x from -10 to +43 and y from -10 to
    // +22 around the ship.
    for (int i = 0; i < 16; ++i) {
        int32_t delay = Rand() % 25;
        int32_t dy = Rand() % 33;
        int32_t dx = Rand() % 54;
        spots.push_back({x + dx - 10, y + dy - 10, delay});
    }
    std::vector<int32_t> periods;
    for (int i = 0; i < 5; ++i) {
        periods.push_back(Rand() % 7 + 3);
        // Three more draws per piece are not checked but must be used up, or the next piece's
        // period would come from the wrong number.
        Rand();
        Rand();
        Rand();
    }
    SetRandSeed(77);
    // A full Step would go on to update the new explosions and debris in the same walk. Advancing
    // by hand leaves them as they were made.
    ++gameState.frameCounter;
    ++stage.cameraX;
    ship->Update();

    EXPECT_FALSE(Listed(ship));
    std::vector<Actor*> explosions = OfKind(KindExplosion);
    ASSERT_EQ(16u, explosions.size());
    for (int i = 0; i < 16; ++i) {
        auto* e = static_cast<Explosion*>(explosions[i]);
        EXPECT_EQ(spots[i].x, e->x) << i;
        EXPECT_EQ(spots[i].y, e->y) << i;
        EXPECT_EQ(spots[i].delay, e->delay) << i;
    }
    std::vector<Actor*> debris = OfKind(KindDebris);
    ASSERT_EQ(5u, debris.size());
    const int32_t firstFrames[5] = {0, 0, 43, 43, 61};
    for (int i = 0; i < 5; ++i) {
        auto* d = static_cast<Debris*>(debris[i]);
        EXPECT_EQ(x + 30, d->originX);
        EXPECT_EQ(y + 10, d->y);
        EXPECT_EQ(firstFrames[i], d->firstFrame) << i;
        EXPECT_EQ(periods[i], d->animPeriod) << i;
    }
    // The explosions come before the debris in the list.
    EXPECT_EQ(explosions.front(), Listed()[1]);
    // The game record hears of it.
    EXPECT_EQ(lives - 1, gameState.lives);
    EXPECT_EQ(50, gameState.respawnDelay);
}

TEST_F(PlayerShipTest, DeadShipLeavesItsLastCentrePublished) {
    PlayerShip* ship = ReadyShip(100, 200);
    Step();
    int32_t cx = gameState.playerCenterX;
    int32_t cy = gameState.playerCenterY;
    EXPECT_EQ(ship->x + 17, cx);
    // This shot kills in the next Update, which still moves the ship a pixel with the camera but
    // does not publish the new centre.
    Add(new Target(GroupEnemyShot, KindEnemyBullet, ship->x, ship->y, 40, 20));
    Step();
    EXPECT_FALSE(Listed(ship));
    EXPECT_EQ(cx, gameState.playerCenterX);
    EXPECT_EQ(cy, gameState.playerCenterY);
}

TEST_F(PlayerShipTest, OtherGroupsAreIgnored) {
    PlayerShip* ship = ReadyShip(100, 200);
    Target* item = Add(new Target(GroupItem, KindPowerUpSpreadGun, 0, 0, 2000, 2000));
    Target* shot = Add(new Target(GroupPlayerShot, KindStraightShot, 0, 0, 2000, 2000));
    Target* prop = Add(new Target(GroupProp, KindExplosion, 0, 0, 2000, 2000));
    Step();
    EXPECT_TRUE(Listed(ship));
    EXPECT_EQ(0, item->hits + shot->hits + prop->hits);
}

}  // namespace
}  // namespace krolan

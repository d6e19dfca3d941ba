/*
 * Follows an item from the carrier that brings it to the ship that picks it up. A carrier crosses
 * the screen and leaves nothing unless it is hit; a hit takes effect in its own Update, which
 * swaps it for an explosion and a power-up of the kind it was made with. The power-up then looks
 * for the player's ship in its Update and changes the weapon levels, the current weapon, the
 * options and the score in the shared gameState. Because actors act on one another during the walk
 * of the list, the order in which the tests add them matters.
 */
#include <gtest/gtest.h>

#include "actors/effects/explosion.h"
#include "actors/enemies/item_carrier.h"
#include "actors/enemies/power_up.h"
#include "actors/player/player_ship.h"
#include "actors/player/straight_shot.h"
#include "audio/sound_bank.h"
#include "enemy_fixture.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::EnemyTest;

class ItemCarrierTest : public EnemyTest {};

// The carrier loses one screen pixel a frame: after 373 steps it stands at 330 - 373 = -43 and is
// still listed, and the next step takes it past the edge.
TEST_F(ItemCarrierTest, UnbrokenCarrierFromScreenX330IsRemovedAfter374Frames) {
    ItemCarrier* carrier = Add(new ItemCarrier(7, stage.ToWorldX(330), 100));
    for (int frame = 1; frame < 374; ++frame) {
        Step();
        ASSERT_TRUE(Listed(carrier)) << frame;
    }
    EXPECT_EQ(-43, stage.ToScreenX(carrier->x));
    Step();
    EXPECT_EQ(nullptr, actorList.head);  // nothing released
    EXPECT_EQ(0, gameState.score);
    EXPECT_TRUE(SoundsPlayed().empty());
}

// The first constructor argument picks what is released: 8 gives the back laser here, and 6 gives
// the front cannon in the next test. The explosion starts at (+20, +10) from the carrier's corner
// and the item at (+14, +4).
TEST_F(ItemCarrierTest, OneHitBreaksItInItsNextUpdateReleasingItsPowerUp) {
    ItemCarrier* carrier = Add(new ItemCarrier(8, 500, 120));
    StraightShot shot(0, 0, 4, 0, shotFrame, 3);
    EXPECT_EQ(1, carrier->OnHit(0, 0, &shot));
    EXPECT_TRUE(Listed(carrier));  // OnHit never removes

    carrier->Update();
    EXPECT_FALSE(Listed(carrier));
    std::vector<Explosion*> explosions = OfKind<Explosion>(KindExplosion);
    ASSERT_EQ(1u, explosions.size());
    EXPECT_EQ(520, explosions[0]->x);
    EXPECT_EQ(130, explosions[0]->y);
    std::vector<PowerUp*> items = OfKind<PowerUp>(KindPowerUpBackLaser);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(514, items[0]->x);
    EXPECT_EQ(124, items[0]->y);
    EXPECT_EQ(GroupItem, items[0]->group);
    EXPECT_EQ(200, gameState.score);
    EXPECT_EQ(std::vector<int32_t>{SoundExplode1}, SoundsPlayed());
}

TEST_F(ItemCarrierTest, ShotBeforeTheCarrierInTheListBreaksItInTheSamePass) {
    // The shot flies into the carrier in this pass; the carrier, later in the
    // walk, finds its hit point gone at once.
    Add(new StraightShot(stage.ToWorldX(96), 108, 4, 0, shotFrame, 1));
    // Added second, so the walk reaches it after the shot has moved and hit. In the opposite order
    // it would break one frame later.
    Add(new ItemCarrier(6, stage.ToWorldX(100), 100));
    Step();
    EXPECT_TRUE(OfKind(KindItemCarrier).empty());
    EXPECT_EQ(1u, OfKind(KindPowerUpFrontCannon).size());
    EXPECT_EQ(200, gameState.score);
}

// Six phases of six frames make a cycle of 36. Sampled at the end of each sixth frame, the phase
// is back at 0 on frame 36 and at 1 on frame 42.
TEST_F(ItemCarrierTest, AnimatesByTheSharedFrameCounter) {
    ItemCarrier* carrier = Add(new ItemCarrier(6, 1000, 100));
    std::vector<int32_t> phases;
    for (int frame = 1; frame <= 42; ++frame) {
        Step();
        if (frame % 6 == 0) phases.push_back(carrier->animPhase);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1}), phases);
}

class PowerUpTest : public EnemyTest {
  protected:
    // The base set-up runs first, so that the ship joins a list that is ready for use. Effect
    // starts are cleared last, leaving only what a test itself causes.
    void SetUp() override {
        EnemyTest::SetUp();
        ship = Add(new PlayerShip(1000, 100));
        headless::ClearEffectStarts();
        gameState.currentWeapon = 0;
    }
    // A power-up over the ship's body.
    PowerUp* OverShip(int32_t kind) { return Add(new PowerUp(kind, ship->x + 10, ship->y + 2)); }

    PlayerShip* ship = nullptr;
};

// A level below 3 rises by one, the weapon becomes current and 300 points are given. At level 3
// nothing rises and the current weapon stays as it was, but the score gets 10000.
TEST_F(PowerUpTest, WeaponPowerUpRaisesItsWeaponAndMakesItCurrent) {
    struct Case {
        int32_t kind;
        int32_t weapon;
        int32_t levelBefore;
        int32_t levelAfter;
        int32_t current;
        int32_t points;
    };
    for (Case c : {Case{KindPowerUpSpreadGun, 1, 0, 1, 1, 300},
                   Case{KindPowerUpSpreadGun, 1, 3, 3, 2, 10000},
                   Case{KindPowerUpFrontCannon, 0, 2, 3, 0, 300},
                   Case{KindPowerUpBackLaser, 2, 1, 2, 2, 300}}) {
        SCOPED_TRACE(c.kind * 10 + c.levelBefore);
        gameState.score = 0;
        gameState.weaponLevel[c.weapon] = c.levelBefore;
        // A start value of 2 makes the switch visible: the first case must change it to 1 and the
        // third to 0, while the case at full level must leave it alone.
        gameState.currentWeapon = 2;
        headless::StopAllVoices();
        headless::ClearEffectStarts();
        PowerUp* item = OverShip(c.kind);
        item->Update();
        EXPECT_FALSE(Listed(item));
        EXPECT_EQ(c.levelAfter, gameState.weaponLevel[c.weapon]);
        EXPECT_EQ(c.current, gameState.currentWeapon);
        EXPECT_EQ(c.points, gameState.score);
        EXPECT_EQ(std::vector<int32_t>{SoundMenu}, SoundsPlayed());
    }
}

// The first pick-up sets hasOptions for 300 points. The second finds it set and adds 10000, hence
// 10300; the item is used up both times.
TEST_F(PowerUpTest, SecondOptionPowerUpOnlyScoresTheBonus) {
    OverShip(KindPowerUpOptions)->Update();
    EXPECT_EQ(1, ship->hasOptions);
    EXPECT_EQ(300, gameState.score);
    OverShip(KindPowerUpOptions)->Update();
    EXPECT_EQ(1, ship->hasOptions);
    EXPECT_EQ(10300, gameState.score);
    EXPECT_TRUE(OfKind(KindPowerUpOptions).empty());
}

TEST_F(PowerUpTest, TouchingOnlyAnOptionDoesNotCollect) {
    ship->hasOptions = 1;
    // Box 0 is the body; boxes 1 and 2 stand for the options, placed well to the right of it.
    // Without a hitCount of 3 the two extra boxes would not count as present.
    ship->hitCount = 3;
    ship->SetHitBox(1, 60, 0, 75, 15);
    ship->SetHitBox(2, 60, 40, 75, 55);
    PowerUp* item = Add(new PowerUp(KindPowerUpSpreadGun, ship->x + 62, ship->y + 1));
    item->Update();
    EXPECT_TRUE(Listed(item));
    EXPECT_EQ(0, gameState.score);

    // Over the body and an option at once, the body counts.
    item->x = ship->x + 25;
    // Box 1 now lies across the item together with the body. Meeting an option box must not end
    // the search before the body has been considered.
    ship->SetHitBox(1, 20, 0, 35, 15);
    item->Update();
    EXPECT_FALSE(Listed(item));
    EXPECT_EQ(300, gameState.score);
}

TEST_F(PowerUpTest, DriftsLeftEveryOtherFrameAndLeavesAtTheEdge) {
    PowerUp* item = Add(new PowerUp(KindPowerUpFrontCannon, stage.ToWorldX(-30), 300));
    ship->y = 0;  // out of reach
    std::vector<int32_t> screenX;
    for (int frame = 0; frame < 4; ++frame) {
        gameState.frameCounter = frame;
        // The camera is moved by hand because only the item is updated. On even frame counts it
        // falls a pixel behind the camera, and on odd ones it keeps pace, which gives -31, -31,
        // -32, -32.
        ++stage.cameraX;
        item->Update();
        screenX.push_back(stage.ToScreenX(item->x));
    }
    EXPECT_EQ((std::vector<int32_t>{-31, -31, -32, -32}), screenX);
    // The limit of 30 frames, about 15 pixels of drift, keeps the loop from running on if the item
    // never leaves.
    for (int frame = 0; frame < 30 && Listed(item); ++frame) Step();
    EXPECT_FALSE(Listed(item));
    EXPECT_EQ(0, gameState.score);
}

TEST_F(PowerUpTest, WeaponFramesAndOptionFramesAnimateAtTheirOwnPace) {
    PowerUp* weapon = new PowerUp(KindPowerUpSpreadGun, 0, 0);
    PowerUp* option = new PowerUp(KindPowerUpOptions, 0, 0);
    EXPECT_EQ(8, weapon->frameBase);
    EXPECT_EQ(13, weapon->hitBoxes[0].right);
    EXPECT_EQ(14, option->hitBoxes[0].bottom);
    Add(weapon);
    Add(option);
    // Far below the two items at y 0, so the ship cannot collect them during the 24 frames.
    ship->y = 390;
    for (int frame = 1; frame <= 24; ++frame) Step();
    EXPECT_EQ(4, weapon->animPhase);  // every 6 frames
    EXPECT_EQ(0, option->animPhase);  // every 3 frames, 8 frames to the cycle
}

}  // namespace
}  // namespace krolan

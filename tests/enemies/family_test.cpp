// The rules every large enemy shares: damage, flash, death burst, random draws,
// riding with the camera, and the game record's Jitter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actors/effects/debris.h"
#include "actors/effects/explosion.h"
#include "actors/enemies/backtrack_gunship.h"
#include "actors/enemies/drift_fighter.h"
#include "actors/enemies/fan_cruiser.h"
#include "actors/enemies/laser_cruiser.h"
#include "actors/enemies/overtake_bomber.h"
#include "actors/enemies/spread_gunship.h"
#include "actors/player/laser_segment.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "audio/sound_bank.h"
#include "enemy_fixture.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

using testing::EnemyTest;

class FamilyTest : public EnemyTest {};

// One row of expectations for an enemy class: what it holds when made and what its death must
// yield. make returns a plain pointer, which the test hands to Add at once.
struct Member {
    const char* name;
    std::function<LargeEnemy*(int32_t, int32_t)> make;
    int32_t hitPoints;
    int32_t explosions;
    int32_t debris;
    int32_t score;
    int32_t sound;
};

// Values follow the field order of Member. The first row reads: 28 hit points, then a death with 3
// explosions, 7 pieces of debris, 150 points and SoundExplode1.
const Member kMembers[] = {
    {"SpreadGunship", [](int32_t x, int32_t y) { return new SpreadGunship(x, y); }, 28, 3, 7, 150,
     SoundExplode1},
    {"DriftFighter", [](int32_t x, int32_t y) { return new DriftFighter(x, y); }, 4, 1, 5, 120,
     SoundExplode0},
    {"BacktrackGunship", [](int32_t x, int32_t y) { return new BacktrackGunship(x, y); }, 16, 3, 7,
     200, SoundExplode1},
    {"OvertakeBomber", [](int32_t x, int32_t y) { return new OvertakeBomber(x, y); }, 35, 7, 11,
     240, SoundExplode1},
    {"FanCruiser", [](int32_t x, int32_t y) { return new FanCruiser(x, y); }, 400, 9, 54, 1200,
     SoundExplode2},
    {"LaserCruiser", [](int32_t x, int32_t y) { return new LaserCruiser(x, y); }, 1200, 9, 64, 2000,
     SoundExplode3},
};

// Each member gets two updates. The first, at full hit points, must leave it listed with no score.
// The second, at 0, must remove it and yield exactly the counts, the points and the single sound
// of its row.
TEST_F(FamilyTest, EachMemberBurstsScoresAndSoundsWhenItsHitPointsRunOut) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        // Effects left by the row before would otherwise be counted again: the gunship's 3
        // explosions would turn the drift fighter's 1 into 4.
        actorList.Clear();
        gameState.score = 0;
        LargeEnemy* enemy = Add(m.make(stage.ToWorldX(150), stage.ToWorldY(80)));
        EXPECT_EQ(GroupEnemy, enemy->group);
        EXPECT_EQ(m.hitPoints, enemy->hitPoints);
        enemy->Update();
        ASSERT_TRUE(Listed(enemy));
        EXPECT_EQ(0, gameState.score);

        // Sounds started since the enemy was made are dropped here, so the list compared below
        // holds the death sound alone.
        headless::StopAllVoices();
        headless::ClearEffectStarts();
        enemy->hitPoints = 0;
        enemy->Update();
        EXPECT_FALSE(Listed(enemy));
        EXPECT_EQ(static_cast<size_t>(m.explosions), OfKind(KindExplosion).size());
        EXPECT_EQ(static_cast<size_t>(m.debris), OfKind(KindDebris).size());
        EXPECT_EQ(m.score, gameState.score);
        EXPECT_EQ(std::vector<int32_t>{m.sound}, SoundsPlayed());
    }
}

// The loss is the attacker's own damage for shots and beam (3, 5 and 2, their last arguments) and
// 77 for the player's ship. OnHit only marks the hit through hitPoints and flashPending; removal
// is left to Update.
TEST_F(FamilyTest, DamageDependsOnTheKindOfAttacker) {
    PlayerShip* ship = new PlayerShip(0, 0);
    // The ship is never put in the actor list, so this pointer frees it; the other attackers live
    // on the stack.
    std::unique_ptr<Actor> shipOwner(ship);
    StraightShot straight(0, 0, 4, 0, shotFrame, 3);
    SpreadShot spread(0, 0, 0, 4, 5);
    LaserSegment beam(0, 0, 2);
    struct Case {
        Actor* attacker;
        int32_t loss;
        int32_t flash;
    };
    gameState.frameCounter = 3;  // not a beam flash frame
    for (Case c :
         {Case{&straight, 3, 1}, Case{&spread, 5, 1}, Case{&beam, 2, 0}, Case{ship, 77, 1}}) {
        SCOPED_TRACE(c.attacker->kind);
        // A new gunship for each attacker keeps the losses from adding up. Hit points are not held
        // at 0: the ship's 77 leaves 28 - 77 = -49.
        SpreadGunship enemy(0, 0);
        EXPECT_EQ(1, enemy.OnHit(0, 0, c.attacker));
        EXPECT_EQ(28 - c.loss, enemy.hitPoints);
        EXPECT_EQ(c.flash, enemy.flashPending);
    }
}

// The result of OnHit and the damage are separate things: an explosion gets 1 like a shot does,
// while hit points and flash stay as they were.
TEST_F(FamilyTest, UnknownAttackerCountsButNeitherHurtsNorFlashes) {
    SpreadGunship enemy(0, 0);
    Explosion stranger(0, 0);
    EXPECT_EQ(1, enemy.OnHit(0, 0, &stranger));
    EXPECT_EQ(28, enemy.hitPoints);
    EXPECT_EQ(0, enemy.flashPending);
}

// The beam costs a hit point on each frame, 28 - 8 = 20, but its flash is tied to the frame
// counter, and just one of the counts 1 to 8 sets it.
TEST_F(FamilyTest, BeamOnEightConsecutiveFramesHurtsEightTimesAndFlashesOnce) {
    SpreadGunship* enemy = Add(new SpreadGunship(stage.ToWorldX(200), 100));
    LaserSegment beam(0, 0, 1);
    int32_t flashes = 0;
    for (int32_t frame = 1; frame <= 8; ++frame) {
        gameState.frameCounter = frame;
        enemy->OnHit(0, 0, &beam);
        // Read before Draw, which puts flashPending back to 0; read afterwards, the sum would stay
        // 0.
        flashes += enemy->flashPending;
        enemy->Draw();  // the flash is used up by the drawing
        EXPECT_EQ(0, enemy->flashPending);
    }
    EXPECT_EQ(20, enemy->hitPoints);
    EXPECT_EQ(1, flashes);
}

TEST_F(FamilyTest, HitPointsRunOutFromOtherActorsDieAtTheNextOwnUpdate) {
    // The shot stands after the gunship: the hit comes after its Update, so it
    // dies in the next frame, not in this one.
    SpreadGunship* enemy = Add(new SpreadGunship(stage.ToWorldX(200), 100));
    enemy->hitPoints = 1;
    Add(new StraightShot(stage.ToWorldX(190), 110, 4, 0, shotFrame, 1));
    Step();
    EXPECT_TRUE(Listed(enemy));
    EXPECT_EQ(0, enemy->hitPoints);
    // The spark shows that the shot landed in this pass, so the gunship is still listed only
    // because its own Update had already run.
    EXPECT_EQ(1u, OfKind(KindHitSpark).size());
    Step();
    EXPECT_FALSE(Listed(enemy));
    EXPECT_EQ(150, gameState.score);
}

TEST_F(FamilyTest, DelayedExplosionsDrawDelayThenYThenX) {
    for (uint32_t seed : {1u, 777u}) {
        SCOPED_TRACE(seed);
        actorList.Clear();
        SetRandSeed(seed);
        int32_t delay = Rand() % 10;
        int32_t offsetY = Rand() % 23;
        int32_t offsetX = Rand() % 60;
        // The fourth draw must become the second explosion's delay, which shows that the first
        // explosion took exactly three.
        int32_t nextDraw = Rand();
        // Seeding again replays the same numbers for the enemy. Making it and updating it up to
        // its burst must therefore take no draws of their own, or the values below shift.
        SetRandSeed(seed);
        SpreadGunship* enemy = Add(new SpreadGunship(400, 100));
        enemy->hitPoints = 0;
        enemy->Update();  // still approaching: x - 3, and no ride when dying
        std::vector<Explosion*> explosions = OfKind<Explosion>(KindExplosion);
        ASSERT_EQ(3u, explosions.size());
        EXPECT_EQ(397 + offsetX, explosions[0]->x);
        EXPECT_EQ(100 + offsetY, explosions[0]->y);
        EXPECT_EQ(delay, explosions[0]->delay);
        EXPECT_EQ(nextDraw % 10, explosions[1]->delay);
    }
}

TEST_F(FamilyTest, DebrisTakesItsPeriodDrawBeforeItsOwnDraws) {
    // The fighter's single explosion takes no draws, so its first debris piece
    // takes the first one.
    SetRandSeed(99);
    // For a draw that is not negative, the period lies in 3 to 9 and the velocity in -65 to 64.
    int32_t period = 3 + Rand() % 7;
    int32_t velocityX = Rand() % 130 - 65;
    SetRandSeed(99);
    DriftFighter* enemy = Add(new DriftFighter(400, 100));
    enemy->hitPoints = 0;
    enemy->Update();
    std::vector<Debris*> debris = OfKind<Debris>(KindDebris);
    ASSERT_EQ(5u, debris.size());
    EXPECT_EQ(period, debris[0]->animPeriod);
    EXPECT_EQ(velocityX, debris[0]->velocityX);
    EXPECT_EQ(DebrisPieceTable::firstFrame[0], debris[0]->firstFrame);
    // The second piece takes entry 14 of the table, not entry 1.
    EXPECT_EQ(DebrisPieceTable::firstFrame[14], debris[1]->firstFrame);
    // The fighter steps one pixel left before it bursts, and the piece starts 30 pixels to the
    // right of that place.
    EXPECT_EQ(400 - 1 + 30, debris[0]->x);
}

TEST_F(FamilyTest, FlashDrawsOnceAndFlyingOffGivesNothing) {
    OvertakeBomber* bomber = Add(new OvertakeBomber(stage.ToWorldX(320), 300));
    bomber->flashPending = 1;
    bomber->Draw();
    EXPECT_EQ(0, bomber->flashPending);
    // Its test sees the screen x of the frame before plus its own step: 320
    // stays, 321 goes.
    Step();
    ASSERT_TRUE(Listed(bomber));
    // With no hit points left it would burst, but the edge test comes before the death test, so it
    // is removed without points, effects or sound.
    bomber->hitPoints = 0;
    Step();
    EXPECT_FALSE(Listed(bomber));
    EXPECT_EQ(0, gameState.score);
    EXPECT_TRUE(OfKind(KindExplosion).empty());
    EXPECT_TRUE(SoundsPlayed().empty());
}

// Each call moves jitterCount on, so these lines depend on their order. The four results are 52 %
// 20 = 12, 75 % 20 = 15, 45 % 20 = 5 and 37 % 20 = 17.
TEST_F(FamilyTest, JitterCyclesThroughItsFourFormulas) {
    gameState.playerCenterX = 7;
    gameState.playerCenterY = 30;
    gameState.frameCounter = 45;
    gameState.jitterCount = 0;
    EXPECT_EQ((45 + 7) % 20, gameState.Jitter(20));   // count 1
    EXPECT_EQ((45 + 30) % 20, gameState.Jitter(20));  // count 2
    EXPECT_EQ(5, gameState.Jitter(20));               // count 3: the frame counter alone
    EXPECT_EQ((7 + 30) % 20, gameState.Jitter(20));   // count 4
    EXPECT_EQ(4, gameState.jitterCount);
}

TEST_F(FamilyTest, JitterOfANegativeSumIsNegative) {
    gameState.playerCenterX = -50;
    gameState.playerCenterY = 3;
    gameState.frameCounter = 10;
    // From 3 the call goes on to the fourth formula, player x plus player y: -50 + 3 = -47. C++
    // division cuts toward zero, so the remainder keeps the sign and is -7, not 13. A caller
    // passing 20 must be ready for values down to -19.
    gameState.jitterCount = 3;
    EXPECT_EQ(-47 % 20, gameState.Jitter(20));
    EXPECT_EQ(-7, -47 % 20);
}

}  // namespace
}  // namespace krolan

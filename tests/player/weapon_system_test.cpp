/*
 * Checks what a call of the ship's Fire adds to the actor list for the three weapons, at levels 0
 * to 3 and with or without options. The ship itself is kept out of the list, so that the list
 * holds nothing but its shots. Arm sets the weapon and its level in gameState, FireUpTo runs the
 * counter to a chosen call and returns what that call made, and ExpectShot compares one object
 * with a row of the tables. The counter decides what is due: main salvos on multiples of 8, option
 * shots on multiples of 12.
 */
#include "actors/player/weapon_system.h"

#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "actors/player/laser_segment.h"
#include "actors/player/muzzle_flash.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "world/actor.h"
#include "world/game_state.h"

namespace krolan {
namespace {

using testing::ActorTest;

// What one shot of a salvo is, relative to the ship's position.
struct ShotPattern {
    int32_t kind;
    int32_t dx, dy;        // position relative to the ship (option shots: to the option)
    int32_t stepX, stepY;  // StraightShot step; SpreadShot: angle, speed
    int32_t frame;         // StraightShot frame of the weapon's bank
    int32_t damage;
};

class WeaponTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        ship = new PlayerShip(1000, 150);  // not listed: only its shots are
        ship->spawnTimer = 0;
    }
    void TearDown() override {
        // The list does not own this ship, so it must be freed here. Staying unlisted also lets it
        // outlive the Clear calls in FireUpTo.
        delete ship;
        ActorTest::TearDown();
    }
    void Arm(int32_t weapon, int32_t level) {
        gameState.currentWeapon = weapon;
        gameState.weaponLevel[weapon] = level;
    }
    // Calls Fire until the call with counter n, and returns what that call made.
    std::vector<Actor*> FireUpTo(int32_t n) {
        while (ship->fireCounter < n - 1) ship->Fire();
        // Drops what the earlier calls made, leaving the result of call n alone. The counter must
        // be below n on entry: at n or more, the single Fire that follows would be a later call,
        // which is why the tests reset it to 0 first.
        actorList.Clear();
        ship->Fire();
        return Listed();
    }
    static SpriteBankId BankOf(int32_t weapon) {
        return weapon == WeaponKindFrontCannon ? BankFrontCannon
               : weapon == WeaponKindSpreadGun ? BankSpreadShot
                                               : BankBackLaser;
    }
    void ExpectShot(const ShotPattern& want, Actor* got, int32_t weapon, int32_t baseX,
                    int32_t baseY) {
        // A wrong kind must stop the check here, because the casts below rely on it.
        ASSERT_EQ(want.kind, got->kind);
        EXPECT_EQ(baseX + want.dx, got->x);
        EXPECT_EQ(baseY + want.dy, got->y);
        if (want.kind == KindStraightShot) {
            auto* s = static_cast<StraightShot*>(got);
            EXPECT_EQ(want.stepX, s->dx);
            EXPECT_EQ(want.stepY, s->dy);
            EXPECT_EQ(want.frame, FrameIndex(BankOf(weapon), s->frame));
            EXPECT_EQ(want.damage, s->damage);
            EXPECT_EQ(s->frame->width, s->hitBoxes[0].right);
            EXPECT_EQ(s->frame->height, s->hitBoxes[0].bottom);
        } else {
            // Anything that is not a straight shot is taken for a SpreadShot, whose angle and
            // speed sit in the stepX and stepY columns.
            auto* s = static_cast<SpreadShot*>(got);
            EXPECT_EQ(want.stepX, s->angle);
            EXPECT_EQ(want.stepY, s->speed);
            EXPECT_EQ(want.damage, s->damage);
        }
    }
    std::vector<Actor*> Without(std::vector<Actor*> all, int32_t kind) {
        std::erase_if(all, [kind](Actor* a) { return a->kind == kind; });
        return all;
    }

    PlayerShip* ship = nullptr;
};

constexpr int32_t S = KindStraightShot;
constexpr int32_t P = KindSpreadShot;

// Rows stand in the order the shots are made, since they are compared by index. Spread angles
// mirror around straight ahead in a turn of 1024: 976 is 1024 - 48 and pairs with 48, 1000 pairs
// with 24 and 952 with 72.
TEST_F(WeaponTest, MainSalvoOfEveryWeaponAndLevel) {
    struct Case {
        int32_t weapon, level;
        std::vector<ShotPattern> salvo;
    };
    const Case cases[] = {
        {0, 1, {{S, 29, 5, 24, 0, 1, 10}}},
        {0, 2, {{S, 27, -1, 23, 0, 0, 4}, {S, 29, 5, 24, 0, 1, 10}, {S, 27, 15, 23, 0, 0, 4}}},
        {0,
         3,
         {{S, 27, -6, 23, 0, 0, 3},
          {S, 27, -1, 24, 0, 0, 3},
          {S, 29, 4, 25, 0, 2, 12},
          {S, 27, 15, 24, 0, 0, 3},
          {S, 27, 20, 23, 0, 0, 3}}},
        {1, 1, {{P, 17, 5, 976, 24, 0, 4}, {P, 17, 5, 48, 24, 0, 4}, {S, 17, 7, 24, 0, 0, 10}}},
        {1,
         2,
         {{P, 17, 5, 976, 24, 0, 3},
          {P, 17, 5, 1000, 24, 0, 3},
          {P, 17, 5, 48, 24, 0, 3},
          {P, 17, 5, 24, 24, 0, 3},
          {S, 17, 5, 22, 0, 1, 12}}},
        {1,
         3,
         {{P, 17, 5, 952, 24, 0, 3},
          {P, 17, 5, 976, 24, 0, 3},
          {P, 17, 5, 1000, 24, 0, 3},
          {P, 17, 5, 72, 24, 0, 3},
          {P, 17, 5, 48, 24, 0, 3},
          {P, 17, 5, 24, 24, 0, 3},
          {S, 17, 5, 22, 0, 1, 12}}},
        {2, 1, {{S, 24, 7, 23, 0, 19, 5}}},
        {2, 2, {{S, 24, 6, 23, 0, 20, 9}}},
        {2, 3, {{S, 24, 5, 23, 0, 22, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "weapon " << c.weapon << " level " << c.level);
        ship->fireCounter = 0;
        Arm(c.weapon, c.level);
        // 8 is not a multiple of 12, so no option shots mix in. The flash and the laser segment do
        // not wait for the eighth call and have tests of their own.
        std::vector<Actor*> made = Without(Without(FireUpTo(8), KindMuzzleFlash), KindLaserSegment);
        ASSERT_EQ(c.salvo.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectShot(c.salvo[i], made[i], c.weapon, ship->x, ship->y);
        }
    }
}

// Call 12 brings option shots without a main salvo. Those of an option above the ship rise by 10
// per frame and those below fall by 10, except at cannon level 1 and for the back laser, where
// both fly level, the laser's backwards.
TEST_F(WeaponTest, OptionShotsOfEveryWeaponAndLevelAboveAndBelow) {
    struct Case {
        int32_t weapon, level;
        ShotPattern up, down;
    };
    const Case cases[] = {
        {0, 1, {S, 7, 7, 23, 0, 3, 5}, {S, 7, 7, 23, 0, 3, 5}},
        {0, 2, {S, 0, 0, 20, -10, 4, 5}, {S, 0, 0, 20, 10, 5, 5}},
        {0, 3, {S, 0, 0, 20, -10, 6, 7}, {S, 0, 0, 20, 10, 7, 7}},
        {1, 1, {S, 0, 0, 20, -10, 5, 5}, {S, 0, 0, 20, 10, 6, 5}},
        {1, 2, {S, 0, 0, 20, -10, 7, 5}, {S, 0, 0, 20, 10, 8, 5}},
        {1, 3, {S, 0, 0, 20, -10, 9, 7}, {S, 0, 0, 20, 10, 10, 7}},
        {2, 1, {S, 0, 7, -23, 0, 19, 5}, {S, 0, 7, -23, 0, 19, 5}},
        {2, 2, {S, 0, 6, -23, 0, 21, 7}, {S, 0, 6, -23, 0, 21, 7}},
        {2, 3, {S, 0, 5, -23, 0, 23, 9}, {S, 0, 5, -23, 0, 23, 9}},
    };
    ship->hasOptions = 1;
    // First option above the ship, second exactly level with it: level counts as below.
    ship->optionOffsetX[0] = 12;
    ship->optionOffsetY[0] = -30;
    ship->optionOffsetX[1] = -20;
    ship->optionOffsetY[1] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "weapon " << c.weapon << " level " << c.level);
        ship->fireCounter = 0;
        Arm(c.weapon, c.level);
        std::vector<Actor*> made = Without(FireUpTo(12), KindMuzzleFlash);
        made = Without(made, KindLaserSegment);
        ASSERT_EQ(2u, made.size());
        // Option shots start from the option, here 12 right of the ship and 30 above it, plus the
        // row's own offset.
        ExpectShot(c.up, made[0], c.weapon, ship->x + 12, ship->y - 30);
        ExpectShot(c.down, made[1], c.weapon, ship->x - 20, ship->y);
    }
}

TEST_F(WeaponTest, FrontCannonHeldFor24FramesFromANewShip) {
    for (int32_t withOptions : {0, 1}) {
        SCOPED_TRACE(withOptions);
        actorList.Clear();
        ship->fireCounter = 0;
        ship->hasOptions = withOptions;
        ship->optionOffsetY[0] = -36;
        ship->optionOffsetY[1] = 36;
        for (int32_t n = 1; n <= 24; ++n) {
            std::vector<Actor*> made = FireUpTo(n);
            ASSERT_FALSE(made.empty());
            // The flash comes first, every frame.
            ASSERT_EQ(KindMuzzleFlash, made[0]->kind);
            EXPECT_EQ(n % 5, static_cast<MuzzleFlash*>(made[0])->index);
            // At n = 24 both are due, which makes 1 flash + 2 option shots + 1 salvo shot = 4.
            // With options, call 8 makes 2 objects and call 12 makes 3.
            size_t options = withOptions && n % 12 == 0 ? 2 : 0;
            size_t salvo = n % 8 == 0 ? 1 : 0;
            ASSERT_EQ(1 + options + salvo, made.size()) << n;
            for (size_t i = 1; i < made.size(); ++i) {
                // Option shots (frame 3) before the salvo (frame 1).
                int32_t frame =
                    FrameIndex(BankFrontCannon, static_cast<StraightShot*>(made[i])->frame);
                EXPECT_EQ(i <= options ? 3 : 1, frame) << n;
            }
        }
    }
}

TEST_F(WeaponTest, BackLaserLaysASegmentEveryCall) {
    struct Case {
        int32_t level, firstHead, body, damage;
    };
    for (Case c : {Case{1, 1, 0, 1}, Case{2, 10, 9, 2}, Case{3, 15, 14, 3}}) {
        SCOPED_TRACE(c.level);
        ship->fireCounter = 0;
        Arm(WeaponKindBackLaser, c.level);
        for (int32_t n = 1; n <= 9; ++n) {
            std::vector<Actor*> made = FireUpTo(n);
            std::vector<Actor*> segments = OfKind(KindLaserSegment);
            ASSERT_EQ(1u, segments.size()) << n;
            EXPECT_EQ(segments[0], made.back());  // after the forward shot
            auto* seg = static_cast<LaserSegment*>(segments[0]);
            // The head frame cycles through four pictures with the counter: at level 2, call 1
            // gives 10 + 1 = 11 and call 4 gives 10 again.
            EXPECT_EQ(c.firstHead + n % 4, seg->headFrame);
            EXPECT_EQ(c.body, seg->bodyFrame);
            EXPECT_EQ(c.damage, seg->damage);
            EXPECT_EQ(n % 8 == 0 ? 2u : 1u, made.size());
        }
    }
}

TEST_F(WeaponTest, UnownedWeaponFiresNothingButTheCannonStillFlashes) {
    for (int32_t weapon : {0, 1, 2}) {
        SCOPED_TRACE(weapon);
        Arm(weapon, 0);
        ship->fireCounter = 0;
        ship->hasOptions = 1;
        // Call 24 is due for both a salvo and option shots, so their absence shows that level 0
        // holds back both, while the counter still runs.
        std::vector<Actor*> made = FireUpTo(24);
        if (weapon == WeaponKindFrontCannon) {
            ASSERT_EQ(1u, made.size());
            EXPECT_EQ(KindMuzzleFlash, made[0]->kind);
        } else {
            EXPECT_TRUE(made.empty());
        }
        EXPECT_EQ(24, ship->fireCounter);
    }
}

TEST_F(WeaponTest, WeaponIndexOutsideTheThreeFiresNothing) {
    for (int32_t weapon : {-1, 3, 99}) {
        // Set directly, because Arm would also use this number as an index into weaponLevel.
        gameState.currentWeapon = weapon;
        ship->fireCounter = 0;
        EXPECT_TRUE(FireUpTo(24).empty()) << weapon;
        EXPECT_EQ(24, ship->fireCounter);
    }
}

}  // namespace
}  // namespace krolan

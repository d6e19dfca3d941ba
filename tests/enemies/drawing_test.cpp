// Draws the enemies with the real sprite banks: the hit flash is the sprite's
// own silhouette, every hit box lies on its picture, and the boss shows a new
// picture for each phase. With KROLAN_LOOK_DIR set, the pictures are also
// written there as PPM files to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "actors/enemies/backtrack_gunship.h"
#include "actors/enemies/drift_fighter.h"
#include "actors/enemies/enemy_bullet.h"
#include "actors/enemies/enemy_laser.h"
#include "actors/enemies/fan_cruiser.h"
#include "actors/enemies/item_carrier.h"
#include "actors/enemies/laser_cruiser.h"
#include "actors/enemies/overtake_bomber.h"
#include "actors/enemies/shot_colours.h"
#include "actors/enemies/spread_gunship.h"
#include "actors/enemies/stage_boss.h"
#include "actors/player/straight_shot.h"
#include "headless/headless.h"
#include "support/look.h"
#include "support/real_art.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/assists.h"
#include "world/game_state.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan {
namespace {

// Background index of the test pictures. A sprite pixel of this same index would count as not
// painted, so the checks need sprites that do not use it.
constexpr uint8_t kClear = 15;
// The flash is recognised by this index alone, so it must not occur in an enemy's plain picture.
constexpr uint8_t kFlash = 9;

class EnemyDrawingTest : public testing_support::RealArtSuite {
  protected:
    void SetUp() override {
        ASSERT_GT(spriteBanks[BankEnemy].count, 8);
        headless::Reset();
        actorList.Clear();
        stage.cameraX = 0;
        stage.cameraY = 0;
        gameState.frameCounter = 0;
        gameState.playerCenterX = 40;
        gameState.playerCenterY = 100;
        gameState.bossDefeated = 0;
        SetRandSeed(1);
    }
    void TearDown() override {
        actorList.Clear();
        // gameState outlives the test, and the boss test leaves this at 1.
        gameState.bossDefeated = 0;
    }

    // Draws without any Update, so the actors stay where they are between two pictures. Drawing
    // still has an effect: it sets flashPending back to 0.
    static void Picture() {
        display.Clear(kClear);
        actorList.DrawAll();
    }
    static std::vector<uint8_t> Screen() {
        // A copy, because the next Picture paints over the display. Pixel (x, y) lands at 320y +
        // x: (5, 2) is entry 645.
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < 200; ++y) {
            for (int32_t x = 0; x < 320; ++x) pixels.push_back(*display.PixelAt(x, y));
        }
        return pixels;
    }
    // Whether the centre of each of the actor's boxes is painted.
    static void ExpectBoxesOnPicture(const Actor* actor) {
        for (int32_t i = 0; i < actor->hitCount; ++i) {
            const HitBox& b = actor->hitBoxes[i];
            // Box edges are relative to the actor, and the centre must lie on the screen for the
            // pixel read below. Edges of 10 and 31 give a centre of 20.
            int32_t sx = stage.ToScreenX(actor->x) + (b.left + b.right) / 2;
            int32_t sy = stage.ToScreenY(actor->y) + (b.top + b.bottom) / 2;
            EXPECT_NE(kClear, *display.PixelAt(sx, sy)) << "box " << i;
        }
    }
    static void Look(const std::string& name) { testing_support::Look(name); }
};

struct Drawn {
    const char* name;
    // Called inside the test, so each enemy is built after SetUp has reset the list, the camera
    // and the random seed, not when the program starts.
    std::function<LargeEnemy*()> make;
};

const Drawn kEnemies[] = {
    {"spread-gunship", [] { return new SpreadGunship(130, 80); }},
    {"drift-fighter", [] { return new DriftFighter(130, 80); }},
    {"backtrack-gunship", [] { return new BacktrackGunship(130, 80); }},
    {"overtake-bomber", [] { return new OvertakeBomber(130, 80); }},
    {"fan-cruiser", [] { return new FanCruiser(120, 70); }},
    {"laser-cruiser", [] { return new LaserCruiser(120, 70); }},
    {"stage-boss", [] { return new StageBoss(60, 40); }},
};

TEST_F(EnemyDrawingTest, FlashPaintsTheSpritesOwnShapeInWhite) {
    for (const Drawn& d : kEnemies) {
        SCOPED_TRACE(d.name);
        actorList.Clear();
        LargeEnemy* enemy = d.make();
        actorList.Append(enemy);
        Picture();
        Look(d.name);
        std::vector<uint8_t> plain = Screen();
        ExpectBoxesOnPicture(enemy);

        enemy->flashPending = 1;
        Picture();
        Look(std::string(d.name) + "-flash");
        std::vector<uint8_t> flashed = Screen();
        int32_t painted = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            // Exactly the sprite's pixels, all in the flash colour.
            ASSERT_EQ(plain[i] != kClear, flashed[i] == kFlash) << i;
            painted += plain[i] != kClear;
        }
        // Two empty pictures would pass the check above, so some sprite pixels are required.
        EXPECT_GT(painted, 100);
        // One drawing uses the flash up; the third picture is the plain one again.
        EXPECT_EQ(0, enemy->flashPending);
        Picture();
        EXPECT_EQ(plain, Screen());
    }
}

TEST_F(EnemyDrawingTest, BossShowsANewPictureForEachPhase) {
    StageBoss* boss = new StageBoss(60, 40);
    actorList.Append(boss);
    boss->state = StageBoss::StateRightLaserLow;
    boss->stateTimer = 170;
    std::vector<std::vector<uint8_t>> pictures;
    for (int32_t phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        // The phase has moved on only if the Update in the second half of the previous round saw
        // the lowered hit points.
        ASSERT_EQ(phase, boss->bossPhase);
        EXPECT_EQ(5 + phase, boss->spriteFrame);
        boss->Update();  // a frame of its attack (or a fresh dash after a loss)
        Picture();
        Look("stage-boss-phase" + std::to_string(phase));
        ExpectBoxesOnPicture(boss);
        pictures.push_back(Screen());
        // Down to the next threshold: the section breaks off in the next Update.
        boss->hitPoints = phase == 0 ? 6999 : 3499;
        if (phase < 2) {
            boss->Update();
            for (int k = 0; k < 12; ++k) {
                // There is no Step in this fixture, so the camera is moved by hand, one pixel an
                // update, for the actors that ride with it.
                ++stage.cameraX;
                actorList.UpdateAll();
            }
            Picture();
            Look("stage-boss-loses-section" + std::to_string(phase + 1));
            // Losing a section sends the boss into a fresh dash; this puts it back into an attack
            // for the next picture.
            boss->state = StageBoss::StateRightLaserHigh;
            boss->stateTimer = 160;
        }
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);

    boss->hitPoints = 0;
    // The defeat is noticed in Update, not when the hit points are written.
    boss->Update();
    for (int k = 0; k < 15; ++k) {
        ++stage.cameraX;
        actorList.UpdateAll();
    }
    Picture();
    Look("stage-boss-destroyed");
    EXPECT_EQ(1, gameState.bossDefeated);
}

TEST_F(EnemyDrawingTest, CarrierAndItsPowerUpAreDrawnWhereTheyAre) {
    ItemCarrier* carrier = new ItemCarrier(KindPowerUpOptions, 150, 90);
    actorList.Append(carrier);
    Picture();
    Look("item-carrier");
    ExpectBoxesOnPicture(carrier);
}

// An enemy struck on every step for two seconds: how many of its pictures
// are flashes with each choice of the flashing assist, the damage the same.
TEST_F(EnemyDrawingTest, TheFlashingAssistLimitsOrHidesTheFlashAndNotTheDamage) {
    const struct {
        AssistFlashingChoice flashing;
        std::vector<int32_t> flashSteps;  // of steps 0..139
    } cases[] = {
        {FlashingFull, {}},  // every step: checked below
        {FlashingLimited, {0, 24, 48, 72, 96, 120}},
        {FlashingNone, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flashing));
        assists.flashing = c.flashing;
        actorList.Clear();
        LargeEnemy* enemy = new FanCruiser(120, 70);
        actorList.Append(enemy);
        const int32_t startHitPoints = enemy->hitPoints;
        std::vector<int32_t> flashes;
        for (int32_t step = 0; step < 140; ++step) {
            gameState.frameCounter = step;
            StraightShot shot(0, 0, 0, 0, BankFrame(BankFrontCannon, 0), 1);
            enemy->OnHit(0, 0, &shot);
            Picture();
            const std::vector<uint8_t> screen = Screen();
            if (std::find(screen.begin(), screen.end(), kFlash) != screen.end())
                flashes.push_back(step);
            // A flash that is held back is dropped and not saved for a later step.
            EXPECT_EQ(enemy->flashPending, 0);
        }
        // Each hit takes 1 point, so 140 steps cost 140 whatever the choice.
        EXPECT_EQ(enemy->hitPoints, startHitPoints - 140);
        // The empty list of the full choice stands for every step, while that of FlashingNone
        // means no step.
        if (c.flashing == FlashingFull) {
            EXPECT_EQ(flashes.size(), 140u);
        } else {
            EXPECT_EQ(flashes, c.flashSteps);
        }
    }
    // The assists are shared state that this fixture's TearDown does not write, so the test puts
    // them back itself.
    assists = Assists{};
}

// With high-contrast bullets every enemy shot is drawn through one map of its
// own indices, which leaves every other index alone, and the map is the one
// worked out from the palette and the shots' pictures.
TEST_F(EnemyDrawingTest, HighContrastBulletsRemapOnlyTheShotsOwnIndices) {
    std::vector<uint8_t> shotIndices =
        IndicesOfFrames(spriteBanks[BankBall].frames, spriteBanks[BankBall].count);
    // The laser's indices are added only where the ball's lack them, so the list is the union of
    // both banks.
    for (uint8_t i : IndicesOfFrames(spriteBanks[BankLaser].frames, spriteBanks[BankLaser].count))
        if (std::find(shotIndices.begin(), shotIndices.end(), i) == shotIndices.end())
            shotIndices.push_back(i);
    ASSERT_FALSE(shotIndices.empty());
    const ShotColourMap map = HighContrastShotMapOfBanks(display.basePalette);
    for (int i = 0; i < 256; ++i) {
        const bool own =
            std::find(shotIndices.begin(), shotIndices.end(), uint8_t(i)) != shotIndices.end();
        if (!own) {
            EXPECT_EQ(map[size_t(i)], i) << "index " << i;
        } else {
            EXPECT_NE(map[size_t(i)], kFlash) << "index " << i;
            // A mapped index must not itself be a shot index, so mapping a pixel twice gives the
            // same as mapping it once.
            EXPECT_EQ(std::find(shotIndices.begin(), shotIndices.end(), map[size_t(i)]),
                      shotIndices.end())
                << "index " << i << " maps to another shot colour";
        }
    }
    for (AssistBulletsChoice bullets : {BulletsNormal, BulletsHighContrast}) {
        SCOPED_TRACE(int(bullets));
        assists.bullets = bullets;
        for (int32_t style = 0; style < 7; ++style) {
            actorList.Clear();
            actorList.Append(new EnemyBullet(100, 90, 0, 0, style));
            actorList.Append(new EnemyLaser(40, 40, 0, 0));
            Picture();
            const std::vector<uint8_t> drawn = Screen();
            // The same actors are drawn again with the normal choice, as the choice is read while
            // drawing. It has to be put back before the next style.
            assists.bullets = BulletsNormal;
            Picture();
            const std::vector<uint8_t> plain = Screen();
            assists.bullets = bullets;
            for (size_t p = 0; p < drawn.size(); ++p) {
                // The map is applied to the whole screen, which works only because the background
                // index is not a shot's and maps to itself.
                const uint8_t want = bullets == BulletsNormal ? plain[p] : map[plain[p]];
                ASSERT_EQ(drawn[p], want) << "style " << style << " pixel " << p;
            }
        }
    }
    assists = Assists{};
}

}  // namespace
}  // namespace krolan

// Draws the ship and its weapons with the real sprite banks and checks that
// every shot shows up where it flies. With KROLAN_LOOK_DIR set, each picture
// is also written there as a PPM file to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "actor_fixture.h"
#include "actors/player/laser_segment.h"
#include "actors/player/player_ship.h"
#include "actors/player/spread_shot.h"
#include "actors/player/straight_shot.h"
#include "input/keyboard.h"
#include "support/look.h"
#include "support/real_art.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {
namespace {

// The colour index the screen is filled with before drawing. A sprite pixel of this same index
// cannot be told from the background, so Drawn needs at least one pixel of another colour.
constexpr uint8_t kClear = 15;

class DrawingTest : public testing_support::RealArtSuite {
  protected:
    void SetUp() override {
        // Stops before any test looks up player frames by index in a bank that was not loaded.
        ASSERT_GT(spriteBanks[BankPlayer].count, 4);
        headless::Reset();
        actorList.Clear();
        keyboard.Clear();
        stage.cameraX = 0;
        stage.cameraY = 0;
        stage.worldHeight = 400;
        gameState.frameCounter = 0;
        for (int32_t w = 0; w < 3; ++w) gameState.weaponLevel[w] = 0;
    }
    void TearDown() override {
        actorList.Clear();
        keyboard.Clear();
    }

    // The counter and the camera move before the actors, so each Update sees this step's values.
    void Step() {
        ++gameState.frameCounter;
        ++stage.cameraX;
        actorList.UpdateAll();
    }
    // Clearing first keeps pixels of an earlier picture from passing as drawn now.
    void Picture() {
        display.Clear(kClear);
        actorList.DrawAll();
    }
    // Whether anything was drawn over the frame placed at screen (sx, sy).
    static bool Drawn(int32_t sx, int32_t sy, const SpriteFrame& f) {
        // A frame's offsets shift its pixels from the actor's position, so the searched rectangle
        // starts at position plus offset. One changed pixel is enough, even if another actor drew
        // it.
        for (int32_t y = sy + f.offsetY; y < sy + f.offsetY + f.height; ++y) {
            for (int32_t x = sx + f.offsetX; x < sx + f.offsetX + f.width; ++x) {
                // Pixels outside the 320 by 200 screen are skipped, so a frame wholly off screen
                // counts as not drawn.
                if (x < 0 || x >= 320 || y < 0 || y >= 200) continue;
                if (*display.PixelAt(x, y) != kClear) return true;
            }
        }
        return false;
    }
    static void Look(const std::string& name) { testing_support::Look(name); }
};

// Runs 18 combinations: with and without options, three weapons, three levels. Each gets a new
// ship and 25 steps with the fire key held, then one picture in which the actors still listed are
// looked for.
TEST_F(DrawingTest, EveryWeaponAndLevelShowsItsShotsWhereTheyFly) {
    for (int32_t options : {0, 1}) {
        for (int32_t weapon = 0; weapon < 3; ++weapon) {
            for (int32_t level = 1; level <= 3; ++level) {
                SCOPED_TRACE(::testing::Message() << "weapon " << weapon << " level " << level
                                                  << " options " << options);
                actorList.Clear();
                stage.cameraX = 0;
                gameState.frameCounter = 0;
                // Only the weapon under test has a level; it is set back to 0 at the end of the
                // round so the next weapon starts alone.
                gameState.weaponLevel[weapon] = level;
                auto* ship = new PlayerShip(stage.cameraX + 120, 90);
                actorList.Append(ship);
                gameState.currentWeapon = weapon;
                // The ship's visibility follows whether this timer is even, as the blink test
                // below checks, so it starts from zero here.
                ship->spawnTimer = 0;
                ship->hasOptions = options;
                headless::SetKey(KeyControl, true);
                // The keyboard takes over the headless key state only when polled, so each change
                // of keys needs a poll after it.
                keyboard.Poll();
                // An odd frame count, so the beam shows too.
                for (int k = 0; k < 25; ++k) Step();
                Picture();
                Look("weapon" + std::to_string(weapon) + "-level" + std::to_string(level) +
                     (options ? "-options" : ""));
                EXPECT_TRUE(Drawn(stage.ToScreenX(ship->x), stage.ToScreenY(ship->y),
                                  BankFrame(BankPlayer, ship->shipFrame)));
                int shots = 0;
                for (Actor* a = actorList.head; a != nullptr; a = a->next) {
                    int32_t sx = stage.ToScreenX(a->x), sy = stage.ToScreenY(a->y);
                    if (a->kind == KindStraightShot) {
                        ++shots;
                        EXPECT_TRUE(Drawn(sx, sy, *static_cast<StraightShot*>(a)->frame))
                            << sx << "," << sy;
                    } else if (a->kind == KindSpreadShot) {
                        ++shots;
                        EXPECT_TRUE(Drawn(
                            sx, sy,
                            BankFrame(BankSpreadShot, static_cast<SpreadShot*>(a)->DrawnFrame())))
                            << sx << "," << sy;
                    } else if (a->kind == KindLaserSegment) {
                        // A negative frame means the beam is not drawn at this step and must not
                        // be used as an index into the bank.
                        int32_t frame = static_cast<LaserSegment*>(a)->DrawnFrame();
                        ASSERT_GE(frame, 0);  // odd frame count: the beam shows
                        // A segment that begins left of the screen may have no visible pixel, so
                        // it is not checked.
                        if (sx >= 0) {
                            EXPECT_TRUE(Drawn(sx, sy, BankFrame(BankBackLaser, frame)))
                                << sx << "," << sy;
                        }
                    }
                }
                // Beam segments are not counted, so every weapon must also have a straight or
                // spread shot in the air.
                EXPECT_GT(shots, 0);
                gameState.weaponLevel[weapon] = 0;
                headless::ReleaseAllKeys();
                keyboard.Poll();
            }
        }
    }
}

TEST_F(DrawingTest, ShieldedShipBlinksAndItsOptionsDoNot) {
    // Starts 36 pixels left of the screen. The sixteen steps before the first check give it time
    // to come in, since Drawn finds nothing of a ship that is out of view.
    auto* ship = new PlayerShip(stage.cameraX - 36, 90);
    actorList.Append(ship);
    ship->hasOptions = 1;
    for (int k = 0; k < 16; ++k) Step();
    for (int k = 0; k < 4; ++k) {
        Step();
        Picture();
        if (k < 2) Look("ship-blink-" + std::to_string(k));
        int32_t sx = stage.ToScreenX(ship->x), sy = stage.ToScreenY(ship->y);
        // Compares two truth values: the ship must show when the timer is even and be missing when
        // it is odd, so a ship that is always drawn fails as well.
        EXPECT_EQ(ship->spawnTimer % 2 == 0, Drawn(sx, sy, BankFrame(BankPlayer, 2)));
        for (int i = 0; i < 2; ++i) {
            // The options are placed by their offsets from the ship and must show at every step,
            // also when the ship itself is hidden.
            EXPECT_TRUE(Drawn(sx + ship->optionOffsetX[i], sy + ship->optionOffsetY[i],
                              BankFrame(BankOption, ship->optionFrame)));
        }
    }
}

}  // namespace
}  // namespace krolan

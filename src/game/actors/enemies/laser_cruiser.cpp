/*
 * Supplies the laser cruiser's table, its three attacks and the choice between them on top of
 * Cruiser. ChooseAttack picks by where the hull's middle stands on the screen, AttackStep plays
 * the chosen state by its step count, and each attack ends by entering StateChooseDash.
 */
#include "actors/enemies/laser_cruiser.h"

#include "audio/sound_bank.h"
#include "world/game_state.h"

namespace krolan {

namespace {
constexpr int32_t kBurstPieces[] = {5, 8, 9};
constexpr int32_t kDashes = 8;

constexpr CruiserTable kTable = {.kind = KindLaserCruiser,
                                 .hitPoints = 1200,
                                 .score = 2000,
                                 .frame = 4,
                                 .width = 82,
                                 .height = 47,
                                 .soundX = 45,
                                 .enterSound = SoundFreak16,
                                 .deathSound = SoundExplode3,
                                 .burstPieces = kBurstPieces,
                                 .course = {.enterSign = +1,
                                            .splitX = 114,
                                            .splitY = 70,
                                            .limits = {50, 190, 50, 110},
                                            .settleGlide = 40,
                                            .settleSteps = 70,
                                            .states = CourseStatesOf<LaserCruiser>()}};
constexpr int32_t kMiddle = 46;  // half the hull's width
}  // namespace

LaserCruiser::LaserCruiser(int32_t worldX, int32_t worldY) : Cruiser(kTable, worldX, worldY) {}

bool LaserCruiser::AttackStep(int32_t t) {
    switch (state) {
        case StateFans:
            // Ten bullets: pairs on 512, then 461 and 563, out to 308 and 716.
            if (t == 20) FireFan(512, 512, 5);  // two bullets straight ahead
            // Eight bullets, from 487 and 537 out to 334 and 690, each about halfway between two
            // of the first fan.
            if (t == 60) FireFan(487, 537, 4);  // the gaps of the first
            x += 1;
            if (t > 80) EnterState(StateChooseDash);
            break;
        // Five lasers leave, on steps 20, 40, 60, 80 and 100; the state ends on step 101, so the
        // last is still fired.
        case StateLasers:
            // The first shot's recoil throws the hull back 4 + 3 + 2 + 1 pixels.
            if (t >= 20 && t < 24) x -= 24 - t;
            // Lasers fire wherever the cruiser stands: they cross the screen.
            if (t % 20 == 0) FireLaser(x + 70, y + 23, 10, 0);
            x += 1;
            if (t > 100) EnterState(StateChooseDash);
            break;
        case StateAimedGuns:
            // Steps 24 to 96 in fours, 19 shots at most.
            if (t > 20 && t < 100 && t % 4 == 0) FireAimedGun();
            x += 1;
            if (t > 100) EnterState(StateChooseDash);
            break;
        case StateLeave:
            if (LeaveStep(t)) return false;
            break;
    }
    return true;
}

void LaserCruiser::ChooseAttack() {
    dashCount += 1;
    // The limits below work on the hull's middle: fans need a screen x above 166, aimed guns 61 to
    // 166, and lasers take the rest.
    int32_t middle = ScreenX() + kMiddle;
    if (dashCount >= kDashes) {
        EnterState(StateLeave);
    } else if (middle > 212) {
        EnterState(StateFans);
    } else if (middle > 106) {
        EnterState(StateAimedGuns);
    } else {
        EnterState(StateLasers);
    }
}

void LaserCruiser::FireFan(int32_t firstLow, int32_t firstHigh, int32_t pairs) {
    // The window is tested at the moment of firing, so a fan due while the cruiser is outside it
    // is lost.
    if (InFiringWindow(-47)) FireFanPairs(x - 8, y + 20, firstLow, firstHigh, pairs, 2, 2);
}

void LaserCruiser::FireAimedGun() {
    if (!InFiringWindow(-47)) return;
    int32_t aim = AimFrom(x + 8, y + 25);
    // All three draws are made before the gun is chosen, so either gun uses up the same random
    // numbers; outside the window none are drawn.
    int32_t spread = gameState.Jitter(32);
    int32_t jitterY = gameState.Jitter(4);
    int32_t jitterX = gameState.Jitter(4);
    // The lower gun serves a player below the hull's upper part.
    if (gameState.playerCenterY > y + 23) {
        // Both guns use the aim taken from the one point at (x + 8, y + 25), not from their own
        // muzzles.
        FireBullet(x + 16 + jitterX, y + 48 + jitterY, aim - 16 + spread, 2, 6);
    } else {
        FireBullet(x + 44 + jitterX, y + 10 + jitterY, aim - 16 + spread, 2, 6);
    }
}

}  // namespace krolan

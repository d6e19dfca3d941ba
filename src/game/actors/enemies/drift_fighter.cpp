/*
 * Runs a fighter whose whole flight is a function of the step count t: speed, drift and its single
 * shot at step 40.
 */
#include "actors/enemies/drift_fighter.h"

#include "audio/sound_bank.h"

namespace krolan {

namespace {
constexpr int32_t kHitPoints = 4;
constexpr int32_t kScore = 120;
constexpr int32_t kFrame = 1;
constexpr int32_t kFireTime = 40;
constexpr int32_t kBurstDebris[] = {0, 14, 8, 15, 11};
}  // namespace

DriftFighter::DriftFighter(int32_t worldX, int32_t worldY)
    : LargeEnemy(KindDriftFighter, worldX, worldY, kHitPoints, kScore, kFrame) {
    // Chosen once, so crossing the middle later does not turn the drift round.
    driftDownward = ScreenY() <= 100 ? 1 : 0;
    hitCount = 1;
    SetHitBox(0, 0, 0, 33, 13);
}

Actor* DriftFighter::Update() {
    int32_t t = NextStep();
    x -= t < 30 ? 1 : t < 135 ? 2 : 3;

    // The drift toward the middle slows and dies away.
    int32_t drift = 0;
    if (t < 50) {
        // Over the three stretches the drift adds up to 24 + 4 + 2 = 30 pixels.
        drift = t % 4 == 0 ? 2 : 0;
    } else if (t < 65) {
        drift = t % 4 == 0 ? 1 : 0;
    } else if (t < 80) {
        drift = t % 7 == 0 ? 1 : 0;
    }
    y += driftDownward ? drift : -drift;

    if (t == kFireTime && InFiringWindow(-16)) {
        FireBullet(x - 4, y + 8, AimFrom(x - 4, y + 8), 2, 5);
    }

    // Tested before Alive, so a fighter killed as it leaves gives no score.
    if (ScreenX() < -34) return RemoveSilently();
    if (Alive()) {
        // Makes up for the camera's step, so the speeds above are screen speeds.
        x += 1;
        return next;
    }
    AppendExplosion(x + 16, y + 6);
    ThrowDebris(x + 30, y + 10, kBurstDebris, 5);
    return Perish(SoundExplode0, x + 16);
}

}  // namespace krolan

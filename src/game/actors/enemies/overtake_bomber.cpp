/*
 * Each update moves the bomber right, drops a bullet when the step number divides by 25 inside the
 * firing window, then removes it past the right edge, keeps it going or bursts it.
 */
#include "actors/enemies/overtake_bomber.h"

#include "audio/sound_bank.h"
#include "world/game_state.h"

namespace krolan {

namespace {
constexpr int32_t kHitPoints = 35;
constexpr int32_t kScore = 240;
constexpr int32_t kFrame = 2;
constexpr int32_t kDropPeriod = 25;
constexpr int32_t kDown = 256;
constexpr int32_t kUp = 768;
constexpr int32_t kBurstDebris[] = {0, 1, 2, 3, 4, 8, 9, 11, 12, 16, 17};
}  // namespace

OvertakeBomber::OvertakeBomber(int32_t worldX, int32_t worldY)
    : LargeEnemy(KindOvertakeBomber, worldX, worldY, kHitPoints, kScore, kFrame) {
    hitCount = 1;
    SetHitBox(0, 0, 0, 71, 24);
}

Actor* OvertakeBomber::Update() {
    int32_t t = NextStep();
    // Alive() adds one more pixel below, so a living bomber moves 2, 3, 4, then 5 a step.
    x += t < 80 ? 1 : t < 120 ? 2 : t < 150 ? 3 : 4;

    if (t % kDropPeriod == 0 && InFiringWindow(-24)) {
        int32_t direction = (ScreenY() <= 88 ? kDown : kUp) + gameState.Jitter(20);
        FireBullet(x - 4, y + 12, direction, 1, 4);
    }

    // Tested before Alive(), so a bomber killed beyond 320 skips the burst.
    if (ScreenX() > 320) return RemoveSilently();
    if (Alive()) {
        x += 1;
        return next;
    }
    ScatterExplosions(7, 0, 0, 70, 24);
    ThrowDebris(x + 30, y + 10, kBurstDebris, 11);
    return Perish(SoundExplode1, x + 35);
}

}  // namespace krolan

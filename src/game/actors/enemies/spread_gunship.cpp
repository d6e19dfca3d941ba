#include "actors/enemies/spread_gunship.h"

#include "audio/sound_bank.h"

namespace krolan {

namespace {
constexpr int32_t kHitPoints = 28;
constexpr int32_t kScore = 150;
constexpr int32_t kFrame = 8;
constexpr int32_t kBurstDebris[] = {0, 3, 8, 8, 4, 2, 11};
// Two bullets either side of the player, none straight at him.
constexpr int32_t kSpread[] = {-120, 120, -70, 70};
}  // namespace

SpreadGunship::SpreadGunship(int32_t worldX, int32_t worldY)
    : LargeEnemy(KindSpreadGunship, worldX, worldY, kHitPoints, kScore, kFrame) {
    hitCount = 1;
    SetHitBox(0, 0, 3, 59, 22);
}

Actor* SpreadGunship::Update() {
    int32_t t = Tick();
    switch (state) {
        case StateApproach:
            if (t < 30) {
                x -= 3;
            } else if (t < 50) {
                x -= 2;
            } else if (t < 80) {
                x -= 1;
            }
            if (t > 100) EnterState(StateFire);
            break;
        case StateFire:
            if (InFiringWindow(-20)) {
                int32_t aim = AimFrom(x - 4, y + 8);
                for (int32_t spread : kSpread) {
                    FireBullet(x - 4, y + 8, aim + spread, 3, 6);
                }
            }
            // Away from the middle of the screen, by the shorter way.
            exitDownward = ScreenY() > 89 ? 1 : 0;
            EnterState(StateLeave);
            break;
        case StateLeave: {
            x += 1;
            int32_t climb = t < 20 ? 1 : t < 40 ? 2 : 3;
            y += exitDownward ? climb : -climb;
            if (ScreenY() > 210 || ScreenY() < -32) return RemoveSilently();
            break;
        }
    }
    if (Alive()) {
        x += 1;
        return next;
    }
    ScatterExplosions(3, 0, 0, 60, 23);
    ThrowDebris(x + 30, y + 10, kBurstDebris, 7);
    return Perish(SoundExplode1, x + 30);
}

}  // namespace krolan

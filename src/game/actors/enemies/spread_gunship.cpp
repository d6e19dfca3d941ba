/*
 * Runs the gunship through approach, a single firing step and a climbing exit. EnterState moves it
 * from one state to the next, and the shared tail of Update then keeps a living ship moving or
 * bursts a dead one.
 */
#include "actors/enemies/spread_gunship.h"

namespace krolan {

namespace {
constexpr int32_t kHitPoints = 28;
constexpr int32_t kScore = 150;
constexpr int32_t kFrame = 8;
// Two bullets either side of the player, none straight at him.
constexpr int32_t kSpread[] = {-120, 120, -70, 70};
}  // namespace

SpreadGunship::SpreadGunship(int32_t worldX, int32_t worldY)
    : Gunship(KindSpreadGunship, worldX, worldY, kHitPoints, kScore, kFrame) {
    hitCount = 1;
    SetHitBox(0, 0, 3, 59, 22);
}

Actor* SpreadGunship::Update() {
    int32_t t = NextStep();
    switch (state) {
        case StateApproach:
            // With the pixel added at the end of Update, a living ship's x changes by -2, -1, 0
            // and, from t = 80, +1 a step.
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
            // Runs even if the firing window was closed, so the ship leaves without waiting for a
            // shot.
            ChooseExitSide();
            EnterState(StateLeave);
            break;
        case StateLeave: {
            x += 1;
            if (ClimbOff(t < 20 ? 1 : t < 40 ? 2 : 3)) return RemoveSilently();
            break;
        }
    }
    if (Alive()) {
        x += 1;
        return next;
    }
    return Burst(60, 23, x + 30);
}

}  // namespace krolan

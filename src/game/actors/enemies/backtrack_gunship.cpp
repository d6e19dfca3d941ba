/*
 * A gunship run as a three-state machine: each update moves it by its state and step, then either
 * carries it along with the scroll or, once it is dead, bursts it. Leaving the screen removes it
 * without a burst.
 */
#include "actors/enemies/backtrack_gunship.h"

namespace krolan {

namespace {
constexpr int32_t kHitPoints = 16;
constexpr int32_t kScore = 200;
constexpr int32_t kFrame = 0;
constexpr int32_t kStraightLeft = 512;
}  // namespace

BacktrackGunship::BacktrackGunship(int32_t worldX, int32_t worldY)
    : Gunship(KindBacktrackGunship, worldX, worldY, kHitPoints, kScore, kFrame) {
    hitCount = 1;
    SetHitBox(0, 0, 0, 50, 16);
}

Actor* BacktrackGunship::Update() {
    int32_t t = NextStep();
    switch (state) {
        case StateApproach:
            if (t < 20) {
                x -= 3;
            } else if (t < 40) {
                x -= 2;
            } else if (t < 60) {
                x -= 1;
            } else {
                EnterState(StateBackOff);
                // Picked once, on entering the state: from the screen's middle or above it moves
                // down, otherwise up.
                verticalSpeed = ScreenY() <= 100 ? 2 : -2;
            }
            break;
        case StateBackOff:
            y += verticalSpeed;
            if (t < 30) {
                x += 2;
                if (t % 14 == 0 && InFiringWindow(-16)) {
                    FireBullet(x - 4, y + 8, kStraightLeft, 2, 2);
                }
            } else if (t < 40) {
                x += 1;
            }
            // From step 40 on only the vertical movement is left, until the state changes at step
            // 51.
            if (t > 50) {
                EnterState(StateLeave);
                ChooseExitSide();
            }
            break;
        case StateLeave: {
            x -= 2;
            if (ClimbOff(t <= 20 ? 0 : t < 40 ? 1 : t < 60 ? 2 : 3)) return RemoveSilently();
            break;
        }
    }
    if (Alive()) {
        // Makes up for the camera's one pixel a step, so the approach's x -= 3 is three pixels on
        // the screen but two in the world.
        x += 1;
        return next;
    }
    return Burst(50, 16, x + 25);
}

}  // namespace krolan

#include "actors/enemies/dashing_enemy.h"

#include "world/game_state.h"
#include "world/trig_tables.h"

namespace krolan {

int32_t DashingEnemy::QuadrantOf(int32_t refX, int32_t refY, int32_t splitX, int32_t splitY) {
    if (refX > splitX) return refY > splitY ? DashQuadrantLowerRight : DashQuadrantUpperRight;
    return refY <= splitY ? DashQuadrantUpperLeft : DashQuadrantLowerLeft;
}

void DashingEnemy::ChooseDash(int32_t refX, int32_t refY, int32_t splitX, int32_t splitY,
                              const int32_t* baseAngles, int32_t spread) {
    dashQuadrant = QuadrantOf(refX, refY, splitX, splitY);
    dashAngle = gameState.Jitter(spread) + baseAngles[dashQuadrant];
    dashDistance = 0;
    dashOriginX = x;
    dashOriginY = y;
}

void DashingEnemy::MoveOnDash(int32_t gain) {
    dashDistance += gain;
    x = dashOriginX + trigTables.CosScale(dashAngle, dashDistance);
    y = dashOriginY + trigTables.SinScale(dashAngle, dashDistance);
    dashOriginX += 1;
}

bool DashingEnemy::DashOver(int32_t refX, int32_t refY, const DashLimits& limits) const {
    switch (dashQuadrant) {
        case DashQuadrantUpperLeft:
            return refX > limits.right || refY > limits.bottom;
        case DashQuadrantUpperRight:
            return refX < limits.left || refY > limits.bottom;
        case DashQuadrantLowerRight:
            return refX < limits.left || refY < limits.top;
        default:
            return refX > limits.right || refY < limits.top;
    }
}

CourseStep DashingEnemy::StepCourse(int32_t t, const CruiserCourse& course) {
    if (state == course.states.enter) {
        x += 1 + course.enterSign * (t < 30 ? 3 : t < 50 ? 2 : t < 80 ? 1 : 0);
        if (t > 90) EnterState(course.states.chooseDash);
    } else if (state == course.states.chooseDash) {
        // The one step that does not ride: the cruiser falls a pixel behind.
        ChooseDash(ScreenX(), ScreenY(), course.splitX, course.splitY, kCruiserQuadrantAngles, 256);
        EnterState(course.states.dash);
    } else if (state == course.states.dash) {
        MoveOnDash(2);
        if (DashOver(ScreenX(), ScreenY(), course.limits)) EnterState(course.states.settle);
    } else if (state == course.states.settle) {
        MoveOnDash(t < course.settleGlide ? 1 : 0);
        if (t > course.settleSteps) return CourseStep::Attack;
    } else {
        return CourseStep::Elsewhere;
    }
    return CourseStep::Moved;
}

bool DashingEnemy::LeaveStep(int32_t t) {
    x += 1 - (t < 20 ? 1 : t < 60 ? 2 : t < 100 ? 3 : 4);
    return ScreenX() < -100;
}

void DashingEnemy::CruiserBurst(const int32_t* pieces, int32_t count) {
    ScatterExplosions(9, 0, 0, 87, 55);
    for (int32_t i = 0; i < 30; ++i) ThrowDebris(x + 30, y + 10, i / 3);
    for (int32_t round = 0; round < 10; ++round) ThrowDebris(x + 30, y + 10, pieces, count);
    for (int32_t piece = 14; piece <= 17; ++piece) ThrowDebris(x + 30, y + 10, piece);
}

}  // namespace krolan

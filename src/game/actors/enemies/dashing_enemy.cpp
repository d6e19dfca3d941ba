/*
 * Flies an enemy along a straight dash kept as origin, angle and distance. ChooseDash must run
 * first, since MoveOnDash and DashOver read what it stores.
 */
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
    // Needs dashQuadrant already set, and baseAngles must hold four entries in DashQuadrant order.
    dashAngle = gameState.Jitter(spread) + baseAngles[dashQuadrant];
    dashDistance = 0;
    dashOriginX = x;
    dashOriginY = y;
}

void DashingEnemy::MoveOnDash(int32_t gain) {
    dashDistance += gain;
    // Worked out afresh from the origin, so rounding in one step is not carried into the next.
    x = dashOriginX + trigTables.CosScale(dashAngle, dashDistance);
    y = dashOriginY + trigTables.SinScale(dashAngle, dashDistance);
    // Comes after x is taken, so step n of a dash includes a shift of n - 1.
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

}  // namespace krolan

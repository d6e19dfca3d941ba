// The large enemies that cross the screen in dashes: from the quarter of the
// screen they stand in they pick a direction within the quarter-turn that leads
// toward the opposite quarter, and fly it until they pass that quarter's limits.
#pragma once
#include <cstdint>

#include "actors/enemies/large_enemy.h"

namespace krolan {

// Quarters of the screen, named by where the dash starts.
enum DashQuadrant : int32_t {
    DashQuadrantUpperLeft = 0,
    DashQuadrantUpperRight = 1,
    DashQuadrantLowerRight = 2,
    DashQuadrantLowerLeft = 3,
};

// Screen lines a dash may not pass: leaving the upper left it ends beyond
// `right` or `bottom`, leaving the lower right before `left` or `top`, and so on.
struct DashLimits {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

class DashingEnemy : public LargeEnemy {
  public:
    int32_t dashOriginX = 0;  // advances by 1 every step on the dash: it rides the camera
    int32_t dashOriginY = 0;
    int32_t dashDistance = 0;
    int32_t dashAngle = 0;
    int32_t dashQuadrant = 0;

  protected:
    using LargeEnemy::LargeEnemy;

    // Quarter of a reference point (screen coordinates): right of splitX is
    // the right side, below splitY the lower one.
    static int32_t QuadrantOf(int32_t refX, int32_t refY, int32_t splitX, int32_t splitY);
    // Starts a dash from the current position: the quarter from the reference
    // point, the direction its base angle plus Jitter(spread).
    void ChooseDash(int32_t refX, int32_t refY, int32_t splitX, int32_t splitY,
                    const int32_t* baseAngles, int32_t spread);
    // Moves `gain` further along the dash and takes the position on it.
    void MoveOnDash(int32_t gain);
    // Whether the reference point has passed the limits of the dash's quarter.
    bool DashOver(int32_t refX, int32_t refY, const DashLimits& limits) const;
};

}  // namespace krolan

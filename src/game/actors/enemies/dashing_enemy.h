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

// A cruiser's course between its attacks, one row of numbers a cruiser: it
// comes in, then dashes to another quarter and settles there, again and
// again, attacking after each settle.
struct CruiserCourse {
    // The entry's speed (3, 2, 1, then 0 pixels a step) against the scroll:
    // -1 in from the right, +1 in from behind the player.
    int32_t enterSign;
    int32_t splitX, splitY;  // where a dash's quarter is told apart (see QuadrantOf)
    DashLimits limits;       // where a dash ends
    int32_t settleGlide;     // settling, it glides on along the dash while the step is below this
    int32_t settleSteps;     // and attacks once the step is past this
    // The cruiser's own numbers for the four states of its course.
    struct States {
        int32_t enter, chooseDash, dash, settle;
    } states;
};

// The course's states as the cruiser `Cruiser` numbers them.
template <class Cruiser>
constexpr CruiserCourse::States CourseStatesOf() {
    return {Cruiser::StateEnter, Cruiser::StateChooseDash, Cruiser::StateDash,
            Cruiser::StateSettle};
}

// What one step of the course did.
enum class CourseStep {
    Elsewhere,  // the cruiser is in none of the course's states (attacking, leaving)
    Moved,
    Attack,  // it has settled: it attacks now, as it chooses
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

    // The cruisers dash straight along the axis of their quarter, give or take
    // their spread; the boss has its own angles.
    static constexpr int32_t kCruiserQuadrantAngles[4] = {0, 256, 512, 768};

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

    // One step `t` of a cruiser's course, when it is in one of its states.
    CourseStep StepCourse(int32_t t, const CruiserCourse& course);
    // One step of a cruiser's exit: it falls behind the camera ever faster.
    // True once it is far enough off the left edge to go.
    bool LeaveStep(int32_t t);
    // A cruiser's death burst: nine explosions over its hull, then debris: the
    // thirty small shards, ten rounds of its own `pieces`, and the four large
    // plates.
    void CruiserBurst(const int32_t* pieces, int32_t count);
};

}  // namespace krolan

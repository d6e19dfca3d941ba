// The two cruisers: dashing enemies that come in, then dash from quarter to
// quarter of the screen and settle, again and again, attacking after each
// settle, leave after their last dash and burst alike. A cruiser is its row
// of numbers (CruiserTable) and its own attacks.
#pragma once
#include <cstdint>
#include <span>

#include "actors/enemies/dashing_enemy.h"

namespace krolan {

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

// The course's states as the cruiser `Which` numbers them.
template <class Which>
constexpr CruiserCourse::States CourseStatesOf() {
    return {Which::StateEnter, Which::StateChooseDash, Which::StateDash, Which::StateSettle};
}

// What one step of the course did.
enum class CourseStep {
    Elsewhere,  // the cruiser is in none of the course's states (attacking, leaving)
    Moved,
    Attack,  // it has settled: it attacks now, as it chooses
};

struct CruiserTable {
    int32_t kind;
    int32_t hitPoints;
    int32_t score;
    int32_t frame;          // enemy.spr frame
    int32_t width, height;  // the hull's box
    int32_t soundX;         // where past its x its sounds are panned from
    int32_t enterSound;     // as it comes in
    int32_t deathSound;
    std::span<const int32_t> burstPieces;  // its own debris in the burst
    CruiserCourse course;
};

class Cruiser : public DashingEnemy {
  public:
    // The course, then the cruiser's own attack or exit; the burst at its death.
    Actor* Update() final;

    int32_t dashCount = 0;  // dashes finished

  protected:
    // `table` lives as long as the program (a constant of the cruiser's file).
    Cruiser(const CruiserTable& table, int32_t worldX, int32_t worldY);

    // Settled after a dash: the attack that follows (or leaving), by its
    // dashes and where it stands.
    virtual void ChooseAttack() = 0;
    // One step `t` of an attack or of leaving; false once it has left.
    virtual bool AttackStep(int32_t t) = 0;

    // The cruisers dash straight along the axis of their quarter, give or take
    // their spread; the boss has its own angles.
    static constexpr int32_t kCruiserQuadrantAngles[4] = {0, 256, 512, 768};

    // One step of a cruiser's exit: it falls behind the camera ever faster.
    // True once it is far enough off the left edge to go.
    bool LeaveStep(int32_t t);

  private:
    // One step `t` of the course, when the cruiser is in one of its states.
    CourseStep StepCourse(int32_t t);
    // The death burst: nine explosions over the hull, then debris: the thirty
    // small shards, ten rounds of its own pieces, and the four large plates.
    void Burst();

    const CruiserTable& table_;
};

}  // namespace krolan

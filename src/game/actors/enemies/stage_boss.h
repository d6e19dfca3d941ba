// The last foe of the stage: an armoured warship that dashes across the screen
// toward its middle and answers with one of eight attacks chosen by where the
// player stands. Only its current weak point takes damage; losing hit points
// past two thresholds blows off its lower pod, then its right section, and its
// destruction ends the stage.
#pragma once
#include <cstdint>

#include "actors/enemies/dashing_enemy.h"

namespace krolan {

class StageBoss : public DashingEnemy {
  public:
    enum State : int32_t {
        StateEnter = 0,
        StateDash = 1,
        StateChooseDash = 2,
        StateChooseAttack = 3,
        StateRightFans = 4,
        StateAimedSpread = 5,
        StateLeftFans = 6,
        StateSpray = 7,
        StateAimedBurst = 8,
        StateLeftLaser = 9,
        StateRightLaserLow = 10,
        StateRightLaserHigh = 11,
    };
    static constexpr int32_t BossQuadrantAngles[4] = {0, 384, 512, 896};
    static constexpr int32_t kLastPhase = 2;

    StageBoss(int32_t x, int32_t y);

    Actor* Update() override;
    // Hits anywhere but the weak point glance off the armour and do not count.
    int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other) override;

    // The attack for a player at (px, py) from the boss's position, in a phase.
    static int32_t AttackFor(int32_t px, int32_t py, int32_t phase);

    int32_t bossPhase = 0;  // 0 intact, 1 lower pod gone, 2 right section gone too
    int32_t sprayAngle = 0;

  private:
    // The boss's middle on the screen, which its dashes steer by.
    int32_t MiddleX() const { return ScreenX() + 85; }
    int32_t MiddleY() const { return ScreenY() + 42; }
    void SetPhaseBoxes();
    void Attack(int32_t t);
    // Debris pairs of every piece scattered over a rectangle relative to (x, y).
    void ScatterDebris(int32_t left, int32_t top, int32_t width, int32_t height);
    // Breaks off a section once the hit points have fallen below the phase's
    // threshold, the last one destroying the boss. Returns the walk's next actor.
    Actor* PhaseStep();
};

}  // namespace krolan

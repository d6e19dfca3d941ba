// A power-up released by a broken carrier. It drifts slowly left and takes
// effect when the ship's body (not an option) touches it.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class PowerUp : public Actor {
  public:
    static constexpr int32_t kScore = 300;
    static constexpr int32_t kBonus = 10000;  // when it cannot take effect
    static constexpr int32_t kLeftLimit = -43;

    // `powerUpKind` 6, 7, 8 raise weapons 0, 1, 2; 9 gives the ship its options.
    PowerUp(int32_t powerUpKind, int32_t x, int32_t y);

    Actor* Update() override;
    Actor* Draw() override;

    int32_t frameBase = 0;  // first of the weapon item's four frames
    int32_t animPhase = 0;  // weapons: ping-pong index 0..5; options: frame 0..7
    int32_t scoreValue = kScore;
    int32_t bonusValue = kBonus;

  private:
    // Applies the power-up to `ship` and scores it.
    void TakeEffect(Actor* ship);
};

}  // namespace krolan

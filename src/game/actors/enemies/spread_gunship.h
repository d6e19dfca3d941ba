// Flies in from the right, slows to a halt, fires a four-bullet spread at the
// player and peels away through the nearer of the top or bottom edges.
#pragma once
#include <cstdint>

#include "actors/enemies/gunship.h"

namespace krolan {

class SpreadGunship : public Gunship {
  public:
    enum State : int32_t { StateApproach = 0, StateFire = 1, StateLeave = 2 };

    SpreadGunship(int32_t x, int32_t y);

    Actor* Update() override;
};

}  // namespace krolan

// Flies in from the right, slowing, then backs away to the right while closing
// on the screen's vertical middle and firing straight ahead, and finally turns
// off through the top or bottom edge while moving left.
#pragma once
#include <cstdint>

#include "actors/enemies/gunship.h"

namespace krolan {

class BacktrackGunship : public Gunship {
  public:
    enum State : int32_t { StateApproach = 0, StateBackOff = 2, StateLeave = 3 };

    BacktrackGunship(int32_t x, int32_t y);

    Actor* Update() override;

    int32_t verticalSpeed = 0;  // +2 or -2 while backing off
};

}  // namespace krolan

// A light fighter crossing the screen from right to left, gathering speed,
// drifting toward the screen's vertical middle, with one aimed shot on the way.
#pragma once
#include <cstdint>

#include "actors/enemies/large_enemy.h"

namespace krolan {

class DriftFighter : public LargeEnemy {
  public:
    DriftFighter(int32_t x, int32_t y);

    Actor* Update() override;

    int32_t driftDownward = 0;  // 1 drifts down, 0 up; fixed at creation
};

}  // namespace krolan

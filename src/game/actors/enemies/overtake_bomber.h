// Comes up from behind the player and crosses the screen from left to right
// ever faster, dropping slow bullets toward the screen's vertical middle.
#pragma once
#include <cstdint>

#include "actors/enemies/large_enemy.h"

namespace krolan {

class OvertakeBomber : public LargeEnemy {
  public:
    OvertakeBomber(int32_t x, int32_t y);

    Actor* Update() override;
};

}  // namespace krolan

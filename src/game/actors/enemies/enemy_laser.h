// A horizontal beam piece sliding across the screen. It rides with the
// camera's step and passes through whatever it touches.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class EnemyLaser : public Actor {
  public:
    static constexpr int32_t kRightLimit = 320;
    static constexpr int32_t kLeftLimit = -120;

    // World (x, y) of the top-left corner; `step` is the motion per step
    // across the screen; `frame` the picture in the laser bank (also the box).
    EnemyLaser(int32_t x, int32_t y, int32_t step, int32_t frame);

    Actor* Update() override;
    Actor* Draw() override;

    int32_t step = 0;
    int32_t frame = 0;
};

}  // namespace krolan

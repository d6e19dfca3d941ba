// The front cannon's flash at the ship's nose, shown for exactly one step.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class MuzzleFlash : public Actor {
  public:
    static constexpr int32_t kFirstFrame = 8;  // flash frames in the cannon bank
    static constexpr int32_t kNoseX = 18;      // from the ship's centre
    static constexpr int32_t kNoseY = 1;

    explicit MuzzleFlash(int32_t index);

    Actor* Update() override;
    Actor* Draw() override;

    int32_t index = 0;  // 0..4
    int32_t shown = 0;
};

}  // namespace krolan

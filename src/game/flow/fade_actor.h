// A palette fade from one level to another, a fixed change per step; the level
// reaches the palette only in drawn frames.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class FadeActor : public Actor {
  public:
    FadeActor(int32_t level, int32_t target, int32_t delta);
    Actor* Update() override;
    Actor* Draw() override;

    int32_t level;   // 0 black, 100 the loaded palette, 200 white
    int32_t target;  // the fade ends once the level has passed it
    int32_t delta;
};

}  // namespace krolan

// A burst where something was destroyed: the fifteen frames of the explosion
// bank, optionally after a delay so that several of them ripple.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class Explosion : public Actor {
  public:
    static constexpr int32_t kLastFrame = 14;
    static constexpr int32_t kStepsPerFrame = 3;

    Explosion(int32_t x, int32_t y);
    Explosion(int32_t x, int32_t y, int32_t delay);

    Actor* Update() override;
    Actor* Draw() override;
    // Invisible while the delay runs.
    bool Visible() const { return delay == 0; }

    int32_t tick = 0;   // steps counted once the delay has run out
    int32_t delay = 0;  // steps still to wait, invisible
    int32_t frame = 0;  // explosion bank frame, 0..14
};

}  // namespace krolan

// The flash where a player shot struck, with the hit's sound panned at it.
// A hit that did not count (armour) has its own look and sound.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class HitSpark : public Actor {
  public:
    static constexpr int32_t kUncountedBaseFrame = 4;
    static constexpr int32_t kLastFrame = 3;
    static constexpr int32_t kStepsPerFrame = 3;

    // `counted` is what the struck actor's OnHit answered; non-zero counted.
    HitSpark(int32_t x, int32_t y, int32_t counted);

    Actor* Update() override;
    Actor* Draw() override;
    int32_t DrawnFrame() const { return baseFrame + frame; }

    int32_t tick = 0;
    int32_t baseFrame = 0;  // 0 for a counted hit, 4 for an uncounted one
    int32_t frame = 0;      // 0..3, added to baseFrame
};

}  // namespace krolan

// A spread gun shot: flies along an angle from a fixed origin in the world,
// its position computed afresh from the distance every step.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class SpreadShot : public Actor {
  public:
    static constexpr int32_t kFirstAnimFrame = 2;
    static constexpr int32_t kLastAnimFrame = 5;
    static constexpr int32_t kSize = 8;

    SpreadShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t damage);

    Actor* Update() override;
    Actor* Draw() override;

    // The spread bank frame drawn now (the cycle shows 3, 4, 3, 2).
    int32_t DrawnFrame() const;

    int32_t originX = 0;
    int32_t originY = 0;
    int32_t angle = 0;
    int32_t speed = 0;
    int32_t distance = 0;
    int32_t animFrame = kFirstAnimFrame;
    int32_t damage = 0;
};

}  // namespace krolan

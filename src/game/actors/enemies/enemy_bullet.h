// A ball-shaped enemy bullet flying a straight line at an angle. Its starting
// point is kept in screen coordinates horizontally, so scrolling never drags
// it; vertically it lives in the world.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class EnemyBullet : public Actor {
  public:
    static constexpr int32_t kMaxDistance = 512;
    static constexpr int32_t kStepsPerPhase = 5;
    static constexpr int32_t kFirstSmallStyle = 5;

    // World (x, y) of the starting point; speed in pixels per step; style
    // picks the four ball frames and the box size (8 x 8, or 5 x 5 from style 5).
    EnemyBullet(int32_t x, int32_t y, int32_t direction, int32_t speed, int32_t style);

    Actor* Update() override;
    Actor* Draw() override;
    // Any touch uses the bullet up; it goes in its next Update.
    int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other) override;

    // The frame shown now, counted from the style's first frame.
    int32_t CurrentFrame() const;

    int32_t originScreenX = 0;
    int32_t originY = 0;
    int32_t screenX = 0;
    int32_t direction = 0;
    int32_t frameBase = 0;
    int32_t speed = 0;
    int32_t distance = 0;
    int32_t ticks = 0;
    int32_t animPhase = 0;  // index into the ping-pong sequence, 0..5
    int32_t hitPoints = 1;
};

}  // namespace krolan

// A player shot that moves by a fixed distance per step until it hits an enemy or
// leaves the screen.
#pragma once
#include <cstdint>

#include "video/sprite_bank.h"
#include "world/actor.h"

namespace krolan {

class StraightShot : public Actor {
  public:
    // `frame` is a frame of the firing weapon's bank; the shot's box is its size.
    StraightShot(int32_t x, int32_t y, int32_t dx, int32_t dy, const SpriteFrame& frame,
                 int32_t damage);

    Actor* Update() override;
    Actor* Draw() override;

    int32_t dx = 0;
    int32_t dy = 0;
    const SpriteFrame* frame = nullptr;  // not owned
    int32_t damage = 0;
};

}  // namespace krolan

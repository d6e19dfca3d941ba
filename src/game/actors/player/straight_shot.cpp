#include "actors/player/straight_shot.h"

#include "actors/player/shot_hit.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {

StraightShot::StraightShot(int32_t x, int32_t y, int32_t dx, int32_t dy, const SpriteFrame& frame,
                           int32_t damage)
    : dx(dx), dy(dy), frame(&frame), damage(damage) {
    kind = KindStraightShot;
    group = GroupPlayerShot;
    this->x = x;
    this->y = y;
    hitCount = 1;
    // The box is the picture's size; it ignores the picture's drawing offsets.
    SetHitBox(0, 0, 0, frame.width, frame.height);
}

Actor* StraightShot::Update() {
    x += dx;
    y += dy;
    if (SweepShotHit(this, true)) return actorList.Remove(this);
    if (ShotOutsideScreen(x, y)) return actorList.Remove(this);
    // Ride with the camera so dx is the speed across the screen.
    ++x;
    return next;
}

Actor* StraightShot::Draw() {
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), *frame);
    return next;
}

}  // namespace krolan

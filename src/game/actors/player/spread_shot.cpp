/*
 * Flies a spread shot by polar coordinates: the distance grows by the speed and the trig tables
 * turn it into a position. Each step moves, tests for a hit, then for the screen edge, so a shot
 * can still hit in the margin.
 */
#include "actors/player/spread_shot.h"

#include "actors/player/shot_hit.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {

SpreadShot::SpreadShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t damage)
    : originX(x), originY(y), angle(angle), speed(speed), damage(damage) {
    kind = KindSpreadShot;
    group = GroupPlayerShot;
    this->x = x;
    this->y = y;
    hitCount = 1;
    SetHitBox(0, 0, 0, kSize, kSize);
}

Actor* SpreadShot::Update() {
    distance += speed;
    // Computed from the origin, so rounding does not build up and last step's ++x is dropped.
    x = originX + trigTables.CosScale(angle, distance);
    y = originY + trigTables.SinScale(angle, distance);
    ++animFrame;
    if (animFrame > kLastAnimFrame) animFrame = kFirstAnimFrame;
    if (SweepShotHit(this, true)) return actorList.Remove(this);
    if (ShotOutsideScreen(x, y)) return actorList.Remove(this);
    // Only the drawn image rides with the camera; the origin stays in the world.
    ++x;
    return next;
}

int32_t SpreadShot::DrawnFrame() const {
    // Position 5 reuses picture 3 for the way back.
    return animFrame == kLastAnimFrame ? 3 : animFrame;
}

Actor* SpreadShot::Draw() {
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y),
                       BankFrame(BankSpreadShot, DrawnFrame()));
    return next;
}

}  // namespace krolan

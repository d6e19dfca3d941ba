/*
 * Slides a beam piece at constant speed until its corner passes a side limit; its box is taken
 * from the picture, so the two agree in size.
 */
#include "actors/enemies/enemy_laser.h"

#include "actors/enemies/shot_colours.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {

EnemyLaser::EnemyLaser(int32_t x, int32_t y, int32_t step, int32_t frame) {
    kind = KindEnemyLaser;
    group = GroupEnemyShot;
    this->x = x;
    this->y = y;
    this->step = step;
    this->frame = frame;
    hitCount = 1;
    const SpriteFrame& picture = BankFrame(BankLaser, frame);
    SetHitBox(0, 0, 0, picture.width, picture.height);
}

Actor* EnemyLaser::Update() {
    // The extra pixel is the camera's step: the beam moves `step` on the screen.
    x += step + 1;
    int32_t sx = stage.ToScreenX(x);
    // Both tests are strict: a beam exactly at 320 or -120 stays one more step, at least.
    if (sx > kRightLimit || sx < kLeftLimit) return actorList.Remove(this);
    return next;
}

Actor* EnemyLaser::Draw() {
    DrawEnemyShot(stage.ToScreenX(x), stage.ToScreenY(y), BankFrame(BankLaser, frame));
    return next;
}

}  // namespace krolan

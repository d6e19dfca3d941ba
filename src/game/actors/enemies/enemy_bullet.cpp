/*
 * Flies a bullet by adding speed to a running distance and projecting it from a fixed starting
 * point. Horizontally the result is a screen position, turned back into world x each step; Draw
 * uses screenX directly but converts y.
 */
#include "actors/enemies/enemy_bullet.h"

#include "actors/enemies/shot_colours.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"
#include "world/trig_tables.h"

namespace krolan {

namespace {
// Four frames per style, shown forwards and back.
constexpr int32_t kPingPong[6] = {0, 1, 2, 3, 2, 1};
constexpr int32_t kLastPhase = 5;
constexpr int32_t kFramesPerStyle = 4;
constexpr int32_t kLargeSize = 8;
constexpr int32_t kSmallSize = 5;
}  // namespace

EnemyBullet::EnemyBullet(int32_t x, int32_t y, int32_t direction, int32_t speed, int32_t style) {
    kind = KindEnemyBullet;
    group = GroupEnemyShot;
    this->x = x;
    this->y = y;
    originScreenX = stage.ToScreenX(x);
    originY = y;
    screenX = originScreenX;
    this->direction = direction;
    // Style 2, for example, owns frames 8 to 11.
    frameBase = style * kFramesPerStyle;
    this->speed = speed;
    hitCount = 1;
    int32_t size = style >= kFirstSmallStyle ? kSmallSize : kLargeSize;
    SetHitBox(0, 0, 0, size, size);
}

Actor* EnemyBullet::Update() {
    distance += speed;
    screenX = originScreenX + trigTables.CosScale(direction, distance);
    // The box lives in world coordinates, so x has to follow screenX as the camera moves.
    x = stage.ToWorldX(screenX);
    y = originY + trigTables.SinScale(direction, distance);
    ++ticks;
    // Six phases of 5 steps make a 30-step cycle.
    if (ticks % kStepsPerPhase == 0) {
        ++animPhase;
        if (animPhase > kLastPhase) animPhase = 0;
    }
    // At speed 2 a bullet reaches 512 on step 256 and stays; step 257 brings 514 and removes it.
    if (distance > kMaxDistance || hitPoints <= 0) return actorList.Remove(this);
    return next;
}

int32_t EnemyBullet::CurrentFrame() const {
    return frameBase + kPingPong[animPhase];
}

Actor* EnemyBullet::Draw() {
    DrawEnemyShot(screenX, stage.ToScreenY(y), BankFrame(BankBall, CurrentFrame()));
    return next;
}

int32_t EnemyBullet::OnHit(int32_t, int32_t, Actor*) {
    --hitPoints;
    return 1;
}

}  // namespace krolan

#include "actors/player/laser_segment.h"

#include "actors/player/shot_hit.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/game_state.h"
#include "world/stage.h"

namespace krolan {

LaserSegment::LaserSegment(int32_t headFrame, int32_t bodyFrame, int32_t damage)
    : headFrame(headFrame), bodyFrame(bodyFrame), damage(damage) {
    kind = KindLaserSegment;
    group = GroupPlayerShot;
    x = gameState.playerCenterX + kStartOffsetX;
    y = gameState.playerCenterY;
    hitCount = 1;
    // The thicker beams of the higher levels get taller boxes.
    int32_t halfUp = 2;
    if (bodyFrame == 9) halfUp = 3;
    if (bodyFrame == 14) halfUp = 4;
    SetHitBox(0, 0, -halfUp, 10, halfUp + 1);
}

Actor* LaserSegment::Update() {
    if (stage.ToScreenX(x) < kLeftLimit) return actorList.Remove(this);
    offsetX += kStepX;
    x = gameState.playerCenterX + offsetX;
    y = gameState.playerCenterY + offsetY;
    ++age;
    // The beam hits every step; a spark on every one would drown the screen.
    bool withSpark = gameState.frameCounter % kSparkPeriod == 0;
    if (SweepShotHit(this, withSpark)) return actorList.Remove(this);
    ++x;
    return next;
}

Actor* LaserSegment::Draw() {
    int32_t shown = DrawnFrame();
    if (shown >= 0)
        display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), BankFrame(BankBackLaser, shown));
    return next;
}

int32_t LaserSegment::DrawnFrame() const {
    // Shown on odd steps only: the beam flickers.
    if (gameState.frameCounter % 2 == 0) return -1;
    return age != 0 ? bodyFrame : headFrame;
}

}  // namespace krolan

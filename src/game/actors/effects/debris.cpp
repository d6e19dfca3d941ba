#include "actors/effects/debris.h"

#include "video/display.h"
#include "world/actor.h"
#include "world/random.h"
#include "world/stage.h"

namespace krolan {

Debris::Debris(int32_t x, int32_t y, int32_t piece, int32_t animPeriod) {
    kind = KindDebris;
    group = GroupProp;
    this->x = x;
    this->y = y;
    hitCount = 0;
    originX = x;
    velocityX = Rand() % 130 - 65;
    velocityY = 1 - Rand() % 5;
    // Keep the look-up inside the table and the period usable as a divisor.
    if (piece < 0) piece = 0;
    if (piece >= DebrisPieceTable::kPieceCount) piece = DebrisPieceTable::kPieceCount - 1;
    firstFrame = DebrisPieceTable::firstFrame[piece];
    frameCount = DebrisPieceTable::frameCount[piece];
    lifetime = Rand() % 40 + 20;
    this->animPeriod = animPeriod > 0 ? animPeriod : 1;
}

Actor* Debris::Update() {
    ++tick;
    if (tick % animPeriod == 0) {
        ++frameOffset;
        if (frameOffset >= frameCount) frameOffset = 0;
    }
    if (tick % kGravityPeriod == 0) ++velocityY;
    travelX += velocityX;
    x = originX + (travelX >> 4);
    y += velocityY;
    if (tick > lifetime) return actorList.Remove(this);
    // The flight is measured on the screen, which moves one pixel per step.
    ++originX;
    return next;
}

Actor* Debris::Draw() {
    if (Visible()) {
        display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y),
                           BankFrame(BankBroken, DrawnFrame()));
    }
    return next;
}

}  // namespace krolan

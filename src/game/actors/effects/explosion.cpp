/*
 * A one-shot animation: Update first uses up the delay, during which Draw shows nothing, then
 * advances the frame every kStepsPerFrame steps and leaves the actor list after the last one.
 * Without a delay that is the 45th update.
 */
#include "actors/effects/explosion.h"

#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {

Explosion::Explosion(int32_t x, int32_t y) : Explosion(x, y, 0) {}

Explosion::Explosion(int32_t x, int32_t y, int32_t delay) {
    kind = KindExplosion;
    group = GroupProp;
    this->x = x;
    this->y = y;
    hitCount = 0;
    // A negative delay would never count down to zero; treat it as none.
    this->delay = delay > 0 ? delay : 0;
}

Actor* Explosion::Update() {
    if (delay != 0) {
        --delay;
        // Waiting steps leave tick alone, so a delay of 5 moves the removal to the 50th update.
        return next;
    }
    ++tick;
    if (tick % kStepsPerFrame == 0) {
        ++frame;
        if (frame > kLastFrame) return actorList.Remove(this);
    }
    return next;
}

Actor* Explosion::Draw() {
    if (Visible()) {
        display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), BankFrame(BankExplosion, frame));
    }
    return next;
}

}  // namespace krolan

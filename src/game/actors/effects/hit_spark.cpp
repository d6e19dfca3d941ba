/*
 * A brief flash that pans its sound by world x when built, then runs four frames and removes
 * itself on the 12th update.
 */
#include "actors/effects/hit_spark.h"

#include "audio/sound_bank.h"
#include "video/display.h"
#include "world/actor.h"
#include "world/stage.h"

namespace krolan {

HitSpark::HitSpark(int32_t x, int32_t y, int32_t counted) {
    kind = KindHitSpark;
    group = GroupProp;
    this->x = x;
    this->y = y;
    hitCount = 0;
    // Both looks share one bank: a counted hit draws frames 0 to 3, an uncounted one 4 to 7.
    baseFrame = counted != 0 ? 0 : kUncountedBaseFrame;
    soundBank.PlayPanned(counted != 0 ? SoundHit : SoundDeflect, false, stage.PanAt(x));
}

Actor* HitSpark::Update() {
    ++tick;
    if (tick % kStepsPerFrame == 0) {
        ++frame;
        if (frame > kLastFrame) return actorList.Remove(this);
    }
    return next;
}

Actor* HitSpark::Draw() {
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), BankFrame(BankDamage, DrawnFrame()));
    return next;
}

}  // namespace krolan

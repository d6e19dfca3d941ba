/*
 * Sounds once when built, then animates until Update takes it off the actor list; whether the hit
 * counted picks both the sound and the first frame.
 */
#include "actors/effects/hit_spark.h"

#include "shell/services.h"

namespace krolan {

HitSpark::HitSpark(int32_t x, int32_t y, int32_t counted) {
    kind = KindHitSpark;
    group = GroupProp;
    this->x = x;
    this->y = y;
    hitCount = 0;
    baseFrame = counted != 0 ? 0 : kUncountedBaseFrame;
    soundBank.PlayAt(counted != 0 ? SoundHit : SoundDeflect, false, x);
}

Actor* HitSpark::Update() {
    ++tick;
    if (tick % kTicksPerFrame == 0) {
        ++frame;
        // The object is done once Remove is called, so its result is returned instead of reading
        // next.
        if (frame > kLastFrame) return actorList.Remove(this);
    }
    return next;
}

Actor* HitSpark::Draw() {
    display.BlitSprite(stage.ToScreenX(x), stage.ToScreenY(y), BankFrame(BankDamage, DrawnFrame()));
    return next;
}

}  // namespace krolan

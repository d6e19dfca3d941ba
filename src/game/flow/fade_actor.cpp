/*
 * Steps a palette level and removes itself once past the target.
 */
#include "flow/fade_actor.h"

#include "video/display.h"
#include "world/actor.h"

namespace krolan {

FadeActor::FadeActor(int32_t level, int32_t target, int32_t delta)
    : level(level), target(target), delta(delta) {
    kind = KindFadeActor;
    group = GroupProp;
    hitCount = 0;
}

Actor* FadeActor::Update() {
    level += delta;
    // Reaching the target is not enough: 0 to 100 by 2 can still draw 100 and leaves at 102.
    if ((delta > 0 && level > target) || (delta <= 0 && level < target))
        return actorList.Remove(this);
    return next;
}

Actor* FadeActor::Draw() {
    display.Fade(level);
    return next;
}

}  // namespace krolan

/*
 * Draws one still sprite until the actor list is emptied, since Update never removes the actor.
 */
#include "flow/logo_actor.h"

#include "video/display.h"

namespace krolan {

LogoActor::LogoActor() {
    kind = KindLogoActor;
    group = GroupProp;
    hitCount = 0;
    x = 160;
    y = 100;
}

Actor* LogoActor::Update() {
    return next;
}

Actor* LogoActor::Draw() {
    display.BlitSprite(x, y, BankFrame(BankLogo, 0));
    return next;
}

}  // namespace krolan

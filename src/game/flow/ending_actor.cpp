/*
 * Scrolls a fixed list of credits up the screen and holds it once y reaches kRestY.
 */
#include "flow/ending_actor.h"

#include "video/display.h"
#include "video/font.h"

namespace krolan {

EndingActor::EndingActor() {
    kind = KindEndingActor;
    group = GroupProp;
    hitCount = 0;
    y = 210;
}

Actor* EndingActor::Update() {
    counter += 1;
    // From 210 to -516 is 726 pixels, or 5082 steps.
    if (counter % kStepsPerPixel == 0 && y > kRestY) y -= 1;
    return next;
}

Actor* EndingActor::Draw() {
    // At rest these two lines stand at 80 and 100.
    font.DrawText(60, y + 596, "Thank you for playing");
    font.DrawText(50, y + 616, "Krolan Vistre Demo Ver.");
    for (int32_t k = 0; k < kLines; ++k) {
        if (lineFrames[k] == -1) continue;
        const SpriteFrame& frame = BankFrame(BankStaff, lineFrames[k]);
        display.BlitSprite((320 - frame.width) / 2, y + kLineHeight * k, frame);
    }
    return next;
}

}  // namespace krolan

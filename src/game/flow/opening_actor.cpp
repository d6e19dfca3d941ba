/*
 * Runs the opening from one step counter. Update moves the two strips of letters and turns start
 * steps into countdown timers; Draw picks what is visible from those timers. The actor never
 * removes itself, so it stays until the list is emptied.
 */
#include "flow/opening_actor.h"

#include "video/display.h"

namespace krolan {

OpeningActor::OpeningActor() {
    kind = KindOpeningActor;
    group = GroupProp;
    hitCount = 0;
    x = 340;
    y = 240;
}

Actor* OpeningActor::Update() {
    counter += 1;
    // Half a pixel per step: the row slides left, the column climbs.
    if (counter % 2 != 0) {
        // By step 2660 x has fallen by 1330 to -990, which puts the last row letter, at offset
        // 843, at -147.
        x -= 1;
        y -= 1;
    }
    for (int32_t i = 0; i < kEvents; ++i) {
        if (counter == eventStarts[i]) eventTimers[i] = i < kCredits ? kCreditSteps : kPictureSteps;
        // The starting step is counted too, so the credit set to 180 at step 230 reaches zero at
        // step 409.
        if (eventTimers[i] != 0) eventTimers[i] -= 1;
    }
    return next;
}

Actor* OpeningActor::Draw() {
    bool pictureShowing = false;
    for (int32_t i = kCredits; i < kEvents; ++i)
        pictureShowing = pictureShowing || eventTimers[i] != 0;
    // Letters are hidden during a picture but keep moving, because Update shifts them regardless
    // of the timers.
    if (!pictureShowing) {
        for (int32_t k = 0; k < kLetters; ++k)
            display.BlitSprite(x + rowOffsets[k], 16, BankFrame(BankLargeChars, rowFrames[k]));
        for (int32_t k = 0; k < kLetters; ++k)
            display.BlitSprite(140 + columnOffsets[k], y + 180 * k,
                               BankFrame(BankLargeChars, columnFrames[k]));
    }
    for (int32_t i = 0; i < kCredits; ++i) {
        if (eventTimers[i] == 0) continue;
        display.BlitSprite(40, 80, BankFrame(BankStaff, i));
        // The last credit carries a different second line.
        display.BlitSprite(50, 96, BankFrame(BankStaff, i < 4 ? 7 : 8));
    }
    for (int32_t i = kCredits; i < kEvents; ++i) {
        if (eventTimers[i] != 0) display.BlitRaw(0, 0, BankFrame(BankOpening, i - kCredits));
    }
    return next;
}

}  // namespace krolan

/*
 * Shows two text lines picked once, at construction, from gameState.stagePass, then counts its own
 * updates and removes itself. A later change of the pass does not alter a caption already made.
 */
#include "flow/stage_caption.h"

#include <cstring>

#include "video/font.h"
#include "world/actor.h"
#include "world/game_state.h"

namespace krolan {

namespace {
const char kPlaceLines[StageCaption::kPasses][StageCaption::kTextSize] = {
    "PM 5:35    Runed City",
    "    The Jungle",
    "    Abyss",
    "    Abondoned Mine",
};
const char kDateLines[StageCaption::kPasses][StageCaption::kTextSize] = {
    "September 13, 2018",
    "September 14, 2018",
    "September 15, 2018",
    "September 16, 2018",
};
}  // namespace

StageCaption::StageCaption() {
    kind = KindStageCaption;
    group = GroupProp;
    hitCount = 0;
    int32_t row = gameState.stagePass - 1;
    if (row >= 0 && row < kPasses) {
        // Source rows and members are both kTextSize bytes, and the rows are zero-padded, so the
        // terminator is copied too.
        std::memcpy(placeText, kPlaceLines[row], kTextSize);
        std::memcpy(dateText, kDateLines[row], kTextSize);
    }
}

Actor* StageCaption::Update() {
    counter += 1;
    // Still shown at 300 and removed by the 301st update, which frees this object, so nothing may
    // touch a member afterwards.
    if (counter > kShownSteps) return actorList.Remove(this);
    return next;
}

Actor* StageCaption::Draw() {
    font.DrawText(80, 74, dateText);
    font.DrawText(63, 97, placeText);
    return next;
}

}  // namespace krolan

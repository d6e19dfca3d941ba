// The place and date shown over the first seconds of a stage pass.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class StageCaption : public Actor {
  public:
    static constexpr int32_t kTextSize = 50;
    static constexpr int32_t kPasses = 4;
    static constexpr int32_t kShownSteps = 300;

    // The lines for the game state's stage pass (1 to 4); any other pass shows
    // empty lines rather than reading beyond the table.
    StageCaption();
    Actor* Update() override;
    Actor* Draw() override;

    int32_t counter = 0;
    char placeText[kTextSize] = {};
    char dateText[kTextSize] = {};
};

}  // namespace krolan

// The ending: staff credits rising slowly up the screen and coming to rest with
// the closing lines in view.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class EndingActor : public Actor {
  public:
    static constexpr int32_t kLines = 24;
    static constexpr int32_t kLineHeight = 20;
    static constexpr int32_t kRestY = -516;
    static constexpr int32_t kStepsPerPixel = 7;

    EndingActor();
    Actor* Update() override;
    Actor* Draw() override;

    // "staff.spr" frame of each credit line; -1 leaves the line empty.
    int32_t lineFrames[kLines] = {0,  1,  2,  3, 7, -1, 4,  8,  -1, 6,  15, 14,
                                  13, 17, -1, 5, 9, 10, 12, 11, 16, 15, 14, 13};
    int32_t counter = 0;
};

}  // namespace krolan

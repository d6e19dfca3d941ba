// The opening sequence: large letters drifting left in a row and up in a
// column, five staff credits, and three full-screen pictures, each event
// starting at a fixed step.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class OpeningActor : public Actor {
  public:
    static constexpr int32_t kLetters = 6;
    static constexpr int32_t kEvents = 8;
    static constexpr int32_t kCredits = 5;  // events 0..4; 5..7 are pictures
    static constexpr int32_t kCreditSteps = 180;
    static constexpr int32_t kPictureSteps = 50;

    OpeningActor();
    Actor* Update() override;
    Actor* Draw() override;

    int32_t rowFrames[kLetters] = {4, 9, 8, 0, 5, 8};
    int32_t columnFrames[kLetters] = {7, 2, 6, 1, 3, 0};
    int32_t rowOffsets[kLetters] = {0, 183, 342, 502, 683, 843};
    int32_t columnOffsets[kLetters] = {15, 12, 0, 10, 58, 1};
    int32_t eventStarts[kEvents] = {230, 700, 1070, 1670, 2140, 470, 1430, 1900};
    int32_t eventTimers[kEvents] = {};
    int32_t counter = 0;
};

}  // namespace krolan

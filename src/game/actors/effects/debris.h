// A wreck fragment: flies off with a random velocity, falls under a simple
// gravity, tumbles through its animation and blinks until its lifetime ends.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

// Where each fragment's animation lies in the broken-parts bank. The pieces
// follow one another and together cover frames 0 to 84.
struct DebrisPieceTable {
    static constexpr int32_t kPieceCount = 18;
    static constexpr int32_t firstFrame[kPieceCount] = {0,  5,  12, 17, 23, 27, 33, 37, 43,
                                                        47, 51, 57, 61, 65, 71, 75, 79, 82};
    static constexpr int32_t frameCount[kPieceCount] = {5, 7, 5, 6, 4, 6, 4, 6, 4,
                                                        4, 6, 4, 4, 6, 4, 4, 3, 3};
};

class Debris : public Actor {
  public:
    static constexpr int32_t kGravityPeriod = 8;

    // `piece` indexes the DebrisPieceTable; `animPeriod` is steps per
    // animation frame. Draws three random numbers: velocityX, velocityY, lifetime.
    Debris(int32_t x, int32_t y, int32_t piece, int32_t animPeriod);

    Actor* Update() override;
    Actor* Draw() override;
    // Blinks on every other step for its whole life.
    bool Visible() const { return tick % 2 == 0; }
    int32_t DrawnFrame() const { return firstFrame + frameOffset; }

    int32_t tick = 0;
    int32_t originX = 0;    // world x the flight is measured from; +1 per step
    int32_t velocityX = 0;  // sixteenths of a pixel per step
    int32_t velocityY = 0;  // pixels per step, positive is down
    int32_t travelX = 0;    // sixteenths of a pixel flown
    int32_t frameCount = 1;
    int32_t firstFrame = 0;
    int32_t frameOffset = 0;
    int32_t animPeriod = 1;  // at least 1
    int32_t lifetime = 0;    // removed once tick exceeds it
};

}  // namespace krolan

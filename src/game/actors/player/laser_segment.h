// One piece of the back laser's beam. It is placed from the ship's published
// centre every step, so the beam follows the ship and stays straight, and
// runs backwards 16 pixels per step.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class LaserSegment : public Actor {
  public:
    static constexpr int32_t kStartOffsetX = -21;
    static constexpr int32_t kStepX = -16;
    static constexpr int32_t kLeftLimit = -16;
    static constexpr int32_t kSparkPeriod = 8;  // steps on which a hit shows a spark

    LaserSegment(int32_t headFrame, int32_t bodyFrame, int32_t damage);

    Actor* Update() override;
    Actor* Draw() override;
    // The beam bank frame drawn this step, -1 on the steps it is hidden.
    int32_t DrawnFrame() const;

    int32_t offsetX = kStartOffsetX;  // relative to playerCenterX
    int32_t offsetY = 0;              // relative to playerCenterY
    int32_t headFrame = 0;            // drawn while the segment is new
    int32_t bodyFrame = 0;            // drawn afterwards; sets the box height
    int32_t age = -1;
    int32_t damage = 0;
};

}  // namespace krolan

// A carrier hanging still in the world with a power-up inside. It drifts
// across the screen with the scrolling and breaks at the first hit.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class ItemCarrier : public Actor {
  public:
    static constexpr int32_t kWidth = 43;
    static constexpr int32_t kHeight = 22;
    static constexpr int32_t kAnimPeriod = 6;
    static constexpr int32_t kScore = 200;

    // `itemKind` (6..9) is the kind of PowerUp released on breaking.
    ItemCarrier(int32_t itemKind, int32_t x, int32_t y);

    Actor* Update() override;
    Actor* Draw() override;
    // Any hit, whatever its damage, takes the carrier's one hit point.
    int32_t OnHit(int32_t ownBox, int32_t otherBox, Actor* other) override;

    int32_t itemKind = 0;
    int32_t animPhase = 0;  // index into the ping-pong sequence, 0..5
    int32_t hitPoints = 1;
    int32_t scoreValue = kScore;
};

}  // namespace krolan

// The letters of "GAME OVER" spiralling in from far off, swinging out once and
// settling on a line across the middle of the screen.
#pragma once
#include <cstdint>

#include "world/actor.h"

namespace krolan {

class GameOverText : public Actor {
  public:
    static constexpr int32_t kLetters = 8;
    static constexpr int32_t kCentreX = 150;
    static constexpr int32_t kCentreY = 90;

    GameOverText();
    Actor* Update() override;
    Actor* Draw() override;

    int32_t counter = 0;
    uint16_t angle = 0;     // 65536 a turn; the top ten bits are the table angle
    int32_t radius = 8192;  // 1024 = each letter at its own offset
    int32_t letterOffsets[kLetters] = {-64, -48, -32, -16, 16, 32, 48, 64};
};

}  // namespace krolan

// The two gunships' shared rules: both leave through the nearer of the top or
// bottom edges, climbing away from the middle of the screen, and both burst
// the same way, debris from one table over a rectangle of explosions.
#pragma once
#include <cstdint>

#include "actors/enemies/large_enemy.h"

namespace krolan {

class Gunship : public LargeEnemy {
  public:
    int32_t exitDownward = 0;

  protected:
    using LargeEnemy::LargeEnemy;

    // Away from the middle of the screen, by the shorter way.
    void ChooseExitSide() { exitDownward = ScreenY() > 89 ? 1 : 0; }
    // Moves `climb` pixels toward the chosen edge; true once the gunship is
    // off the screen and must be removed silently.
    bool ClimbOff(int32_t climb);
    // Three explosions over the hull (`width` x `height` from its corner), the
    // debris from its middle, then the family's death with the sound at `soundX`.
    Actor* Burst(int32_t width, int32_t height, int32_t soundX);
};

}  // namespace krolan

// The heavy cruiser. It announces itself, comes in from behind the player and
// dashes from quarter to quarter of the screen; after each dash it attacks by
// where it stands: fans to the left from the right of the screen, aimed shots
// from two guns in the middle, lasers to the right from the left. It leaves
// after its eighth dash.
#pragma once
#include <cstdint>

#include "actors/enemies/cruiser.h"

namespace krolan {

class LaserCruiser : public Cruiser {
  public:
    enum State : int32_t {
        StateEnter = 0,
        StateFans = 1,
        StateLasers = 2,
        StateAimedGuns = 3,
        StateDash = 4,
        StateSettle = 5,
        StateChooseDash = 6,
        StateLeave = 7,
    };

    LaserCruiser(int32_t x, int32_t y);

  private:
    void ChooseAttack() override;
    bool AttackStep(int32_t t) override;
    void FireFan(int32_t firstLow, int32_t firstHigh, int32_t pairs);
    void FireAimedGun();
};

}  // namespace krolan

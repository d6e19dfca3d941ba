// A mid-sized cruiser that announces itself, flies in from the right, then
// dashes from quarter to quarter of the screen, attacking to the left after
// each dash with a fan of bullets or a series of bursts, and leaves after its
// sixth dash.
#pragma once
#include <cstdint>

#include "actors/enemies/cruiser.h"

namespace krolan {

class FanCruiser : public Cruiser {
  public:
    enum State : int32_t {
        StateEnter = 0,
        StateFan = 1,
        StateBurst = 2,
        StateDash = 3,
        StateSettle = 4,
        StateChooseDash = 5,
        StateLeave = 6,
    };

    FanCruiser(int32_t x, int32_t y);

  private:
    void ChooseAttack() override;
    bool AttackStep(int32_t t) override;
};

}  // namespace krolan

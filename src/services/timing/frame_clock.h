// The fixed 14 ms logic step: every pass advances the game one step, draws only
// when the pass is not late, then waits for the step to end. The step is
// counted in whole milliseconds; the wait sleeps on the finer clock to
// kSpinMicroseconds before the millisecond the step ends at, and spins on the
// clock for the rest. The game speed assist stretches the step in real time
// and nothing else: the clock then counts `speedPercent` hundredths of a
// millisecond of game time for each real millisecond.
#pragma once
#include <cstdint>

namespace krolan {

// How passes are paced. The game always runs at the step; a viewer of a
// recorded run may hurry it (draw, never wait) or run it quietly (neither
// draw nor wait: passes as fast as the machine goes, nothing shown).
enum Pace : int32_t {
    PaceSteps = 0,
    PaceHurry = 1,
    PaceQuiet = 2,
};

class FrameClock {
  public:
    static constexpr int32_t kSpinMicroseconds = 300;

    FrameClock() { Restart(); }

    void Restart();
    uint32_t Tick();
    bool HasTime();
    void Wait();

    uint32_t lastTime = 0;
    int32_t elapsed = 0;
    int32_t step = 14;
    Pace pace = PaceSteps;
    int32_t speedPercent = 100;  // 100 is the game's own speed; Restart keeps it

  private:
    int32_t scaledRest_ = 0;  // hundredths of game time not yet counted
};

// The global object, defined with the others in the composition root.
extern FrameClock frameClock;

}  // namespace krolan

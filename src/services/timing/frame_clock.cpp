#include "timing/frame_clock.h"

#include "seam/clock_keys.h"

namespace krolan {

void FrameClock::Restart() {
    elapsed = 0;
    scaledRest_ = 0;
    lastTime = platform::Milliseconds();
    step = 14;
}

uint32_t FrameClock::Tick() {
    uint32_t now = platform::Milliseconds();
    // Unsigned difference: the clock's wrap is harmless.
    const int32_t passed = int32_t(now - lastTime);
    if (speedPercent == 100) {
        elapsed += passed;
    } else {
        const int64_t scaled = int64_t(passed) * speedPercent + scaledRest_;
        elapsed += int32_t(scaled / 100);
        scaledRest_ = int32_t(scaled % 100);
    }
    lastTime = now;
    return now;
}

bool FrameClock::HasTime() {
    if (pace == PaceQuiet) return false;
    if (pace == PaceHurry) return true;
    Tick();
    return elapsed < step;
}

void FrameClock::Wait() {
    if (pace != PaceSteps) return;
    Tick();
    while (elapsed < step) {
        // The step ends when the millisecond clock reads lastTime plus what
        // remains of it; the fine clock is the same clock, so that is a
        // moment on it too. Sleep to a little before that moment and spin the
        // rest: a sleeping thread may wake late, a spinning one sees the step end.
        // What remains of the step in real microseconds (at the game's own
        // speed exactly its milliseconds), less what has gone since lastTime.
        const uint64_t now = platform::Microseconds();
        const int64_t remaining =
            (int64_t(step - elapsed) * 100 - scaledRest_) * 1000 / speedPercent;
        const int64_t since =
            int64_t(int32_t(uint32_t(now / 1000) - lastTime)) * 1000 + int64_t(now % 1000);
        const int64_t untilEnd = remaining - since;
        if (untilEnd > kSpinMicroseconds) {
            platform::SleepUntil(now + uint64_t(untilEnd - kSpinMicroseconds));
        }
        Tick();
    }
    elapsed -= step;
}

}  // namespace krolan

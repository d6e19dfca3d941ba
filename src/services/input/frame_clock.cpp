#include "input/frame_clock.h"

#include "seam/clock_keys.h"

namespace krolan {

void FrameClock::Restart() {
    elapsed = 0;
    lastTime = platform::Milliseconds();
    step = 14;
}

uint32_t FrameClock::Tick() {
    uint32_t now = platform::Milliseconds();
    elapsed += int32_t(now - lastTime);  // unsigned difference: the clock's wrap is harmless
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
        const uint64_t now = platform::Microseconds();
        const int32_t aheadMs = int32_t(lastTime + uint32_t(step - elapsed) - uint32_t(now / 1000));
        const int64_t untilEnd = int64_t(aheadMs) * 1000 - int64_t(now % 1000);
        if (untilEnd > kSpinMicroseconds) {
            platform::SleepUntil(now + uint64_t(untilEnd - kSpinMicroseconds));
        }
        Tick();
    }
    elapsed -= step;
}

}  // namespace krolan

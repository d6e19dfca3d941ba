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
    Tick();
    return elapsed < step;
}

void FrameClock::Wait() {
    Tick();
    while (elapsed < step) {
        // Sleep away all but the last few milliseconds, which are spun: a
        // sleeping thread may wake late, a spinning one sees the step end.
        const int32_t remaining = step - elapsed;
        if (remaining > kSpinMargin) platform::Sleep(uint32_t(remaining - kSpinMargin));
        Tick();
    }
    elapsed -= step;
}

}  // namespace krolan

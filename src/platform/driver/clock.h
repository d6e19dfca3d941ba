// The clock driver: a backend's clock and its sleeps. The seam's clock
// (seam/clock_keys.h Milliseconds, Microseconds, Sleep, SleepUntil) is written
// once over it in portable/clock.cpp: the millisecond clock is the low 32 bits
// of the microsecond clock / 1000, read between the two entries a backend is
// told of around each millisecond reading. Every backend implements each entry
// below, in namespace platform::driver; each may be called at any time, before
// the window too.
#pragma once
#include <cstdint>

namespace platform::driver {

// The clock now, in microseconds from its zero; reading it moves nothing (no hook, no step).
uint64_t ClockNow();
// Told as a millisecond reading starts (a scripted clock runs its hook, the page may take a turn).
void MillisecondReadingStarts();
// Told as that reading is taken (a scripted clock steps on by its advance per reading).
void MillisecondReadingTaken();
// Gives the processor away for about `ms` milliseconds (a double only tells its hook).
void SleepFor(uint32_t ms);
// Gives the processor away until ClockNow() reads `deadline` (at once when it already does).
void SleepTill(uint64_t deadline);

}  // namespace platform::driver

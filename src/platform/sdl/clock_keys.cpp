// The clock driver: the system's monotonic clock, counted from the first
// reading, in microseconds, and sleeps to a deadline on it. The held
// state of the game's keys is composed in portable/keyboard.cpp over the keys
// driver (key_map.cpp).
#include <time.h>

#include "driver/clock.h"

namespace platform::driver {

namespace {

uint64_t SystemMicroseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

// The clock's zero: its first reading.
uint64_t Start() {
    static const uint64_t start = SystemMicroseconds();
    return start;
}

}  // namespace

uint64_t ClockNow() {
    return SystemMicroseconds() - Start();
}

void MillisecondReadingStarts() {}
void MillisecondReadingTaken() {}

void SleepTill(uint64_t deadline) {
    const uint64_t at = Start() + deadline;
    struct timespec wake {};
    wake.tv_sec = time_t(at / 1000000u);
    wake.tv_nsec = long(at % 1000000u) * 1000L;
    // An absolute deadline: a wake-up that comes late does not push the next
    // one later. A signal ends it early; the caller reads the clock again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
}

void SleepFor(uint32_t ms) {
    struct timespec delay {};
    delay.tv_sec = time_t(ms / 1000);
    delay.tv_nsec = long(ms % 1000) * 1000000L;
    nanosleep(&delay, nullptr);  // a signal ends it early; the caller reads the clock again
}

}  // namespace platform::driver

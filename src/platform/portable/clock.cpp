// The seam's clock, written once over the backend's clock driver
// (driver/clock.h): one clock, read in microseconds or in milliseconds, and
// the two sleeps on it.
#include "driver/clock.h"

#include "seam/clock_keys.h"

namespace platform {

uint64_t Microseconds() {
    return driver::ClockNow();
}

uint32_t Milliseconds() {
    driver::MillisecondReadingStarts();
    const uint32_t now = uint32_t(driver::ClockNow() / 1000u);
    driver::MillisecondReadingTaken();
    return now;
}

void Sleep(uint32_t ms) {
    driver::SleepFor(ms);
}

void SleepUntil(uint64_t deadline) {
    driver::SleepTill(deadline);
}

}  // namespace platform

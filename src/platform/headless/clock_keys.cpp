// Headless clock and keys: a virtual clock and scripted key states.
#include "driver/clock.h"
#include "driver/keys.h"
#include "headless/state.h"

namespace headless {

void SetTime(uint32_t ms) {
    S().now = ms;
}
void AdvanceTime(uint32_t ms) {
    S().now += ms;
}
uint32_t Time() {
    return S().now;
}
void SetAdvancePerRead(uint32_t ms) {
    S().advancePerRead = ms;
}
void SetClockHook(std::function<void()> hook) {
    S().clockHook = std::move(hook);
}
void SetSleepHook(std::function<void(uint32_t)> hook) {
    S().sleepHook = std::move(hook);
}
void SetSleepUntilHook(std::function<void(uint64_t)> hook) {
    S().sleepUntilHook = std::move(hook);
}

void SetKey(int virtualKey, bool held) {
    if (virtualKey >= 0 && virtualKey < 256) S().keys[virtualKey] = held;
}
void ReleaseAllKeys() {
    for (bool& k : S().keys) k = false;
}

}  // namespace headless

// The clock driver: a virtual clock of whole milliseconds. A fine reading
// neither runs the hook nor advances it, so the readings of the millisecond
// clock (and every replay) are what they were before there was a fine one.
namespace platform::driver {

void SleepFor(uint32_t ms) {
    if (S().sleepHook) S().sleepHook(ms);
}

void SleepTill(uint64_t deadline) {
    if (S().sleepUntilHook) S().sleepUntilHook(deadline);
}

uint64_t ClockNow() {
    return uint64_t(S().now) * 1000u;
}

void MillisecondReadingStarts() {
    if (S().clockHook) S().clockHook();
}

void MillisecondReadingTaken() {
    S().now += S().advancePerRead;
}

}  // namespace platform::driver

// The headless keys are the game's own keys, scripted by the caller: the
// bindings and the keys held back are only recorded (extras.cpp).
namespace platform::driver {

int KeyStateGiven(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return S().keys[virtualKey] ? 0x8000 : 0;
}
int KeysOf(int, KeyAt*) {
    return 0;
}
bool ScancodeDown(int) {
    return false;
}

}  // namespace platform::driver

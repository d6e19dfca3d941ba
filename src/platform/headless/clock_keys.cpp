// Headless clock and keys: a virtual clock and scripted key states.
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

namespace platform {

void Sleep(uint32_t ms) {
    if (S().sleepHook) S().sleepHook(ms);
}

void SleepUntil(uint64_t deadline) {
    if (S().sleepUntilHook) S().sleepUntilHook(deadline);
}

// The virtual clock has whole milliseconds; a fine reading neither runs the
// hook nor advances it, so the readings of the millisecond clock (and every
// replay) are what they were before there was a fine one.
uint64_t Microseconds() {
    return uint64_t(S().now) * 1000u;
}

uint32_t Milliseconds() {
    if (S().clockHook) S().clockHook();
    uint32_t t = S().now;
    S().now += S().advancePerRead;
    return t;
}

}  // namespace platform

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

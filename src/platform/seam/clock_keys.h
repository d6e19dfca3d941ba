// The platform seam, clock and keys: a millisecond clock, a finer one beside
// it with a sleep to a deadline, and the held state of a key by virtual-key
// code. The clock is written once (portable/clock.cpp) over the backend's
// clock driver (driver/clock.h), the key state (portable/keyboard.cpp) over
// its keys driver (driver/keys.h). Both may be read at any time, before the
// window too. The codes are defined once, with every other key a player can
// bind, in settings/key_names.h; the eight below are the ones the game plays
// with, which the keyboard, the backends and the tools use.
#pragma once
#include <cstdint>

#include "settings/key_names.h"

namespace platform {

enum VirtualKey : int {
    KeyEnter = krolan::KeyCodeReturn,
    KeyShift = krolan::KeyCodeShift,
    KeyControl = krolan::KeyCodeControl,
    KeyEscape = krolan::KeyCodeEscape,
    KeyLeft = krolan::KeyCodeLeft,
    KeyUp = krolan::KeyCodeUp,
    KeyRight = krolan::KeyCodeRight,
    KeyDown = krolan::KeyCodeDown,
};

uint32_t Milliseconds();  // monotonic, wraps at 2^32
// The same clock in microseconds: at any moment Milliseconds() reads the low
// 32 bits of Microseconds() / 1000, so a moment on the one is a moment on the
// other. A reading of this clock never moves the headless clock.
uint64_t Microseconds();
// Gives the processor away for about `ms` milliseconds (the system may wake
// the caller a little later). The headless clock does not move while asleep:
// only readings of the clock advance it.
void Sleep(uint32_t ms);
// Gives the processor away until Microseconds() reads `deadline` (at once
// when it already does); the system may wake the caller a little later, and
// a signal a little earlier.
void SleepUntil(uint64_t deadline);
// Held state of a virtual key, sampled now: bit 15 set while held.
int16_t AsyncKeyState(int virtualKey);

}  // namespace platform

// The platform seam, clock and keys: a millisecond clock and the held state
// of a key by virtual-key code. The codes below are the only ones the game,
// the backends and the tools use; this is their one definition.
#pragma once
#include <cstdint>

namespace platform {

enum VirtualKey : int {
    KeyEnter = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyEscape = 27,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
};

uint32_t Milliseconds();  // monotonic, wraps at 2^32
// Held state of a virtual key, sampled now: bit 15 set while held.
int16_t AsyncKeyState(int virtualKey);

}  // namespace platform

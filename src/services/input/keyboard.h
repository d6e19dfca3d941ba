// Key state polled once per pass, with a press latch per key that stays set
// until something asks for it.
#pragma once
#include <cstdint>

#include "seam/clock_keys.h"

namespace krolan {

// The game names keys by the seam's virtual-key codes.
using enum platform::VirtualKey;

class Keyboard {
  public:
    Keyboard() { Clear(); }

    void Poll();
    uint16_t IsDown(int key) const { return down[key & 0xFF]; }
    bool WasPressed(int key);
    void Clear();

    uint16_t down[256];
    uint16_t pressed[256];
};

// The global object, defined with the others in the composition root.
extern Keyboard keyboard;

}  // namespace krolan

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
    Keyboard() { Forget(); }

    void Poll();
    uint16_t IsDown(int key) const { return down[key & 0xFF]; }
    bool WasPressed(int key);
    // Drops every held state and latch. A key that is held while this runs
    // does not latch again until it has been released and pressed anew: the
    // press that led here (a long Enter on a menu, say) is not a second press.
    void Clear();

    uint16_t down[256];
    uint16_t pressed[256];
    // Held when the keyboard was last cleared and not seen released since.
    uint8_t heldAtClear[256];

  private:
    void Forget();
};

// The global object, defined with the others in the composition root.
extern Keyboard keyboard;

}  // namespace krolan

// Key state polled once per pass, with a press latch per key that stays set
// until something asks for it.
#pragma once
#include <cstdint>

namespace krolan {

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

}  // namespace krolan

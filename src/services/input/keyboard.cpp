#include "input/keyboard.h"

#include "seam/clock_keys.h"

namespace krolan {

void Keyboard::Poll() {
    for (int key = 0; key < 256; ++key) {
        uint16_t high = uint16_t((uint16_t(platform::AsyncKeyState(key)) >> 8) & 0xFF);
        if (high != 0 && down[key] == 0) pressed[key] = 1;
        down[key] = high;
    }
}

bool Keyboard::WasPressed(int key) {
    uint16_t& latch = pressed[key & 0xFF];
    if (latch == 0) return false;
    latch = 0;
    return true;
}

void Keyboard::Clear() {
    for (int key = 0; key < 256; ++key) {
        down[key] = 0;
        pressed[key] = 0;
    }
}

}  // namespace krolan

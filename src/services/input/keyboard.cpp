#include "input/keyboard.h"

#include "seam/clock_keys.h"

namespace krolan {

namespace {
uint16_t HighByte(int key) {
    return uint16_t((uint16_t(platform::AsyncKeyState(key)) >> 8) & 0xFF);
}
}  // namespace

void Keyboard::Poll() {
    for (int key = 0; key < 256; ++key) {
        uint16_t high = HighByte(key);
        if (high == 0) {
            heldAtClear[key] = 0;
        } else if (down[key] == 0 && heldAtClear[key] == 0) {
            pressed[key] = 1;
        }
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
    Forget();
    for (int key = 0; key < 256; ++key) heldAtClear[key] = HighByte(key) != 0 ? 1 : 0;
}

// The constructor runs among the static objects, before any platform exists,
// so it only forgets and never samples the keys.
void Keyboard::Forget() {
    for (int key = 0; key < 256; ++key) {
        down[key] = 0;
        pressed[key] = 0;
        heldAtClear[key] = 0;
    }
}

}  // namespace krolan

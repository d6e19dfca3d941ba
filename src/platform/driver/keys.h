// The keys driver: what a backend tells of its keyboard. The game's key state
// (seam/clock_keys.h AsyncKeyState) and the key settings beside the game
// (seam/extras.h SetBindings, HoldBackHeldKeys, SetScriptedKeys) are written
// once over it in portable/keyboard.cpp: a game key is held through the key
// bound to its action, on any of the keyboard's keys that stand for it, unless
// that key is held back or is the Enter of an Alt+Enter; or through a
// controller or a touch control. The backend hands its key events to
// portable/keyboard.h. Every backend implements each entry below, in
// namespace platform::driver.
#pragma once
#include <cstdint>

#include "seam/extras.h"

namespace platform::driver {

// The keys the platform keeps for itself (portable::HotKeys).
enum class HotKey { Other, Return, KeypadEnter, F12 };
// A key of the keyboard, by the backend's scancode (where the key is).
struct KeyAt {
    int scancode;  // 0 to kScancodes - 1
    HotKey hot;
};
constexpr int kScancodes = 512;

// The state a backend gives a game key itself (0 or 0x8000), else -1; asked first at each read.
int KeyStateGiven(int virtualKey);
// The keyboard's keys that stand for virtual-key `code` now (its layout decides): how many, 0-2.
int KeysOf(int code, KeyAt keys[2]);
// Whether the key at `scancode` is down now.
bool ScancodeDown(int scancode);
// Told of the game's key settings as they change (a recording backend keeps them for its tests).
void KeysBound(const krolan::KeyBindings& keys, const krolan::PadBindings& pad);
void KeysHeldBack();
void KeysScripted(bool on, const int* codes, int count);

}  // namespace platform::driver

// The game's keys, composed once for every backend over its keys driver
// (driver/keys.h): scancode to virtual key to the game's key through the
// bindings, the keys held back after the F1 panel, the hot keys' Enter, the
// controllers and touch controls, and a demo's scripted keys.
#include "portable/keyboard.h"

#include "seam/clock_keys.h"
#include "seam/extras.h"

namespace platform {

namespace {

krolan::KeyBindings keyBindings = krolan::KeyBindings::Defaults();
// Keys held when the F1 panel closed, by scancode, until they are let go.
bool heldBack[driver::kScancodes] = {};
portable::HotKeys hotKeys;
portable::GamepadMap gamepads;
// The game's keys the touch controls hold, by virtual-key code.
bool touchHeld[256] = {};
// A demo's keys, by virtual-key code, while one plays.
bool scripted = false;
bool scriptedKeys[256] = {};

// Whether the keyboard holds a key that stands for `code`, unless it is held
// back or hidden as part of Alt+Enter.
bool KeyboardHolds(int code) {
    driver::KeyAt keys[2];
    const int count = driver::KeysOf(code, keys);
    for (int i = 0; i < count && i < 2; ++i) {
        const int scancode = keys[i].scancode;
        if (scancode < 0 || scancode >= driver::kScancodes) continue;
        if (!driver::ScancodeDown(scancode) || heldBack[scancode]) continue;
        if (hotKeys.Hidden(keys[i].hot)) continue;
        return true;
    }
    return false;
}

}  // namespace

namespace portable {

HotKeyAction KeyWentDown(driver::HotKey hot, int code, bool alt, bool repeat, int* post) {
    const HotKeyAction action = hotKeys.KeyDown(hot, alt, repeat);
    *post = action == HotKeyAction::ToggleFullScreen || alt || hotKeys.Hidden(hot) ? 0 : code;
    return action;
}

void KeyWentUp(int scancode, driver::HotKey hot) {
    hotKeys.KeyUp(hot);
    if (scancode >= 0 && scancode < driver::kScancodes) heldBack[scancode] = false;
}

void LetGoOfEveryKey() {
    for (bool& k : heldBack) k = false;
    for (bool& k : touchHeld) k = false;
    hotKeys.KeyUp(driver::HotKey::Return);
    hotKeys.KeyUp(driver::HotKey::KeypadEnter);
}

void HoldByTouch(int virtualKey, bool held) {
    if (virtualKey > 0 && virtualKey < 256) touchHeld[virtualKey] = held;
}

GamepadMap& Pads() {
    return gamepads;
}

const krolan::KeyBindings& Bindings() {
    return keyBindings;
}

}  // namespace portable

int16_t AsyncKeyState(int vk) {
    const int given = driver::KeyStateGiven(vk);
    if (given >= 0) return int16_t(given);
    if (vk <= 0 || vk >= 256) return 0;
    if (scripted) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    bool down = false;
    for (int action = 0; action < krolan::ActionCount; ++action) {
        if (krolan::GameKeyOfAction(action) == vk) down = KeyboardHolds(keyBindings.key[action]);
    }
    down = down || touchHeld[vk] || gamepads.Held(vk);
    return down ? int16_t(0x8000) : 0;
}

void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    keyBindings = keys;
    gamepads.SetBindings(pad);
    driver::KeysBound(keys, pad);
}

void HoldBackHeldKeys() {
    for (int scancode = 0; scancode < driver::kScancodes; ++scancode)
        if (driver::ScancodeDown(scancode)) heldBack[scancode] = true;
    for (bool& k : touchHeld) k = false;
    gamepads.HoldBack();
    driver::KeysHeldBack();
}

// While a demo plays the game's keys are the ones it holds; the keyboard,
// touches and controllers still reach the F1 panel.
void SetScriptedKeys(bool on, const int* codes, int count) {
    scripted = on;
    for (bool& k : scriptedKeys) k = false;
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] > 0 && codes[i] < 256) scriptedKeys[codes[i]] = true;
    driver::KeysScripted(on, codes, count);
}

}  // namespace platform

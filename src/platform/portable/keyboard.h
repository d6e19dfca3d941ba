// The game's keys composed once for every backend (over driver/keys.h): what
// a backend hands over of its key events, and the state it reads back.
#pragma once
#include "driver/keys.h"
#include "portable/gamepad_map.h"
#include "portable/window_mode.h"
#include "settings/bindings.h"

namespace platform::portable {

// A key went down: the hot keys see it first. Returns what the platform does
// with it; `*post` is the virtual-key code to post as kMsgKeyDown (lParam 1
// while it repeats), 0 for none: not with Alt, nor the Enter of Alt+Enter.
// `code` is the key's virtual-key code, 0 for one the game has no code for.
HotKeyAction KeyWentDown(driver::HotKey hot, int code, bool alt, bool repeat, int* post);
// A key went up: no longer held back, and the hot keys let it go.
void KeyWentUp(int scancode, driver::HotKey hot);
// Every key let go (a page that lost the focus gets no key-up): none held
// back, no touch control held, the hot keys up.
void LetGoOfEveryKey();
// A touch control holds or lets go of a game key (by virtual-key code).
void HoldByTouch(int virtualKey, bool held);
// The controllers' map, which the backend feeds with their events.
GamepadMap& Pads();
// The keyboard's bindings as last set.
const krolan::KeyBindings& Bindings();

}  // namespace platform::portable

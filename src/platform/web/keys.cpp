// The key state in a browser page: keys read from the page's key events by
// their physical position, as the desktop reads scancodes; a game key held
// through the key bound to its action, a touch control or a controller.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

#include "portable/gamepad_map.h"
#include "portable/window_mode.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library.js
void kvToggleFullScreen();
}

namespace platform {

namespace {

// The keys the page tracks, by KeyboardEvent.code (where the key is, as the
// desktop reads scancodes), each with the virtual-key code it stands for (0:
// none; Alt is 18, which no binding names).
struct PageKeyInfo {
    const char* code;
    int virtualKey;
};

constexpr int kAlt = 18;
constexpr int kF11 = 122;
constexpr int kF12 = 123;

constexpr PageKeyInfo kPageKeys[] = {
    {"Enter", krolan::KeyCodeReturn},
    {"NumpadEnter", krolan::KeyCodeReturn},
    {"ShiftLeft", krolan::KeyCodeShift},
    {"ShiftRight", krolan::KeyCodeShift},
    {"ControlLeft", krolan::KeyCodeControl},
    {"ControlRight", krolan::KeyCodeControl},
    {"Escape", krolan::KeyCodeEscape},
    {"ArrowLeft", krolan::KeyCodeLeft},
    {"ArrowUp", krolan::KeyCodeUp},
    {"ArrowRight", krolan::KeyCodeRight},
    {"ArrowDown", krolan::KeyCodeDown},
    {"AltLeft", kAlt},
    {"AltRight", kAlt},
    {"Backspace", krolan::KeyCodeBackspace},
    {"Tab", krolan::KeyCodeTab},
    {"Space", krolan::KeyCodeSpace},
    {"PageUp", krolan::KeyCodePageUp},
    {"PageDown", krolan::KeyCodePageDown},
    {"End", krolan::KeyCodeEnd},
    {"Home", krolan::KeyCodeHome},
    {"Insert", krolan::KeyCodeInsert},
    {"Delete", krolan::KeyCodeDelete},
    {"NumpadMultiply", krolan::KeyCodeKeypadMultiply},
    {"NumpadAdd", krolan::KeyCodeKeypadPlus},
    {"NumpadSubtract", krolan::KeyCodeKeypadMinus},
    {"NumpadDecimal", krolan::KeyCodeKeypadPeriod},
    {"NumpadDivide", krolan::KeyCodeKeypadDivide},
    {"Semicolon", krolan::KeyCodeSemicolon},
    {"Equal", krolan::KeyCodeEquals},
    {"Comma", krolan::KeyCodeComma},
    {"Minus", krolan::KeyCodeMinus},
    {"Period", krolan::KeyCodePeriod},
    {"Slash", krolan::KeyCodeSlash},
    {"Backquote", krolan::KeyCodeBackquote},
    {"BracketLeft", krolan::KeyCodeLeftBracket},
    {"Backslash", krolan::KeyCodeBackslash},
    {"BracketRight", krolan::KeyCodeRightBracket},
    {"Quote", krolan::KeyCodeQuote},
};
constexpr int kNamedKeys = int(sizeof kPageKeys / sizeof kPageKeys[0]);
// Then the runs: Digit0-9, KeyA-Z, Numpad0-9, F1-F12.
constexpr int kDigitSlot = kNamedKeys;
constexpr int kLetterSlot = kDigitSlot + 10;
constexpr int kKeypadSlot = kLetterSlot + 26;
constexpr int kFunctionSlot = kKeypadSlot + 10;
constexpr int kPageKeyCount = kFunctionSlot + 12;
constexpr int kPageOther = -1;
constexpr int kEnterSlot = 0, kKeypadEnterSlot = 1;

// The slot of a KeyboardEvent.code, kPageOther for a key the page ignores.
int PageKeyOf(const char* code) {
    for (int k = 0; k < kNamedKeys; ++k)
        if (std::strcmp(code, kPageKeys[k].code) == 0) return k;
    const size_t length = std::strlen(code);
    if (length == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
        return kDigitSlot + (code[5] - '0');
    if (length == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return kLetterSlot + (code[3] - 'A');
    if (length == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9')
        return kKeypadSlot + (code[6] - '0');
    if ((length == 2 || length == 3) && code[0] == 'F') {
        const int n = std::atoi(code + 1);
        if (n >= 1 && n <= 12) return kFunctionSlot + n - 1;
    }
    return kPageOther;
}

int VirtualKeyOf(int slot) {
    if (slot < kNamedKeys) return kPageKeys[slot].virtualKey;
    if (slot < kLetterSlot) return krolan::KeyCode0 + (slot - kDigitSlot);
    if (slot < kKeypadSlot) return krolan::KeyCodeA + (slot - kLetterSlot);
    if (slot < kFunctionSlot) return krolan::KeyCodeKeypad0 + (slot - kKeypadSlot);
    return krolan::KeyCodeF1 + (slot - kFunctionSlot);
}

bool pageHeld[kPageKeyCount] = {};
// Keys held when the F1 panel closed, until they are let go.
bool heldBack[kPageKeyCount] = {};
krolan::KeyBindings keyBindings = krolan::KeyBindings::Defaults();

// The game's keys the page's touch controls hold, by virtual-key code.
bool touchHeld[256] = {};
portable::HotKeys hotKeys;

// The keys a scripted run or a demo holds.
bool scriptedKeys[256] = {};
bool demoKeys = false;

portable::HotKey HotKeyOf(int slot) {
    if (slot == kEnterSlot) return portable::HotKey::Return;
    if (slot == kKeypadEnterSlot) return portable::HotKey::KeypadEnter;
    return portable::HotKey::Other;
}

// Keys whose default action the page must not take while the game runs: a
// key bound to one of the game's keys, the arrows, Enter, Escape, Tab and
// Space (they would scroll, press the focused button or move the focus), F1
// (the panel) and F11 (the page's full screen), and, when no modifier is held,
// any other key that has a name, so the panel can bind it. The browser keeps
// its own shortcuts: other function keys and keys pressed with Control, Alt or
// Meta.
bool KeptFromPage(int slot, const EmscriptenKeyboardEvent* e) {
    const int vk = VirtualKeyOf(slot);
    if (vk == kAlt) return true;
    if (keyBindings.ActionOfKey(vk) != krolan::ActionNone) return true;
    switch (vk) {
        case krolan::KeyCodeReturn:
        case krolan::KeyCodeEscape:
        case krolan::KeyCodeTab:
        case krolan::KeyCodeSpace:
        case krolan::KeyCodeLeft:
        case krolan::KeyCodeUp:
        case krolan::KeyCodeRight:
        case krolan::KeyCodeDown:
        case krolan::KeyCodeF1:
        case kF11:
            return true;
        default:
            break;
    }
    if (vk >= krolan::KeyCodeF1 && vk <= kF12) return false;
    return !e->ctrlKey && !e->altKey && !e->metaKey;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    const int slot = PageKeyOf(e->code);
    if (slot == kPageOther) return EM_FALSE;
    pageHeld[slot] = true;
    const int vk = VirtualKeyOf(slot);
    if (vk == kF11) {
        if (!e->repeat) kvToggleFullScreen();
        return EM_TRUE;
    }
    if (hotKeys.KeyDown(HotKeyOf(slot), e->altKey != 0, e->repeat != 0) ==
        portable::HotKeyAction::ToggleFullScreen) {
        kvToggleFullScreen();
    }
    // The key reaches the F1 panel (lParam 1 while it repeats), as on the
    // desktop; not with Alt, nor the Enter of Alt+Enter.
    if (vk != kAlt && vk != kF12 && !e->altKey && !hotKeys.Hidden(HotKeyOf(slot)))
        page::Post(kMsgKeyDown, uintptr_t(vk), e->repeat ? 1 : 0);
    return KeptFromPage(slot, e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    const int slot = PageKeyOf(e->code);
    if (slot == kPageOther) return EM_FALSE;
    pageHeld[slot] = false;
    heldBack[slot] = false;
    hotKeys.KeyUp(HotKeyOf(slot));
    return KeptFromPage(slot, e) ? EM_TRUE : EM_FALSE;
}

// Whether a key of the keyboard that stands for `code` is held, unless it is
// held back or hidden as part of Alt+Enter.
bool KeyboardHolds(int code) {
    for (int slot = 0; slot < kPageKeyCount; ++slot) {
        if (!pageHeld[slot] || heldBack[slot] || VirtualKeyOf(slot) != code) continue;
        if (hotKeys.Hidden(HotKeyOf(slot))) continue;
        return true;
    }
    return false;
}

// A game key is held through the key its action is bound to.
bool PageKeyDown(int vk) {
    for (int action = 0; action < krolan::ActionCount; ++action) {
        if (krolan::GameKeyOfAction(action) == vk) return KeyboardHolds(keyBindings.key[action]);
    }
    return false;
}

}  // namespace

namespace page {

void ReleasePageKeys() {
    for (bool& k : pageHeld) k = false;
    for (bool& k : heldBack) k = false;
    for (bool& k : touchHeld) k = false;
    hotKeys.KeyUp(portable::HotKey::Return);
    hotKeys.KeyUp(portable::HotKey::KeypadEnter);
}

void StartInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyUp);
}

}  // namespace page

int16_t AsyncKeyState(int vk) {
    page::NoteActivity();
    if (vk < 0 || vk > 255) return 0;
    if (web::Scripted()) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    // The keyboard polls every code in order once per pass, from 0.
    if (vk == 0) {
        page::CountPass();
        page::SampleGamepads();
    }
    if (demoKeys) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    const bool down = PageKeyDown(vk) || touchHeld[vk] || page::Gamepads().Held(vk);
    return down ? int16_t(0x8000) : 0;
}

// A demo or a kept replay played from the F1 panel: the game's keys are the
// ones it holds, and the keyboard, touches and controllers are not read for
// the game (they still reach the panel).
void SetScriptedKeys(bool on, const int* codes, int count) {
    demoKeys = on;
    for (bool& k : scriptedKeys) k = false;
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] > 0 && codes[i] < 256) scriptedKeys[codes[i]] = true;
}

void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    keyBindings = keys;
    page::Gamepads().SetBindings(pad);
}

void HoldBackHeldKeys() {
    for (int slot = 0; slot < kPageKeyCount; ++slot)
        if (pageHeld[slot]) heldBack[slot] = true;
    for (bool& k : touchHeld) k = false;
    page::Gamepads().HoldBack();
}

}  // namespace platform

namespace web {

void SetKey(int virtualKey, bool held) {
    if (virtualKey >= 0 && virtualKey < 256) platform::scriptedKeys[virtualKey] = held;
}

void ReleaseAllKeys() {
    for (bool& k : platform::scriptedKeys) k = false;
}

}  // namespace web

// The page's touch controls hold or let go of one of the game's own keys
// (the arrows, Control, Shift, Escape, Enter), whatever the keyboard's bindings.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_touch_key(int virtualKey, int held) {
    using namespace platform;
    switch (virtualKey) {
        case KeyEnter:
        case KeyShift:
        case KeyControl:
        case KeyEscape:
        case KeyLeft:
        case KeyUp:
        case KeyRight:
        case KeyDown:
            touchHeld[virtualKey] = held != 0;
            break;
        default:
            break;
    }
}

// The keys driver in a browser page (driver/keys.h): keys read from the
// page's key events by their physical position (a slot of the table below is
// the page's scancode), as the desktop reads scancodes; the touch controls
// and the controllers (gamepads.cpp) handed to portable/keyboard.h.
#include "driver/keys.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

#include "portable/keyboard.h"
#include "seam/clock_keys.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_page.js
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
// The keys a scripted run holds.
bool scriptedKeys[256] = {};

driver::HotKey HotKeyOf(int slot) {
    if (slot == kEnterSlot) return driver::HotKey::Return;
    if (slot == kKeypadEnterSlot) return driver::HotKey::KeypadEnter;
    return driver::HotKey::Other;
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
    if (portable::Bindings().ActionOfKey(vk) != krolan::ActionNone) return true;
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
    // The key reaches the F1 panel (lParam 1 while it repeats), as on the
    // desktop; not with Alt, nor the Enter of Alt+Enter.
    int post = 0;
    if (portable::KeyWentDown(HotKeyOf(slot), vk == kAlt || vk == kF12 ? 0 : vk, e->altKey != 0,
                              e->repeat != 0, &post) == portable::HotKeyAction::ToggleFullScreen) {
        kvToggleFullScreen();
    }
    if (post) page::Post(kMsgKeyDown, uintptr_t(post), e->repeat ? 1 : 0);
    return KeptFromPage(slot, e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    const int slot = PageKeyOf(e->code);
    if (slot == kPageOther) return EM_FALSE;
    pageHeld[slot] = false;
    portable::KeyWentUp(slot, HotKeyOf(slot));
    return KeptFromPage(slot, e) ? EM_TRUE : EM_FALSE;
}

}  // namespace

namespace page {

void ReleasePageKeys() {
    for (bool& k : pageHeld) k = false;
    portable::LetGoOfEveryKey();
}

void StartInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyUp);
}

}  // namespace page

namespace driver {

// A scripted run's keys are the caller's. Otherwise the keyboard polls every
// code in order once per pass, from 0: a pass begins, and the controllers
// are read.
int KeyStateGiven(int vk) {
    page::NoteActivity();
    if (vk < 0 || vk > 255) return 0;
    if (web::Scripted()) return scriptedKeys[vk] ? 0x8000 : 0;
    if (vk == 0) {
        page::CountPass();
        page::SampleGamepads();
    }
    return -1;
}

// The page's keys that stand for the code, by their slot.
int KeysOf(int code, KeyAt keys[2]) {
    int count = 0;
    for (int slot = 0; slot < kPageKeyCount && count < 2; ++slot)
        if (VirtualKeyOf(slot) == code) keys[count++] = {slot, HotKeyOf(slot)};
    return count;
}

bool ScancodeDown(int slot) {
    return slot >= 0 && slot < kPageKeyCount && pageHeld[slot];
}

void KeysBound(const krolan::KeyBindings&, const krolan::PadBindings&) {}
void KeysHeldBack() {}
// A demo's keys replace a scripted run's, as they share the keys it holds.
void KeysScripted(bool, const int* codes, int count) {
    for (bool& k : scriptedKeys) k = false;
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] > 0 && codes[i] < 256) scriptedKeys[codes[i]] = true;
}

}  // namespace driver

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
            portable::HoldByTouch(virtualKey, held != 0);
            break;
        default:
            break;
    }
}

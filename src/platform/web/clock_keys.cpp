// The clock and the key state in a browser page.
//
// The game paces itself with a sleep to shortly before the step's end and a
// busy wait on the clock for the rest. A page cannot spin: it would never draw
// or hear a key. So the sleep is one of the page's timers, and a clock reading
// that follows two others with nothing else in between (the wait's loop)
// first gives the page its turn: by default for about a millisecond (a
// timer), or, with ?wait=frame in the address, until the page's next display
// frame (the sleep is then left to those turns). Either way the wait still
// ends at the first reading past the step, so the step and its rules (late
// passes skip drawing, a restart drops the backlog) are the game's own.
//
// Keys are read from the page's key events by their physical position, as
// the desktop reads scancodes; controllers through the Gamepad API with the
// desktop's mapping.
#include "seam/clock_keys.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "portable/gamepad_map.h"
#include "portable/window_mode.h"
#include "seam/extras.h"
#include "settings/key_names.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library.js
void kvSleepTimer();         // asynchronous
void kvSleepFor(double ms);  // asynchronous
void kvSleepFrame();         // asynchronous
void kvYield();              // asynchronous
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
portable::GamepadMap gamepads;
bool padConnected[64] = {};
bool padButtonDown[64][int(portable::PadButton::Count)] = {};

// Scripted mode, and the keys a demo holds.
uint32_t virtualNow = 0;
bool scriptedKeys[256] = {};
bool demoKeys = false;

// Busy-wait detection.
int consecutiveReads = 0;
bool waitForFrame = false;
bool waitModeKnown = false;

page::Stats stats{};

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

// The standard mapping's buttons in the controller map's own terms.
bool PadButtonOf(int index, portable::PadButton* out) {
    static const portable::PadButton kButtons[] = {
        portable::PadButton::A,
        portable::PadButton::B,
        portable::PadButton::X,
        portable::PadButton::Y,
        portable::PadButton::LeftShoulder,
        portable::PadButton::RightShoulder,
        portable::PadButton::Count,
        portable::PadButton::Count,  // the triggers: axes on the desktop
        portable::PadButton::Back,
        portable::PadButton::Start,
        portable::PadButton::LeftStick,
        portable::PadButton::RightStick,
        portable::PadButton::DpadUp,
        portable::PadButton::DpadDown,
        portable::PadButton::DpadLeft,
        portable::PadButton::DpadRight,
        portable::PadButton::Guide,
    };
    if (index < 0 || index >= int(sizeof kButtons / sizeof kButtons[0])) return false;
    if (kButtons[index] == portable::PadButton::Count) return false;
    *out = kButtons[index];
    return true;
}

int AxisValue(double v) {
    if (v > 1.0) v = 1.0;
    if (v < -1.0) v = -1.0;
    return int(v * 32767.0);
}

// Controllers are read once per poll of the keyboard; the page's Gamepad API
// has no events for buttons.
void SampleGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < 64; ++i) {
        EmscriptenGamepadEvent pad;
        const bool present = i < count &&
                             emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
                             pad.connected && std::strcmp(pad.mapping, "standard") == 0;
        if (!present) {
            if (padConnected[i]) gamepads.Removed(i);
            padConnected[i] = false;
            continue;
        }
        if (!padConnected[i]) gamepads.Added(i);
        padConnected[i] = true;
        for (int b = 0; b < pad.numButtons && b < 64; ++b) {
            portable::PadButton button;
            if (!PadButtonOf(b, &button)) continue;
            const bool down = pad.digitalButton[b] != 0;
            // A button going down reaches the F1 panel, as on the desktop.
            if (down && !padButtonDown[i][int(button)])
                page::Post(kMsgPadButtonDown, uintptr_t(button), 0);
            padButtonDown[i][int(button)] = down;
            gamepads.Button(i, button, down);
        }
        if (pad.numAxes >= 2) {
            gamepads.Axis(i, portable::PadAxis::LeftX, AxisValue(pad.axis[0]));
            gamepads.Axis(i, portable::PadAxis::LeftY, AxisValue(pad.axis[1]));
        }
        if (pad.numButtons >= 8) {
            gamepads.Axis(i, portable::PadAxis::LeftTrigger, AxisValue(pad.analogButton[6]));
            gamepads.Axis(i, portable::PadAxis::RightTrigger, AxisValue(pad.analogButton[7]));
        }
    }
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

// A watched replay: the virtual clock may not run ahead of real time.
bool paced = false;
bool pacedStarted = false;
uint32_t pacedVirtualStart = 0;
double pacedRealStart = 0;

void GiveTurnNow();

void PaceToRealTime() {
    if (!pacedStarted) {
        pacedStarted = true;
        pacedVirtualStart = virtualNow;
        pacedRealStart = emscripten_get_now();
    }
    const double ahead =
        double(virtualNow - pacedVirtualStart) - (emscripten_get_now() - pacedRealStart);
    if (ahead > 0) {
        kvSleepFor(ahead);
        stats.yields += 1;
    } else {
        GiveTurnNow();
    }
}

void GiveTurnNow() {
    kvYield();
    stats.yields += 1;
}

// Whether the page's address asks the waits to follow its display frames.
bool WaitsForFrames() {
    if (!waitModeKnown) {
        std::string mode;
        waitForFrame = web::PageParameter("wait", &mode) && mode == "frame";
        waitModeKnown = true;
    }
    return waitForFrame;
}

void GiveTurnInWait() {
    const uint32_t before = page::RealTime();
    if (WaitsForFrames()) {
        kvSleepFrame();
    } else {
        kvSleepTimer();
    }
    stats.yields += 1;
    stats.yieldMs += page::RealTime() - before;
}

}  // namespace

namespace page {

uint32_t RealTime() {
    return uint32_t(uint64_t(emscripten_get_now()));
}

void NoteActivity() {
    consecutiveReads = 0;
}

void ReleasePageKeys() {
    for (bool& k : pageHeld) k = false;
    for (bool& k : heldBack) k = false;
    for (bool& k : touchHeld) k = false;
    hotKeys.KeyUp(portable::HotKey::Return);
    hotKeys.KeyUp(portable::HotKey::KeypadEnter);
}

Stats& Counters() {
    return stats;
}

void StartInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyUp);
}

}  // namespace page

// The page's turns are given from the clock's readings in a wait, so the wait
// keeps reading the clock here instead of sleeping.
void Sleep(uint32_t) {}

// A replay does not wait; a page that waits for its display frames takes its
// turns in the readings of the wait.
void SleepUntil(uint64_t deadline) {
    if (web::Scripted() || WaitsForFrames()) return;
    const double ms = (double(deadline) - emscripten_get_now() * 1000.0) / 1000.0;
    if (ms <= 0) return;
    const uint32_t before = page::RealTime();
    kvSleepFor(ms);
    stats.yields += 1;
    stats.yieldMs += page::RealTime() - before;
}

uint64_t Microseconds() {
    if (web::Scripted()) return uint64_t(virtualNow) * 1000u;
    return uint64_t(emscripten_get_now() * 1000.0);
}

uint32_t Milliseconds() {
    if (web::Scripted()) {
        // A replay does not wait, but it gives the page a turn once in each
        // busy wait all the same: the page stays responsive, and every wait
        // of every scene leaves and resumes the game's stack as in play.
        if (++consecutiveReads == 3) {
            if (paced) {
                PaceToRealTime();
            } else {
                GiveTurnNow();
            }
        }
        return virtualNow++;
    }
    if (++consecutiveReads >= 3) GiveTurnInWait();
    return page::RealTime();
}

int16_t AsyncKeyState(int vk) {
    page::NoteActivity();
    if (vk < 0 || vk > 255) return 0;
    if (web::Scripted()) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    // The keyboard polls every code in order once per pass, from 0.
    if (vk == 0) {
        stats.passes += 1;
        const double now = emscripten_get_now();
        if (stats.lastPassAt > 0) {
            const double interval = now - stats.lastPassAt;
            stats.intervals += 1;
            stats.intervalSum += interval;
            stats.intervalSumSquares += interval * interval;
            if (interval > stats.intervalMax) stats.intervalMax = interval;
        }
        stats.lastPassAt = now;
        SampleGamepads();
    }
    if (demoKeys) return scriptedKeys[vk] ? int16_t(0x8000) : 0;
    const bool down = PageKeyDown(vk) || touchHeld[vk] || gamepads.Held(vk);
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
    gamepads.SetBindings(pad);
}

void HoldBackHeldKeys() {
    for (int slot = 0; slot < kPageKeyCount; ++slot)
        if (pageHeld[slot]) heldBack[slot] = true;
    for (bool& k : touchHeld) k = false;
    gamepads.HoldBack();
}

}  // namespace platform

namespace web {

void SetPaced() {
    platform::paced = true;
}
bool Paced() {
    return platform::paced;
}

uint32_t VirtualTime() {
    return platform::virtualNow;
}

void SetKey(int virtualKey, bool held) {
    if (virtualKey >= 0 && virtualKey < 256) platform::scriptedKeys[virtualKey] = held;
}

void ReleaseAllKeys() {
    for (bool& k : platform::scriptedKeys) k = false;
}

}  // namespace web

// The page's figures: 0 passes, 1 frames presented, 2 turns given to the page,
// 3 milliseconds spent in them; 4, 5, 6 the mean, the standard deviation and
// the longest time between two passes since the last reset, in microseconds.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kv_stat(int which) {
    const platform::page::Stats& s = platform::page::Counters();
    switch (which) {
        case 0:
            return s.passes;
        case 1:
            return s.flips;
        case 2:
            return s.yields;
        case 3:
            return s.yieldMs;
        case 4:
            return s.intervals ? uint32_t(1000 * s.intervalSum / s.intervals) : 0;
        case 5: {
            if (s.intervals == 0) return 0;
            const double mean = s.intervalSum / s.intervals;
            const double variance = s.intervalSumSquares / s.intervals - mean * mean;
            return uint32_t(1000 * std::sqrt(variance > 0 ? variance : 0));
        }
        case 6:
            return uint32_t(1000 * s.intervalMax);
        default:
            return 0;
    }
}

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

extern "C" EMSCRIPTEN_KEEPALIVE void kv_stat_reset_intervals() {
    platform::page::Stats& s = platform::page::Counters();
    s.intervals = 0;
    s.intervalSum = s.intervalSumSquares = s.intervalMax = 0;
}

// The clock: the system's monotonic clock, counted from the first reading, in
// microseconds and milliseconds, and sleeps to a deadline on it. The held
// state of the game's keys (keyboard, bindings, controllers) is in window.cpp
// with the events.
#include "seam/clock_keys.h"

#include <SDL.h>
#include <time.h>

#include "portable/gamepad_map.h"
#include "portable/window_mode.h"
#include "sdl/state.h"

namespace platform {

namespace {

uint64_t SystemMicroseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

// The clock's zero: its first reading.
uint64_t Start() {
    static const uint64_t start = SystemMicroseconds();
    return start;
}

}  // namespace

uint64_t Microseconds() {
    return SystemMicroseconds() - Start();
}

uint32_t Milliseconds() {
    return uint32_t(Microseconds() / 1000u);
}

void SleepUntil(uint64_t deadline) {
    const uint64_t at = Start() + deadline;
    struct timespec wake {};
    wake.tv_sec = time_t(at / 1000000u);
    wake.tv_nsec = long(at % 1000000u) * 1000L;
    // An absolute deadline: a wake-up that comes late does not push the next
    // one later. A signal ends it early; the caller reads the clock again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
}

void Sleep(uint32_t ms) {
    struct timespec delay {};
    delay.tv_sec = time_t(ms / 1000);
    delay.tv_nsec = long(ms % 1000) * 1000000L;
    nanosleep(&delay, nullptr);  // a signal ends it early; the caller reads the clock again
}

// Whether the keyboard holds a bound key: any of its SDL keys, where the
// layout puts them, unless it is held back or hidden as part of Alt+Enter.
namespace {

bool KeyboardHolds(int code) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const sdl::KeyPair pair = sdl::SdlKeysOf(code);
    for (SDL_Keycode k : {pair.first, pair.second}) {
        if (k == SDLK_UNKNOWN) continue;
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(k);
        if (scancode == SDL_SCANCODE_UNKNOWN || !keys[scancode] || sdl::IsHeldBack(scancode))
            continue;
        if (k == SDLK_RETURN && sdl::HotKeyState().Hidden(portable::HotKey::Return)) continue;
        if (k == SDLK_KP_ENTER && sdl::HotKeyState().Hidden(portable::HotKey::KeypadEnter))
            continue;
        return true;
    }
    return false;
}

}  // namespace

int16_t AsyncKeyState(int vk) {
    if (vk <= 0 || vk >= 256) return 0;
    if (const bool* scripted = sdl::ScriptedKeys()) return scripted[vk] ? int16_t(0x8000) : 0;
    bool down = false;
    for (int action = 0; action < krolan::ActionCount; ++action) {
        if (krolan::GameKeyOfAction(action) == vk)
            down = KeyboardHolds(sdl::Bindings().key[action]);
    }
    if (!down) down = sdl::Gamepads().Held(vk);
    return down ? int16_t(0x8000) : 0;
}

}  // namespace platform

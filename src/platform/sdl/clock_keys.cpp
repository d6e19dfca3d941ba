// Clock and keys over SDL2: SDL's millisecond ticks, and the held state of
// the game's keys from the keyboard and any controller.
#include "seam/clock_keys.h"

#include <SDL.h>
#include <time.h>

#include "portable/gamepad_map.h"
#include "portable/window_mode.h"
#include "sdl/state.h"

namespace platform {

uint32_t Milliseconds() {
    return SDL_GetTicks();
}

void Sleep(uint32_t ms) {
    struct timespec delay {};
    delay.tv_sec = time_t(ms / 1000);
    delay.tv_nsec = long(ms % 1000) * 1000000L;
    nanosleep(&delay, nullptr);  // a signal ends it early; the caller reads the clock again
}

int16_t AsyncKeyState(int vk) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
        return keys[a] || (b != SDL_SCANCODE_UNKNOWN && keys[b]);
    };
    bool down = false;
    switch (vk) {
        case KeyEnter:
            down = (keys[SDL_SCANCODE_RETURN] &&
                    !sdl::HotKeyState().Hidden(portable::HotKey::Return)) ||
                   (keys[SDL_SCANCODE_KP_ENTER] &&
                    !sdl::HotKeyState().Hidden(portable::HotKey::KeypadEnter));
            break;
        case KeyShift:
            down = held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
            break;
        case KeyControl:
            down = held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
            break;
        case KeyEscape:
            down = held(SDL_SCANCODE_ESCAPE);
            break;
        case KeyLeft:
            down = held(SDL_SCANCODE_LEFT);
            break;
        case KeyUp:
            down = held(SDL_SCANCODE_UP);
            break;
        case KeyRight:
            down = held(SDL_SCANCODE_RIGHT);
            break;
        case KeyDown:
            down = held(SDL_SCANCODE_DOWN);
            break;
        default:
            break;
    }
    if (!down && vk > 0 && vk < 256) down = sdl::Gamepads().Held(vk);
    return down ? int16_t(0x8000) : 0;
}

}  // namespace platform

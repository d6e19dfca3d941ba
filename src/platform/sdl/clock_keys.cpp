// The clock over SDL2: SDL's millisecond ticks. The held state of the game's
// keys (keyboard, bindings, controllers) is in window.cpp with the events.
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

}  // namespace platform

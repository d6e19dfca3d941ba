// SDL's video started, and whether what it found can show anything.
#include <SDL.h>

#include "portable/stop_signals.h"
#include "sdl/state.h"
#include "seam/window.h"

namespace platform {

namespace {

uint32_t postedType = 0;

// Drivers that show nothing: SDL falls back on them when it finds no display,
// and a game run on one would play unseen until killed.
bool ShowsNothing(const char* driver) {
    return !driver || SDL_strcasecmp(driver, "offscreen") == 0 ||
           SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "evdev") == 0;
}

// Whether SDL_VIDEODRIVER (one driver or a list split by commas) names it.
bool NamedByPlayer(const char* driver) {
    const char* list = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || !list) return false;
    const size_t length = SDL_strlen(driver);
    for (const char* p = list; *p;) {
        const char* end = SDL_strchr(p, ',');
        const size_t n = end ? size_t(end - p) : SDL_strlen(p);
        if (n == length && SDL_strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

}  // namespace

namespace sdl {

uint32_t PostedEventType() {
    return postedType;
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game catches the stop signals itself (SDL's own handlers know only
    // two of them).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stop_signals::Install();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without controller support the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    postedType = SDL_RegisterEvents(1);
    return true;
}

}  // namespace sdl

const char* NoDisplay() {
    static char why[256];
    const bool videoUp = sdl::InitVideo();
    const char* driver = videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
    if (videoUp && (!ShowsNothing(driver) || NamedByPlayer(driver))) return nullptr;
    // Without any video driver CreateMainWindow says what SDL said, unless
    // there is plainly no display to go to.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool noneSet = (!x11 || !*x11) && (!wayland || !*wayland);
    if (!videoUp && !noneSet) return nullptr;
    if (noneSet) {
        SDL_snprintf(why, sizeof why,
                     "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    } else {
        SDL_snprintf(why, sizeof why,
                     "no display to open a window on (none answers at DISPLAY '%.60s' or "
                     "WAYLAND_DISPLAY '%.60s')",
                     x11 ? x11 : "", wayland ? wayland : "");
    }
    return why;
}

}  // namespace platform

// The size of the window's drawable as the window system has it. SDL keeps its
// own idea of the window's size, and on X11 that idea can be wrong: a window
// manager that refuses a size (matchbox keeps every window as large as the
// screen) sends no event SDL would notice, and with no window manager SDL
// takes a full-screen window for the whole screen though nothing resized it.
// So the flip asks the X server itself.
#include "sdl/state.h"

// After the backend's own header: the X11 headers define None, Bool and more.
#include <SDL_syswm.h>

#if defined(KROLAN_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define KROLAN_ASK_X11 1
#endif

namespace platform::sdl {

bool WindowSystemSize(SDL_Window* window, int* width, int* height) {
#if defined(KROLAN_ASK_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    ::Window root;
    int x, y;
    unsigned int w, h, border, depth;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                      &depth) ||
        w == 0 || h == 0)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace platform::sdl

// The window's drawable as the X server has it. SDL's idea of the window's
// size can be wrong on X11: a window manager that refuses a size (matchbox
// keeps every window as large as the screen) sends no event SDL would notice,
// and with no window manager SDL takes a full-screen window for the whole
// screen though nothing resized it. So the size comes from the X server, on a
// connection of the display's own that follows the window's structure: asked
// once, and again only after the server tells of a change, not at every flip.
//
// Where GL is drawn by the processor (Mesa's llvmpipe and its kin), its two
// scaling passes, the copy into the window and its threads cost several times
// what scaling here (portable/picture_scale.h) and handing the result to the
// X server in shared memory cost: there the pictures are put in here.
#include "sdl/drawable.h"

#include <algorithm>
#include <cstdlib>

#include "portable/picture_scale.h"
#include "portable/window_mode.h"
#include "sdl/state.h"

// After the backend's own headers: the X11 headers define None, Bool and more.
#include <SDL_syswm.h>

#if defined(KROLAN_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define KROLAN_ASK_X11 1
#if defined(KROLAN_HAVE_XSHM)
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
#endif

namespace platform::sdl {

#if defined(KROLAN_ASK_X11)

namespace {

struct Follower {
    ::Display* x = nullptr;
    ::Window window = 0;
    int width = 0, height = 0;
    bool known = false;
    bool drawByProcessor = false;
    // The picture put into the window: the window's size, 32-bit pixels.
    XImage* image = nullptr;
    GC gc = nullptr;
#if defined(KROLAN_HAVE_XSHM)
    XShmSegmentInfo shared{};
#endif
    bool inShared = false;
    portable::Box box{0, 0, 0, 0};
    portable::PictureScaler scaler;
};

Follower* follower = nullptr;

::Window XWindowOf(SDL_Window* window, ::Display** display) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    *display = info.info.x11.display;
    return info.info.x11.window;
}

void DropImage(Follower* f) {
    if (!f->image) return;
#if defined(KROLAN_HAVE_XSHM)
    if (f->inShared) {
        XShmDetach(f->x, &f->shared);
        XSync(f->x, False);
        shmdt(f->shared.shmaddr);
        f->image->data = nullptr;
    }
#endif
    XDestroyImage(f->image);  // frees the data of an image outside shared memory
    f->image = nullptr;
    f->inShared = false;
}

// The follower of `window`, its size up to date; null where there is no X
// server to ask.
Follower* Follow(SDL_Window* window) {
    ::Display* display = nullptr;
    const ::Window w = XWindowOf(window, &display);
    if (!w) return nullptr;
    if (!follower) {
        ::Display* own = XOpenDisplay(DisplayString(display));
        if (!own) return nullptr;
        follower = new Follower;
        follower->x = own;
    }
    Follower* f = follower;
    if (f->window != w) {
        // SDL made its window again: follow the new one.
        DropImage(f);
        f->window = w;
        f->known = false;
        XSelectInput(f->x, w, StructureNotifyMask);
    }
    while (XPending(f->x) > 0) {
        XEvent event;
        XNextEvent(f->x, &event);
        if (event.type == ConfigureNotify || event.type == MapNotify) f->known = false;
    }
    if (!f->known) {
        ::Window root;
        int x, y;
        unsigned int width, height, border, depth;
        if (!XGetGeometry(f->x, w, &root, &x, &y, &width, &height, &border, &depth) || width == 0 ||
            height == 0)
            return nullptr;
        f->width = int(width);
        f->height = int(height);
        f->known = true;
    }
    return f;
}

#if defined(KROLAN_HAVE_XSHM)
bool attachFailed = false;
int NoteAttachError(::Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The image in shared memory, where the server offers it and can reach it.
bool MakeSharedImage(Follower* f, Visual* visual, int depth) {
    if (!XShmQueryExtension(f->x)) return false;
    f->image = XShmCreateImage(f->x, visual, unsigned(depth), ZPixmap, nullptr, &f->shared,
                               unsigned(f->width), unsigned(f->height));
    if (!f->image) return false;
    const size_t bytes = size_t(f->image->bytes_per_line) * size_t(f->height);
    f->shared.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* const none = reinterpret_cast<void*>(-1);
    void* at = f->shared.shmid >= 0 ? shmat(f->shared.shmid, nullptr, 0) : none;
    bool attached = false;
    if (at != none) {
        f->shared.shmaddr = static_cast<char*>(at);
        f->shared.readOnly = False;
        // Another machine's server refuses with an error, which must not end
        // the program.
        XSync(f->x, False);
        attachFailed = false;
        auto previous = XSetErrorHandler(NoteAttachError);
        attached = XShmAttach(f->x, &f->shared) && (XSync(f->x, False), !attachFailed);
        XSetErrorHandler(previous);
        if (!attached) shmdt(at);
    }
    if (f->shared.shmid >= 0) shmctl(f->shared.shmid, IPC_RMID, nullptr);  // gone once both let go
    f->image->data = attached ? static_cast<char*>(at) : nullptr;
    if (!attached) {
        XDestroyImage(f->image);
        f->image = nullptr;
    }
    f->inShared = attached;
    return attached;
}
#endif

// An image of the window's size in the window's own pixel layout, which must
// be 0xRRGGBB in 32 bits; in shared memory where the server offers it. (The
// visual SDL picks for GL may be a direct-colour one: its colour map then
// treats these pixels as it treats GL's.)
bool MakeImage(Follower* f) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(f->x, f->window, &attributes)) return false;
    Visual* visual = attributes.visual;
    if (!visual || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
        (attributes.depth != 24 && attributes.depth != 32))
        return false;
    const unsigned width = unsigned(f->width), height = unsigned(f->height);
#if defined(KROLAN_HAVE_XSHM)
    MakeSharedImage(f, visual, attributes.depth);
#endif
    if (!f->image) {
        const size_t bytes = size_t(width) * height * 4;
        char* data = static_cast<char*>(std::malloc(bytes));
        if (!data) return false;
        f->image = XCreateImage(f->x, visual, unsigned(attributes.depth), ZPixmap, 0, data, width,
                                height, 32, 0);
        if (!f->image) {
            std::free(data);
            return false;
        }
    }
    const uint32_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    if (f->image->bits_per_pixel != 32 || (f->image->byte_order == LSBFirst) != littleEndian) {
        DropImage(f);
        return false;
    }
    if (!f->gc) f->gc = XCreateGC(f->x, f->window, 0, nullptr);
    f->box = {0, 0, 0, 0};
    return true;
}

}  // namespace

bool WindowSystemSize(SDL_Window* window, int* width, int* height) {
    Follower* f = Follow(window);
    if (!f) return false;
    *width = f->width;
    *height = f->height;
    return true;
}

bool DrawByProcessor(SDL_Window* window) {
    Follower* f = Follow(window);
    if (!f) return false;
    f->drawByProcessor = MakeImage(f);
    return f->drawByProcessor;
}

bool DrawingByProcessor() {
    return follower && follower->drawByProcessor;
}

bool PutPicture(SDL_Window* window, const uint8_t* pixels, const uint32_t lookup[256],
                const StatusStrip& status) {
    Follower* f = Follow(window);
    if (!f || !f->drawByProcessor) return false;
    if (!f->image || f->image->width != f->width || f->image->height != f->height) {
        DropImage(f);
        if (!MakeImage(f)) return false;
    }
    uint32_t* const image = reinterpret_cast<uint32_t*>(f->image->data);
    const portable::Box box = portable::PictureBox(f->width, f->height - status.height);
    if (box.x != f->box.x || box.y != f->box.y || box.width != f->box.width ||
        box.height != f->box.height) {
        // The bars around a new place.
        portable::FillRows(image, f->image->bytes_per_line, f->width, 0, f->height, 0xFF000000u);
        f->box = box;
    }
    if (box.width > 0 && box.height > 0) {
        uint8_t* at = reinterpret_cast<uint8_t*>(f->image->data) +
                      box.y * f->image->bytes_per_line + box.x * 4;
        f->scaler.Scale(pixels, lookup, reinterpret_cast<uint32_t*>(at), f->image->bytes_per_line,
                        box.width, box.height);
    }
    if (status.height > 0) {
        portable::DrawStatusStrip(image, f->image->bytes_per_line, f->width, f->height,
                                  status.height, status.paper, status.text, status.textWidth,
                                  status.textHeight);
    }
    const unsigned width = unsigned(f->width), height = unsigned(f->height);
#if defined(KROLAN_HAVE_XSHM)
    if (f->inShared) {
        XShmPutImage(f->x, f->window, f->gc, f->image, 0, 0, 0, 0, width, height, False);
    } else
#endif
    {
        XPutImage(f->x, f->window, f->gc, f->image, 0, 0, 0, 0, width, height);
    }
    // Done once the server has it: the memory may be drawn into again.
    XSync(f->x, False);
    return true;
}

void ForgetDrawable() {
    Follower* f = follower;
    if (!f) return;
    follower = nullptr;
    DropImage(f);
    if (f->gc) XFreeGC(f->x, f->gc);
    XCloseDisplay(f->x);
    delete f;
}

#else

bool WindowSystemSize(SDL_Window*, int*, int*) {
    return false;
}
bool DrawByProcessor(SDL_Window*) {
    return false;
}
bool DrawingByProcessor() {
    return false;
}
bool PutPicture(SDL_Window*, const uint8_t*, const uint32_t*, const StatusStrip&) {
    return false;
}
void ForgetDrawable() {}

#endif

}  // namespace platform::sdl

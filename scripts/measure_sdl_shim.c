/* Measurement shim for the real SDL build, loaded with LD_PRELOAD by
 * scripts/measure_sdl.sh; the game itself is not changed. It counts keyboard
 * state reads, presented frames (in any SDL program: the peer too; and the
 * pictures a program puts into its window through Xlib itself, outside a
 * present, as the game does where GL is drawn by the processor) and the
 * main thread's sleeps to an absolute deadline (every step of the game that
 * is not late ends with one), notes the first present and the soundfont load,
 * and writes a "tick TIME READS PRESENTS SLEEPS" line to $KROLAN_MEASURE_OUT
 * every second. Times are CLOCK_REALTIME in ns so the script can set them
 * against the moment it started the game.
 *
 * It also notes every key press the program takes from SDL's queue ("key
 * TIME", SDL_PollEvent) and every one of those sleeps ("wait DEADLINE TIME",
 * clock_nanosleep, the deadline on CLOCK_MONOTONIC: consecutive steps' are
 * 14 ms apart, so the deadlines count the steps, late ones too). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static FILE* out;
static uint64_t polls, presents, waits;
static int64_t nextReport;

static int64_t Wall(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

__attribute__((constructor)) static void Open(void) {
    const char* path = getenv("KROLAN_MEASURE_OUT");
    if (path != NULL) out = fopen(path, "w");
    if (out != NULL) fprintf(out, "loaded %lld\n", (long long)Wall());
}

static void Tick(void) {
    if (out == NULL) return;
    int64_t now = Wall();
    if (now < nextReport) return;
    nextReport = now + 1000000000;
    fprintf(out, "tick %lld %llu %llu %llu\n", (long long)now, (unsigned long long)polls,
            (unsigned long long)presents, (unsigned long long)waits);
    fflush(out);
}

const uint8_t* SDL_GetKeyboardState(int* numkeys) {
    static const uint8_t* (*real)(int*);
    if (real == NULL) real = (const uint8_t* (*)(int*))dlsym(RTLD_NEXT, "SDL_GetKeyboardState");
    ++polls;
    Tick();
    return real(numkeys);
}

static void Presented(void) {
    if (presents == 0 && out != NULL) {
        fprintf(out, "first-present %lld\n", (long long)Wall());
        fflush(out);
    }
    ++presents;
    Tick();
}

/* Set while SDL presents: a software GL puts its picture through Xlib then,
 * and that put is the same present. */
static __thread int inPresent;

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    inPresent = 1;
    real(renderer);
    inPresent = 0;
    Presented();
}

/* Xlib's and its shared-memory extension's puts (Drawable, GC, XImage*). */
int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx,
              int dy, unsigned int width, unsigned int height) {
    static int (*real)(void*, unsigned long, void*, void*, int, int, int, int, unsigned int,
                       unsigned int);
    if (real == NULL)
        real = (int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned int,
                        unsigned int))dlsym(RTLD_NEXT, "XPutImage");
    int result = real(display, drawable, gc, image, sx, sy, dx, dy, width, height);
    if (!inPresent) Presented();
    return result;
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy,
                 int dx, int dy, unsigned int width, unsigned int height, int sendEvent) {
    static int (*real)(void*, unsigned long, void*, void*, int, int, int, int, unsigned int,
                       unsigned int, int);
    if (real == NULL)
        real = (int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned int,
                        unsigned int, int))dlsym(RTLD_NEXT, "XShmPutImage");
    int result = real(display, drawable, gc, image, sx, sy, dx, dy, width, height, sendEvent);
    if (!inPresent) Presented();
    return result;
}

int fluid_synth_sfload(void* synth, const char* file, int reset) {
    static int (*real)(void*, const char*, int);
    if (real == NULL)
        real = (int (*)(void*, const char*, int))dlsym(RTLD_NEXT, "fluid_synth_sfload");
    if (out != NULL) fprintf(out, "sfload-begin %lld\n", (long long)Wall());
    int id = real(synth, file, reset);
    if (out != NULL) {
        fprintf(out, "sfload-end %lld %d\n", (long long)Wall(), id);
        fflush(out);
    }
    return id;
}

/* SDL_KEYDOWN; the event's first field is its type. */
#define KEY_DOWN_EVENT 0x300

int SDL_PollEvent(void* event) {
    static int (*real)(void*);
    if (real == NULL) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int got = real(event);
    if (got && event != NULL && out != NULL && *(const uint32_t*)event == KEY_DOWN_EVENT) {
        fprintf(out, "key %lld\n", (long long)Wall());
        fflush(out);
    }
    return got;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remain) {
    static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
    if (real == NULL)
        real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(
            RTLD_NEXT, "clock_nanosleep");
    int result = real(clock, flags, request, remain);
    if (out != NULL && (flags & TIMER_ABSTIME) && clock == CLOCK_MONOTONIC &&
        syscall(SYS_gettid) == getpid()) {
        ++waits;
        fprintf(out, "wait %lld %lld\n", (long long)request->tv_sec * 1000000000 + request->tv_nsec,
                (long long)Wall());
    }
    return result;
}

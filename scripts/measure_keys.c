/* Key presses for scripts/measure_sdl.sh, sent through the X server's test
 * extension from one connection, each noted with the moment it was sent: the
 * start of an input-to-picture measurement. Reads lines "KEYSYM_NAME" from
 * stdin; for each, presses and (30 ms later) releases the key, and prints
 * "sent TIME" (CLOCK_REALTIME in ns, taken just before the press). Built by
 * the script; needs only libX11 and libXtst at run time. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

/* From the test extension's header, which the build machine may lack. */
extern int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool press,
                             unsigned long delay);

static long long Wall(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) return 1;
    char name[64];
    while (fgets(name, sizeof name, stdin) != NULL) {
        name[strcspn(name, "\r\n")] = '\0';
        KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        if (code == 0) continue;
        long long at = Wall();
        XTestFakeKeyEvent(display, code, True, 0);
        XSync(display, False);
        printf("sent %lld\n", at);
        fflush(stdout);
        struct timespec hold = {0, 30000000};
        nanosleep(&hold, NULL);
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}

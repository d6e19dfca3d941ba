// The window half of seam/extras.h, written once over the window driver
// (driver/window.h): the options the game set, the mode the window opens in
// and the one it was last in (the settings keep it past the window's end),
// switching it, and the size the player gave it.
#include "driver/window.h"
#include "portable/window_state.h"
#include "seam/extras.h"

namespace platform {

namespace {
struct Options {
    WindowOptions wanted;
    int playerWidth = 0, playerHeight = 0;  // 0 x 0: the player gave none this run
};
Options& O() {
    static Options options;
    return options;
}
// Whether the window tells the mode now, rather than the options.
bool WindowHasMode() {
    return MainWindowExists() || driver::KeepsOwnMode();
}
}  // namespace

namespace portable {
const WindowOptions& WindowOptionsWanted() {
    return O().wanted;
}
void NoteFullScreen(bool fullScreen) {
    O().wanted.fullScreen = fullScreen;
}
void NotePlayerSize(int width, int height) {
    O().playerWidth = width;
    O().playerHeight = height;
}
void ForgetWindowOptions() {
    O() = Options();
}
}  // namespace portable

void SetWindowOptions(const WindowOptions& options) {
    if (!driver::KeepsOwnMode()) O().wanted = options;
}

void SetFullScreen(bool fullScreen) {
    if (!WindowHasMode())
        O().wanted.fullScreen = fullScreen;
    else if (driver::WindowFullScreen() != fullScreen)
        driver::SwitchFullScreen();
}

bool IsFullScreen() {
    return WindowHasMode() ? driver::WindowFullScreen() : O().wanted.fullScreen;
}

bool PlayerWindowSize(int32_t* width, int32_t* height) {
    if (O().playerWidth <= 0 || O().playerHeight <= 0) return false;
    *width = O().playerWidth;
    *height = O().playerHeight;
    return true;
}

}  // namespace platform

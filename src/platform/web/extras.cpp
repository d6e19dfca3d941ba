// The page has no command line, no settings file and no F1 panel: the game in
// a browser plays as it is described. What the seam offers beside the game is
// kept here and changes nothing.
#include "seam/extras.h"

namespace platform {

namespace {
bool fullScreenWanted = true;
}  // namespace

void SetWindowOptions(const WindowOptions& options) {
    fullScreenWanted = options.fullScreen;
}
void SetFullScreen(bool fullScreen) {
    fullScreenWanted = fullScreen;
}
bool IsFullScreen() {
    return fullScreenWanted;
}
void SetSoundOptions(const char*, bool, bool, bool) {}
void SetVolumes(int32_t, int32_t) {}
void SetBindings(const krolan::KeyBindings&, const krolan::PadBindings&) {}
void HoldBackHeldKeys() {}
void SetScriptedKeys(bool, const int*, int) {}

}  // namespace platform

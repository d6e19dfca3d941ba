// What the page offers beside the game: the player's volumes heard at once
// (the songs' gain in the page, the effects' level in the mix), the full
// screen of the page; the key bindings and a demo's keys are in keys.cpp.
// The window's size, vsync and the soundfont mean nothing in a page.
#include "seam/extras.h"

#include "portable/audio_mixer.h"
#include "web/web_state.h"

extern "C" {
// library.js
void kvSetMusicGain(float gain);
int kvIsFullScreen();
void kvToggleFullScreen();
}

namespace platform {

// The page starts in its window whatever the settings say: a page may enter
// full screen only at the player's own key or click. The F1 panel's choice
// and the full screen keys change it from then on.
void SetWindowOptions(const WindowOptions&) {}
void SetFullScreen(bool fullScreen) {
    if ((kvIsFullScreen() != 0) != fullScreen) kvToggleFullScreen();
}
bool IsFullScreen() {
    return kvIsFullScreen() != 0;
}
bool PlayerWindowSize(int32_t*, int32_t*) {
    return false;
}
void SetSoundOptions(const char*, bool, bool, bool) {}
void SetVolumes(int32_t music, int32_t effects) {
    kvSetMusicGain(portable::mixer::VolumeFactor(music));
    page::SetEffectsFactor(portable::mixer::VolumeFactor(effects));
}
// The page shows no status line.
void SetStatusBar(const char*, bool) {}

}  // namespace platform

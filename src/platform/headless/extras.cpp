#include "seam/extras.h"

#include "driver/audio.h"
#include "driver/keys.h"
#include "headless/extras_state.h"
#include "headless/headless.h"
#include "portable/sound.h"
#include "portable/window_state.h"

namespace headless {

namespace {
ExtrasState state;
}  // namespace

void ResetExtras() {
    state = ExtrasState{};
    platform::portable::ForgetWindowOptions();
    platform::portable::ForgetSoundChoices();
}

const ExtrasState& Extras() {
    state.sound = platform::portable::SoundChoicesNow();
    return state;
}

}  // namespace headless

namespace platform {

using headless::state;

void SetStatusBar(const char* text, bool) {
    state.statusBar = text ? text : "";
}

}  // namespace platform

namespace platform::driver {

void AudioVolumes(int32_t, int32_t) {
    ++headless::state.volumeChanges;
}

void KeysBound(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    headless::state.keys = keys;
    headless::state.pad = pad;
}

void KeysHeldBack() {
    ++headless::state.holdBacks;
}

// The headless keys are scripted already; a scripted set replaces them, as
// the real backends read only the scripted keys while it is on.
void KeysScripted(bool on, const int* codes, int count) {
    headless::state.scripted = on;
    if (!on) return;
    headless::ReleaseAllKeys();
    for (int i = 0; i < count && codes; ++i) headless::SetKey(codes[i], true);
}

}  // namespace platform::driver

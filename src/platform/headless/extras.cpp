#include "seam/extras.h"

#include "headless/extras_state.h"

namespace headless {

namespace {
ExtrasState state;
}  // namespace

void ResetExtras() {
    state = ExtrasState{};
}

const ExtrasState& Extras() {
    return state;
}

}  // namespace headless

namespace platform {

using headless::state;

void SetWindowOptions(const WindowOptions& options) {
    state.window = options;
    state.fullScreen = options.fullScreen;
}

void SetFullScreen(bool fullScreen) {
    state.fullScreen = fullScreen;
}

bool IsFullScreen() {
    return state.fullScreen;
}

bool PlayerWindowSize(int32_t*, int32_t*) {
    return false;
}

void SetSoundOptions(const char* soundfont, bool fromCommandLine, bool music, bool effects) {
    state.soundfont = soundfont ? soundfont : "";
    state.soundfontFromCommandLine = fromCommandLine;
    state.music = music;
    state.effects = effects;
}

void SetVolumes(int32_t music, int32_t effects) {
    state.musicVolume = music;
    state.effectsVolume = effects;
    ++state.volumeChanges;
}

void SetBindings(const krolan::KeyBindings& keys, const krolan::PadBindings& pad) {
    state.keys = keys;
    state.pad = pad;
}

void HoldBackHeldKeys() {
    ++state.holdBacks;
}

void SetScriptedKeys(bool on, const int*, int) {
    state.scripted = on;
}

}  // namespace platform

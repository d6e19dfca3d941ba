// What the game handed the headless backend through platform/extras.h, for
// tests to look at. The scripted keys of headless.h stay the game's keys: a
// demo's scripted keys are a real-window matter and are only recorded here.
#pragma once
#include <cstdint>
#include <string>

#include "portable/sound_choices.h"
#include "seam/extras.h"

namespace headless {

struct ExtrasState {
    platform::portable::SoundChoices sound;  // as last set (portable/sound.h)
    krolan::KeyBindings keys = krolan::KeyBindings::Defaults();
    krolan::PadBindings pad = krolan::PadBindings::Defaults();
    int holdBacks = 0;  // HoldBackHeldKeys calls
    bool scripted = false;
    int volumeChanges = 0;  // SetVolumes calls
    std::string statusBar;  // the last SetStatusBar text
};

// Back to the defaults.
void ResetExtras();
const ExtrasState& Extras();

}  // namespace headless

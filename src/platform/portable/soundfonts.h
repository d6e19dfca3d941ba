// The synthesizer settings the songs are heard with: where the game looks for
// its General MIDI soundfont, in order of preference, and the synth's gain. No
// SDL or FluidSynth here: krolan-data renders the songs the same way.
#pragma once

namespace platform::portable {

// The small soundfont first: it renders a song for about half the processor
// time of the large one and loads in a fifth of the time, and the songs are
// written to sound good on it. Any other General MIDI soundfont serves when it
// is the only one installed.
inline constexpr const char* kSoundfontCandidates[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/soundfonts/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/soundfonts/default.sf2",
};

// Low enough that a full chord over the drums stays below full scale, with
// room left for the effects mixed on top.
inline constexpr double kSynthGain = 0.35;

}  // namespace platform::portable

// The player's choices for the sound, as the seam's extras hand them over
// (SetSoundOptions before the device starts, SetVolumes at any time), kept
// once for every backend by portable/sound.cpp.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform::portable {

struct SoundChoices {
    std::string soundfont;        // the settings file's or the command line's; empty: none named
    bool soundfontFirst = false;  // given on the command line: over KROLAN_SOUNDFONT
    bool music = true;
    bool effects = true;
    int32_t musicVolume = 100;  // 0 (silent) to 100 (full)
    int32_t effectsVolume = 100;

    void SetOptions(const char* font, bool fromCommandLine, bool withMusic, bool withEffects) {
        soundfont = font ? font : "";
        soundfontFirst = fromCommandLine;
        music = withMusic;
        effects = withEffects;
    }
    void SetVolumes(int32_t musicLevel, int32_t effectsLevel) {
        musicVolume = musicLevel;
        effectsVolume = effectsLevel;
    }
    // The effects' volume heard: none when the player chose no effects.
    int32_t EffectsLevel() const { return effects ? effectsVolume : 0; }
    // The soundfont chosen for this run: the command line's; then
    // KROLAN_SOUNDFONT (null when set empty: no music); then the settings
    // file's (empty when none is named: only the usual places).
    const char* Chosen() const {
        if (soundfontFirst && !soundfont.empty()) return soundfont.c_str();
        if (const char* env = std::getenv("KROLAN_SOUNDFONT")) return *env ? env : nullptr;
        return soundfont.c_str();
    }
};

}  // namespace platform::portable

// The seam's sound written once (portable/sound.cpp), as the backends see it:
// the effects' mix an output pulls, the player's choices, and what a backend
// that plays nothing shows its tests and replays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "portable/sound_choices.h"
#include "seam/sound.h"

namespace platform::portable {

// Adds `frames` stereo frames of every sounding voice into the two channels,
// at `volume` (1 at full). The output's thread calls it, under the driver's
// audio lock (driver/audio.h LockAudio).
void MixVoices(float* left, float* right, int32_t frames, float volume);

// The player's choices as last set (SetSoundOptions, SetVolumes).
const SoundChoices& SoundChoicesNow();
void ForgetSoundChoices();  // back to the defaults

// Where there is no output: every voice started, in order, until cleared.
struct EffectStart {
    VoiceId voice;
    VoiceId original;  // the voice it was duplicated from, or itself
    int32_t pan;
};
const std::vector<EffectStart>& EffectStarts();
void ClearEffectStarts();

bool SoundCreated();
VoiceId VoiceOriginal(VoiceId voice);  // 0 for no such voice
size_t LiveVoices();
// The format and sample size a voice was made with (a duplicate: its original's).
const VoiceFormat* VoiceFormatOf(VoiceId voice);
uint32_t VoiceSampleSize(VoiceId voice);
// Every timed voice idle at once.
void StopTimedVoices();
// Back to the start: no output, no voices, ids from 1 again, no starts.
void ForgetSound();

}  // namespace platform::portable

// The audio driver: a backend's sound output. The seam's sound (seam/sound.h,
// and SetSoundOptions, SetVolumes of seam/extras.h) is written once over it in
// portable/sound.cpp: the one table of voices, their duplicates, pans, plays
// and releases; the effects' mix the output pulls (portable::MixVoices); and,
// where there is no output, voices that sound for their sample's length on the
// clock (driver/clock.h ClockNow), with a record of every start. Every backend
// implements each entry below, in namespace platform::driver, on the game's
// thread: SoundStep and AudioVolumes at any time (before OpenAudio too);
// StartsHeard, LockAudio and UnlockAudio only between an OpenAudio and its
// CloseAudio; OpenAudio again only after CloseAudio or a failed OpenAudio.
#pragma once
#include <cstdint>

#include "seam/sound.h"

namespace platform::driver {

enum class SoundCall {
    Create,
    SetCooperative,
    Release,
    CreateVoice,
    DuplicateVoice,
    VoiceStatus,
    SetPan,
    PlayVoice,
    ReleaseVoice,
};

// Told of each seam sound call as it starts, with its voice (0: none); false refuses it.
bool SoundStep(SoundCall call, VoiceId voice);
// Opens the output: its rate in frames a second, 0 for no output (timed voices), -1 if it cannot.
int32_t OpenAudio();
// Whether a voice started now is heard; if not, the start succeeds and is over at once.
bool StartsHeard();
// Holds the output's own thread off the effects' mix until UnlockAudio (none: nothing to do).
void LockAudio();
void UnlockAudio();
// The player's volumes, 0 to 100 (effects 0 with the effects off), for the songs and the mix.
void AudioVolumes(int32_t music, int32_t effects);
// Closes the output; its thread, if any, has stopped pulling the mix when this returns.
void CloseAudio();

}  // namespace platform::driver

// The platform seam, sound: voices that play one sample block each;
// duplicates share the block of their original but keep their own play state.
//
// Lifecycle: SoundCreate opens the output (where there is no sound device the
// program plays on silently and says so; a second call changes nothing), then
// SoundSetCooperative (false before it). Voices are made, played and released
// only between SoundCreate and SoundRelease; outside them every voice call
// fails (0 or false). A voice is copied from the caller's samples when made,
// so the caller may free them. SoundRelease ends every voice and, on the
// desktop, the songs with them (they play in the same output): the songs are
// closed before it. An id is not given to another voice later, across a
// SoundRelease and a new SoundCreate too. Where nothing plays the voices (a
// scripted run), a voice sounds for its sample's length on the clock and any
// format makes one; an output takes 1 or 2 channels of 8 or 16 bits.
// The player's sound options (seam/extras.h) are set before SoundCreate; the
// volumes at any time.
#pragma once
#include <cstdint>

namespace platform {

using VoiceId = int32_t;  // 0 = no voice

struct VoiceFormat {
    int32_t channels;
    int32_t samplesPerSecond;
    int32_t bitsPerSample;  // 8: unsigned, silence at 128
};

enum : uint32_t { kVoicePlaying = 1, kVoiceLooping = 4 };

bool SoundCreate();
bool SoundSetCooperative();
void SoundRelease();
VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size);
VoiceId SoundDuplicateVoice(VoiceId original);
bool SoundVoiceStatus(VoiceId voice, uint32_t* status);  // 0 = idle
bool SoundSetPan(VoiceId voice,
                 int32_t pan);  // -10000..10000, hundredths of a dB off the other side
// From the start of the sample; a voice that is sounding goes on where it is, looping as told.
bool SoundPlayVoice(VoiceId voice, bool loop);
int32_t SoundReleaseVoice(VoiceId voice);  // references left behind: 0, each voice is held once

}  // namespace platform

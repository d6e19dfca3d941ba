// The effect voices of the sound output and their mix: each original voice
// holds one block of samples converted to the output rate, which its
// duplicates share while keeping their own position, pan and play state.
// The desktop's engine and the browser build mix their effects with this one
// class. It takes no locks: the caller keeps the calls apart from Mix.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "portable/audio_mixer.h"
#include "seam/sound.h"

namespace platform::portable {

class VoiceMixer {
  public:
    struct SampleBlock {
        std::vector<int16_t> samples;
        int32_t channels = 1;
        uint32_t frames = 0;
    };
    using Block = std::shared_ptr<const SampleBlock>;

    explicit VoiceMixer(int32_t outputRate) : outputRate_(outputRate) {}

    // The conversion to the output rate, apart from AddVoice so that a caller
    // can do it without holding its lock. Null for a format the output cannot
    // take or a block with no whole frame.
    Block Convert(const VoiceFormat& format, const uint8_t* samples, uint32_t size) const;
    VoiceId AddVoice(Block block);
    VoiceId CreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size) {
        return AddVoice(Convert(format, samples, size));
    }
    VoiceId DuplicateVoice(VoiceId original);
    bool VoiceStatus(VoiceId voice, uint32_t* status) const;
    bool SetPan(VoiceId voice, int32_t pan);   // false outside -10000..10000
    bool PlayVoice(VoiceId voice, bool loop);  // a sounding voice carries on where it is
    // Returns the voice's block, for the caller to let go of outside its lock
    // (null for no such voice).
    Block ReleaseVoice(VoiceId voice);
    // The voice an original or a duplicate was made from (0 for none).
    VoiceId OriginalOf(VoiceId voice) const;

    // Adds `frames` frames of every sounding voice into the two channels, at
    // the effects' level times `volume` (the player's effects volume, 1 at
    // full); voices that reach their end fall idle.
    void Mix(float* left, float* right, int32_t frames, float volume = 1.0f);

  private:
    struct Voice {
        Block block;
        VoiceId original = 0;
        uint32_t position = 0;
        bool alive = false;
        bool playing = false;
        bool looping = false;
        mixer::PanGains gains;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    int32_t outputRate_;
    std::vector<Voice> voices_;  // voice id = index + 1
};

}  // namespace platform::portable

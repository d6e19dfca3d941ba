// A voice where no output plays it (the headless platform, a scripted run in
// the page): it sounds for its sample's length on the virtual clock, so a
// replay chooses the same voices and drops the same starts as in play.
#pragma once
#include <cstdint>

#include "seam/sound.h"

namespace platform::portable {

struct TimedVoice {
    uint32_t lengthMs = 0;
    uint32_t startedAt = 0;
    bool playing = false;
    bool looping = false;
    int32_t pan = 0;

    // A voice that does not loop is over once its sample's length has passed.
    void Update(uint32_t now) {
        if (playing && !looping && now - startedAt >= lengthMs) playing = false;
    }
    // From the start of the sample; a voice that is sounding goes on where it
    // is in its sample, as an output's does, only looping or not as told.
    void Start(bool loop, uint32_t now) {
        Update(now);
        if (!playing) {
            startedAt = now;
        } else if (looping && lengthMs > 0) {
            startedAt = now - (now - startedAt) % lengthMs;  // where this round began
        }
        playing = true;
        looping = loop;
    }
    // The seam's status bits (kVoicePlaying, kVoiceLooping).
    uint32_t Status() const {
        return playing ? (uint32_t(kVoicePlaying) | (looping ? uint32_t(kVoiceLooping) : 0u)) : 0u;
    }
};

// How long `size` bytes of samples in `format` sound, in whole milliseconds.
inline uint32_t SampleLengthMs(const VoiceFormat& format, uint32_t size) {
    const uint32_t bytesPerSecond = uint32_t(format.samplesPerSecond) * uint32_t(format.channels) *
                                    uint32_t(format.bitsPerSample / 8);
    return bytesPerSecond ? uint32_t(uint64_t(size) * 1000 / bytesPerSecond) : 0;
}

}  // namespace platform::portable

// Small building blocks for the sound effects: a seeded noise source, filters,
// oscillators and the 8-bit WAV writer. Everything is a plain float signal at
// the effects' sample rate; nothing depends on the machine's random device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace data::sound {

constexpr int kEffectRate = 11025;
constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

// xorshift32: the same stream for the same seed on every machine.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Next() { return float(int32_t(NextBits() >> 8) - (1 << 23)) / float(1 << 23); }

  private:
    uint32_t state_;
};

inline int SamplesFor(float seconds) {
    return int(seconds * kEffectRate + 0.5f);
}
inline float TimeOf(int sample) {
    return float(sample) / kEffectRate;
}

// One-pole low-pass with a cutoff that may change every sample.
class LowPass {
  public:
    float Step(float x, float cutoffHz);

  private:
    float y_ = 0;
};

// One-pole high-pass (the input minus its low-passed self).
class HighPass {
  public:
    float Step(float x, float cutoffHz) { return x - lp_.Step(x, cutoffHz); }

  private:
    LowPass lp_;
};

// Phase accumulator: frequency may glide; the waveform functions read the phase.
class Phase {
  public:
    // Advances by one sample and returns the phase in [0, 1).
    float Step(float hz);
    float Value() const { return phase_; }

  private:
    float phase_ = 0;
};

float Sine(float phase);
// Square made of its odd harmonics below the Nyquist limit, so high notes do not
// fold back into harsh alias tones at this low rate.
float SoftSquare(float phase, float hz);

// Linear attack then exponential decay with time constant `decay` seconds.
float AttackDecay(float t, float attack, float decay);

// Adds `src` into `dst` starting at `offset` samples, scaled by `gain`, growing dst.
void MixInto(Signal& dst, const Signal& src, int offset, float gain);

// Removes the DC offset, scales the peak to `peak`, fades both ends over `fadeMs`,
// cuts the tail once it is too quiet for 8 bits (never below `minSamples`) and
// makes the first and last samples exact silence.
void Finish(Signal& s, float peak, float fadeMs, int minSamples = kEffectRate / 16);

// The loudness of the loudest 50 ms of a sound: the highest RMS over any
// window of 50 ms (the whole sound when it is shorter), in dB of full scale.
float LoudestDb(const Signal& s);

// Lowers the whole sound so that its loudest 50 ms are no louder than
// `loudestDb`; a quieter sound is left as it is.
void LimitLoudness(Signal& s, float loudestDb);

// RIFF WAVE: 16-byte PCM format chunk, then the data chunk; 8-bit unsigned mono.
std::vector<uint8_t> EncodeWav8(const Signal& s);

}  // namespace data::sound

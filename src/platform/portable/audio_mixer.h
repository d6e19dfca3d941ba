// The arithmetic of the sound output, kept free of SDL and the synthesiser so
// it can be checked on its own: pan gains, converting an effect's samples once
// to the output rate, adding a voice into the mix and storing the mix.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::portable::mixer {

struct PanGains {
    float left = 1.0f;
    float right = 1.0f;
};

// The factor a player's volume (0 silent to 100 full) comes to: its square,
// so equal steps sound about equally far apart.
inline float VolumeFactor(int32_t volume) {
    const float v = float(volume < 0 ? 0 : volume > 100 ? 100 : volume) / 100.0f;
    return v * v;
}

// Pan is in hundredths of a decibel taken off the opposite channel; the far
// ends (-10000 left, 10000 right) silence it outright.
inline PanGains GainsForPan(int32_t pan) {
    PanGains gains;
    if (pan <= -10000) {
        gains.right = 0.0f;
    } else if (pan >= 10000) {
        gains.left = 0.0f;
    } else if (pan < 0) {
        gains.right = std::pow(10.0f, float(pan) / 2000.0f);
    } else if (pan > 0) {
        gains.left = std::pow(10.0f, float(-pan) / 2000.0f);
    }
    return gains;
}

// One PCM sample as a signed 16-bit value: 8-bit samples are unsigned with
// silence at 128, 16-bit ones signed little-endian.
inline int32_t SampleAt(const uint8_t* bytes, uint32_t index, int32_t bits) {
    if (bits == 8) return (int32_t(bytes[index]) - 128) * 256;
    uint32_t at = index * 2;
    return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
}

// Converts `size` bytes of PCM at `inRate` into interleaved 16-bit frames at
// `outRate` by linear interpolation. The length is exact for whole-number
// ratios (11025 to 44100 gives four frames per frame). False for a format the
// output cannot take or a block that holds no whole frame.
inline bool ConvertSamples(const uint8_t* bytes, uint32_t size, int32_t channels, int32_t bits,
                           int32_t inRate, int32_t outRate, std::vector<int16_t>* out) {
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || inRate <= 0 ||
        outRate <= 0) {
        return false;
    }
    uint32_t frameBytes = uint32_t(channels * bits / 8);
    uint32_t inFrames = size / frameBytes;
    if (inFrames == 0) return false;
    uint64_t outFrames = uint64_t(inFrames) * uint64_t(outRate) / uint64_t(inRate);
    if (outFrames == 0) outFrames = 1;
    out->assign(size_t(outFrames) * size_t(channels), 0);
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Position in input frames as a whole part and a remainder over outRate.
        uint64_t scaled = j * uint64_t(inRate);
        uint32_t i = uint32_t(scaled / uint64_t(outRate));
        int64_t remainder = int64_t(scaled % uint64_t(outRate));
        uint32_t next = i + 1 < inFrames ? i + 1 : i;  // the last frame holds
        for (int32_t c = 0; c < channels; ++c) {
            int64_t a = SampleAt(bytes, i * uint32_t(channels) + uint32_t(c), bits);
            int64_t b = SampleAt(bytes, next * uint32_t(channels) + uint32_t(c), bits);
            int64_t v = a + (b - a) * remainder / outRate;
            (*out)[size_t(j) * size_t(channels) + size_t(c)] = int16_t(v);
        }
    }
    return true;
}

// Adds frames of a converted sample, from `position` on, into the float mix.
// Returns the new position; `finished` is set when a sample that does not loop
// has played to its end.
inline uint32_t MixInto(float* left, float* right, int32_t frames, const int16_t* samples,
                        int32_t channels, uint32_t totalFrames, uint32_t position, PanGains gains,
                        bool loop, bool* finished) {
    constexpr float kScale = 1.0f / 32768.0f;
    const float gl = gains.left * kScale;
    const float gr = gains.right * kScale;
    *finished = false;
    for (int32_t f = 0; f < frames; ++f) {
        if (position >= totalFrames) {
            if (!loop || totalFrames == 0) {
                *finished = true;
                return totalFrames;
            }
            position = 0;
        }
        const int16_t* s = samples + size_t(position) * size_t(channels);
        float l = float(s[0]);
        float r = channels == 2 ? float(s[1]) : l;
        left[f] += l * gl;
        right[f] += r * gr;
        ++position;
    }
    if (!loop && position >= totalFrames) *finished = true;
    return position;
}

// Stores the mix as interleaved signed 16-bit frames. Loud mixes saturate at
// the ends of the range instead of wrapping round.
inline int16_t Saturate(float v) {
    float scaled = v * 32768.0f;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return int16_t(std::lrint(scaled));
}

inline void StoreSaturated(const float* left, const float* right, int16_t* out, int32_t frames) {
    for (int32_t f = 0; f < frames; ++f) {
        out[2 * f] = Saturate(left[f]);
        out[2 * f + 1] = Saturate(right[f]);
    }
}

// A soft limit for the mix: untouched up to the knee, then bent smoothly
// towards full scale, which it never reaches, so a busy moment is never cut
// flat at the ends of the range.
constexpr float kLimitKnee = 0.8f;
inline float SoftLimit(float v) {
    if (std::isnan(v)) return 0.0f;
    const float a = std::fabs(v);
    if (a <= kLimitKnee) return v;
    const float room = 1.0f - kLimitKnee;
    const float bent = kLimitKnee + room * std::tanh((a - kLimitKnee) / room);
    return std::copysign(std::min(bent, 0.999f), v);
}

inline void StoreLimited(const float* left, const float* right, int16_t* out, int32_t frames) {
    for (int32_t f = 0; f < frames; ++f) {
        out[2 * f] = Saturate(SoftLimit(left[f]));
        out[2 * f + 1] = Saturate(SoftLimit(right[f]));
    }
}

}  // namespace platform::portable::mixer

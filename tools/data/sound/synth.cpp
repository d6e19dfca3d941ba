#include "sound/synth.h"

#include <algorithm>
#include <cmath>

#include "common/files.h"
#include "formats/wave_file.h"

namespace data::sound {

float LowPass::Step(float x, float cutoffHz) {
    float c = std::clamp(cutoffHz, 1.0f, kEffectRate * 0.45f);
    float a = 1.0f - std::exp(-2.0f * kPi * c / kEffectRate);
    y_ += a * (x - y_);
    return y_;
}

float Phase::Step(float hz) {
    phase_ += hz / kEffectRate;
    phase_ -= std::floor(phase_);
    return phase_;
}

float Sine(float phase) {
    return std::sin(2.0f * kPi * phase);
}

float SoftSquare(float phase, float hz) {
    // Harmonics fade out as they near the limit, so a gliding tone never gains
    // or loses one with a click.
    const float limit = kEffectRate * 0.45f, knee = kEffectRate * 0.1f;
    float sum = 0;
    for (int k = 1; k * hz < limit; k += 2) {
        float weight = std::min(1.0f, (limit - k * hz) / knee);
        sum += weight * Sine(phase * k) / k;
    }
    return sum * (4.0f / kPi);
}

float AttackDecay(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void MixInto(Signal& dst, const Signal& src, int offset, float gain) {
    if (dst.size() < src.size() + offset) dst.resize(src.size() + offset, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[i + offset] += src[i] * gain;
}

void Finish(Signal& s, float peak, float fadeMs, int minSamples) {
    if (s.empty()) return;
    // A gentle DC blocker: explosions built from low-passed noise drift.
    float prevIn = 0, prevOut = 0;
    for (float& v : s) {
        float out = v - prevIn + 0.995f * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
    int fade = std::max(1, int(fadeMs * kEffectRate / 1000.0f));
    int n = int(s.size());
    for (int i = 0; i < fade && i < n; ++i) {
        float g = float(i) / fade;
        s[i] *= g;
        s[n - 1 - i] *= g;
    }
    float maxAbs = 0;
    for (float v : s) maxAbs = std::max(maxAbs, std::fabs(v));
    if (maxAbs > 0) {
        for (float& v : s) v *= peak / maxAbs;
    }
    // A decaying tail sinks below the 8-bit step long before the buffer ends and
    // would leave silence, or stray one-step blips, behind: end the sound where
    // it last reaches a few steps, 10 ms later, with a short fade.
    const float audible = 2.5f / 127.0f;
    int end = n - 1;
    while (end > 0 && std::fabs(s[end]) < audible) --end;
    end = std::clamp(end + kEffectRate / 100, std::min(n, minSamples), n);
    int tail = std::min(end / 4, kEffectRate * 3 / 100);
    for (int i = 0; i < tail; ++i) s[end - 1 - i] *= float(i) / tail;
    s.resize(end);
    s.front() = 0;
    s.back() = 0;
}

float LoudestDb(const Signal& s) {
    const size_t window = std::min(s.size(), size_t(kEffectRate / 20));
    if (window == 0) return -200.0f;
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum / double(window));
    }
    return best > 0 ? float(10.0 * std::log10(best)) : -200.0f;
}

void LimitLoudness(Signal& s, float loudestDb) {
    float over = LoudestDb(s) - loudestDb;
    if (over <= 0) return;
    float gain = std::pow(10.0f, -over / 20.0f);
    for (float& v : s) v *= gain;
}

std::vector<uint8_t> EncodeWav8(const Signal& s) {
    uint32_t size = uint32_t(s.size());
    ByteWriter w;
    // The layout is in formats/wave_file.h: 8-bit unsigned mono at the game's rate.
    static_assert(kEffectRate == formats::kWaveSamplesPerSecond);
    constexpr uint32_t header = uint32_t(formats::kWaveChunkHeaderSize);
    w.Text(formats::kWaveRiff);
    w.U32(4 + (header + uint32_t(formats::kWaveFormatWritten)) + (header + size + (size & 1)));
    w.Text(formats::kWaveForm);
    w.Text(formats::kWaveFormatChunk);
    w.U32(uint32_t(formats::kWaveFormatWritten));
    w.U16(formats::kWaveFormatPcm);
    w.U16(formats::kWaveChannels);
    w.U32(kEffectRate);
    w.U32(kEffectRate);  // bytes per second
    w.U16(1);            // block size
    w.U16(formats::kWaveBitsPerSample);
    w.Text(formats::kWaveDataChunk);
    w.U32(size);
    for (float v : s) {
        float c = std::clamp(v, -1.0f, 1.0f);
        w.U8(uint8_t(std::lround(128.0f + 127.0f * c)));
    }
    if (size & 1) w.U8(128);  // chunks are padded to even length
    return w.Data();
}

}  // namespace data::sound

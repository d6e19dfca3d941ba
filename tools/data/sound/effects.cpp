// The fifteen sound effects, synthesized. Each recipe is a short function; the
// explosions share one parameterised recipe so their sizes stay in proportion.
#include <cmath>
#include <string>
#include <vector>

#include "common/files.h"
#include "modules.h"
#include "sound/synth.h"

namespace data {
namespace {

using sound::AttackDecay;
using sound::HighPass;
using sound::kPi;
using sound::LowPass;
using sound::Noise;
using sound::Phase;
using sound::SamplesFor;
using sound::Signal;
using sound::Sine;
using sound::SoftSquare;
using sound::TimeOf;

// The mix: the explosions, normalised to their peaks, set the level; the
// interface blips sit under them and the alarms about level with them, judged
// by their loudest 50 ms.
constexpr float kBlipLoudestDb = -13.5f;
constexpr float kAlarmLoudestDb = -10.5f;

// One burst of an explosion: filtered noise with a falling cutoff, a crackle
// layer for texture and a low sine thump that sinks in pitch.
struct Blast {
    float seconds;      // length of this burst
    float cutoffStart;  // Hz, at the flash
    float cutoffEnd;    // Hz, in the tail
    float cutoffFall;   // s, how quickly the cutoff sinks
    float decay;        // s, loudness time constant
    float thumpHz;      // 0 = no thump
    float thumpGain;
    uint32_t seed;
};

Signal MakeBlast(const Blast& b) {
    Noise noise(b.seed);
    LowPass lp1, lp2;
    Phase thump;
    Signal s(SamplesFor(b.seconds));
    float crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float cutoff = b.cutoffEnd + (b.cutoffStart - b.cutoffEnd) * std::exp(-t / b.cutoffFall);
        float n = noise.Next();
        // Sparse pops that thin out with time give the rubble its grain.
        if ((noise.NextBits() & 1023) < uint32_t(40.0f * std::exp(-t / (b.decay * 1.5f)))) {
            crackle = noise.Next();
        }
        crackle *= 0.93f;
        float body = lp2.Step(lp1.Step(n + crackle * 1.5f, cutoff), cutoff * 1.4f);
        // A low cutoff passes little of the noise's power; make some of it up so
        // the tail rumbles on instead of vanishing with the highs.
        body *= std::pow(cutoff / 4000.0f, -0.6f);
        float env = AttackDecay(t, 0.004f, b.decay);
        // The tail fades to nothing by the end of the burst, not abruptly.
        float tailFade = 1.0f - t / b.seconds;
        float v = body * 2.2f * env * tailFade;
        if (b.thumpHz > 0) {
            float hz = b.thumpHz * (0.6f + 0.4f * std::exp(-t / 0.25f));
            v += Sine(thump.Step(hz)) * b.thumpGain * AttackDecay(t, 0.006f, b.decay * 0.9f) *
                 tailFade;
        }
        s[i] = v;
    }
    return s;
}

struct Layer {
    float start;  // s
    float gain;
    Blast blast;
};

Signal MakeExplosion(const std::vector<Layer>& layers) {
    Signal s;
    for (const Layer& l : layers)
        sound::MixInto(s, MakeBlast(l.blast), SamplesFor(l.start), l.gain);
    sound::Finish(s, 0.9f, 4.0f);
    return s;
}

Signal Explode0() {  // drift fighter: a light, bright pop
    return MakeExplosion({{0.0f, 1.0f, {0.5f, 4200, 900, 0.08f, 0.09f, 90, 0.25f, 101}}});
}

Signal Explode1() {  // gunships and carriers: medium
    return MakeExplosion({{0.0f, 1.0f, {0.9f, 3000, 420, 0.12f, 0.17f, 60, 0.45f, 202}},
                          {0.06f, 0.5f, {0.6f, 2200, 400, 0.1f, 0.12f, 0, 0, 203}}});
}

Signal Explode2() {  // fan cruiser: heavy, two blasts
    return MakeExplosion({{0.0f, 1.0f, {1.4f, 2200, 260, 0.18f, 0.28f, 50, 0.6f, 301}},
                          {0.16f, 0.75f, {1.2f, 1600, 220, 0.2f, 0.25f, 45, 0.4f, 302}}});
}

Signal Explode3() {  // laser cruiser: heavier, three blasts rolling on
    return MakeExplosion({{0.0f, 1.0f, {1.7f, 1900, 200, 0.22f, 0.33f, 47, 0.7f, 401}},
                          {0.14f, 0.75f, {1.5f, 1500, 180, 0.22f, 0.3f, 0, 0, 402}},
                          {0.34f, 0.7f, {1.4f, 1300, 170, 0.25f, 0.3f, 42, 0.5f, 403}}});
}

Signal BossSection() {  // a boss section torn off: layered, deep
    return MakeExplosion({{0.0f, 1.0f, {2.0f, 1700, 160, 0.25f, 0.4f, 44, 0.8f, 501}},
                          {0.12f, 0.85f, {1.8f, 1400, 150, 0.25f, 0.36f, 0, 0, 502}},
                          {0.32f, 0.8f, {1.6f, 1200, 140, 0.3f, 0.36f, 40, 0.6f, 503}},
                          {0.55f, 0.75f, {1.4f, 1000, 130, 0.3f, 0.36f, 0, 0, 504}}});
}

Signal BossDeath() {  // the boss itself: the largest, longest, deepest
    return MakeExplosion({{0.0f, 1.0f, {2.4f, 1500, 120, 0.3f, 0.5f, 42, 0.9f, 601}},
                          {0.14f, 0.85f, {2.2f, 1300, 110, 0.3f, 0.45f, 0, 0, 602}},
                          {0.34f, 0.85f, {2.0f, 1100, 110, 0.35f, 0.45f, 38, 0.7f, 603}},
                          {0.6f, 0.8f, {1.8f, 1000, 100, 0.35f, 0.42f, 0, 0, 604}},
                          {0.85f, 0.75f, {1.6f, 900, 100, 0.4f, 0.4f, 36, 0.6f, 605}},
                          {1.1f, 0.7f, {1.35f, 800, 90, 0.4f, 0.36f, 0, 0, 606}}});
}

// Two-tone square siren, swelling in and dying away.
Signal BossAlarm() {
    Signal s(SamplesFor(1.6f));
    Phase p;
    LowPass soft;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        int half = int(t / 0.2f);
        // A short glide between the tones keeps the switch from clicking.
        float within = t - half * 0.2f;
        float from = (half & 1) ? 600.0f : 800.0f;
        float to = (half & 1) ? 800.0f : 600.0f;
        float hz = within < 0.015f ? from + (to - from) * within / 0.015f : to;
        float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (1.6f - t) / 0.25f);
        s[i] = soft.Step(SoftSquare(p.Step(hz), hz), 2500) * env;
    }
    sound::Finish(s, 0.9f, 3.0f);
    sound::LimitLoudness(s, kAlarmLoudestDb);
    return s;
}

// An eerie arrival: FM with a slow vibrato and a pitch slide, with a faint echo.
struct Eerie {
    float seconds, hzStart, hzEnd, ratio, indexStart, indexEnd, vibratoHz, vibratoDepth;
};

Signal MakeEerie(const Eerie& e) {
    Signal s(SamplesFor(e.seconds));
    Phase carrier, modulator, vibrato;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float u = t / e.seconds;
        float glide = e.hzStart * std::pow(e.hzEnd / e.hzStart, u);
        float hz = glide * (1.0f + e.vibratoDepth * Sine(vibrato.Step(e.vibratoHz)));
        float index = e.indexStart + (e.indexEnd - e.indexStart) * u;
        float m = Sine(modulator.Step(hz * e.ratio));
        carrier.Step(hz);
        float v = Sine(carrier.Value() + index * m / (2.0f * kPi));
        float env = std::min(1.0f, t / 0.25f) * std::min(1.0f, (e.seconds - t) / 0.5f);
        s[i] = v * env;
    }
    // A quarter-second echo, twice, makes it hang in the air.
    Signal out = s;
    int d = SamplesFor(0.23f);
    for (size_t i = d; i < out.size(); ++i) out[i] += 0.45f * out[i - d];
    sound::Finish(out, 0.88f, 5.0f);
    sound::LimitLoudness(out, kAlarmLoudestDb);
    return out;
}

Signal Freak12() {
    return MakeEerie({1.8f, 196, 311, 1.414f, 3.5f, 1.2f, 5.5f, 0.025f});
}
Signal Freak16() {
    return MakeEerie({2.0f, 466, 233, 2.76f, 1.0f, 4.0f, 3.7f, 0.035f});
}

// A hit that counted: a short tonal tick, a bright tone falling a little in
// pitch with one soft partial above it, all under 3 kHz, so that fifteen of
// them a second in the boss fight read as taps, never as a hiss.
Signal HitCounted() {
    Signal s(SamplesFor(0.032f));
    Phase tone, partial;
    LowPass soft;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float pitch = 1350 + 250 * std::exp(-t / 0.006f);
        float v = Sine(tone.Step(pitch)) * AttackDecay(t, 0.0008f, 0.008f) +
                  0.3f * Sine(partial.Step(pitch * 1.5f)) * AttackDecay(t, 0.0008f, 0.004f);
        s[i] = soft.Step(v, 2800);
    }
    // Under the other effects' peak: it comes many times a second.
    sound::Finish(s, 0.6f, 1.0f);
    return s;
}

// A deflected shot: a dull metallic ping of inharmonic partials.
Signal HitDeflected() {
    Signal s(SamplesFor(0.28f));
    const float base = 820;
    const float ratios[] = {1.0f, 2.76f, 5.4f};
    const float gains[] = {1.0f, 0.5f, 0.25f};
    const float decays[] = {0.07f, 0.035f, 0.018f};
    Phase p[3];
    LowPass dull;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float v = 0;
        for (int k = 0; k < 3; ++k)
            v += gains[k] * Sine(p[k].Step(base * ratios[k])) * AttackDecay(t, 0.001f, decays[k]);
        s[i] = dull.Step(v, 2400);
    }
    sound::Finish(s, 0.9f, 2.0f);
    return s;
}

// The menu blip: 40 ms of square near 1 kHz.
Signal MenuBlip() {
    Signal s(SamplesFor(0.055f));
    Phase p;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float env = t < 0.042f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.042f) / 0.013f);
        s[i] = SoftSquare(p.Step(1000), 1000) * env;
    }
    sound::Finish(s, 0.85f, 3.0f);
    sound::LimitLoudness(s, kBlipLoudestDb);
    return s;
}

// The weapon switch: a click and two quick rising blips.
Signal WeaponSelect() {
    Signal s(SamplesFor(0.1f));
    Noise noise(1401);
    HighPass hp;
    Phase p;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float v = hp.Step(noise.Next(), 3000) * AttackDecay(t, 0.0005f, 0.003f) * 0.8f;
        bool first = t < 0.035f;
        bool second = t >= 0.05f && t < 0.095f;
        float hz = first ? 700.0f : 1050.0f;
        float phase = p.Step(hz);
        if (first || second) {
            float local = first ? t : t - 0.05f;
            float len = first ? 0.035f : 0.045f;
            float env = std::min(1.0f, local / 0.003f) * std::min(1.0f, (len - local) / 0.006f);
            v += 0.7f * SoftSquare(phase, hz) * env;
        }
        s[i] = v;
    }
    sound::Finish(s, 0.88f, 2.0f);
    sound::LimitLoudness(s, kBlipLoudestDb);
    return s;
}

// The ship's destruction: a long noise burst under a falling tone.
Signal PlayerDeath() {
    const float len = 1.9f;
    Signal s(SamplesFor(len));
    Noise noise(1201);
    LowPass lp1, lp2;
    Phase tone, wobble;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(int(i));
        float cutoff = 180 + 2600 * std::exp(-t / 0.35f);
        float burst = lp2.Step(lp1.Step(noise.Next(), cutoff), cutoff * 1.5f) * 2.0f *
                      AttackDecay(t, 0.005f, 0.6f);
        float hz = 110 + 770 * std::exp(-t / 0.45f);
        hz *= 1.0f + 0.03f * Sine(wobble.Step(9));
        float tonal = SoftSquare(tone.Step(hz), hz) * 0.45f * AttackDecay(t, 0.01f, 0.7f);
        float tail = 1.0f - t / len;
        s[i] = (burst + tonal) * tail;
    }
    sound::Finish(s, 0.9f, 4.0f);
    return s;
}

// The launch chime: a rising arpeggio with a bright ringing top note.
Signal LaunchChime() {
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    const float step = 0.075f;
    const float len = 0.8f;
    Signal s(SamplesFor(len));
    for (int k = 0; k < 4; ++k) {
        Phase p, bell;
        float start = k * step;
        float decay = k == 3 ? 0.22f : 0.12f;
        for (size_t i = SamplesFor(start); i < s.size(); ++i) {
            float t = TimeOf(int(i)) - start;
            float hz = notes[k];
            float v = 0.6f * SoftSquare(p.Step(hz), hz) * 0.5f + 0.5f * Sine(bell.Step(hz * 2.0f));
            s[i] += v * AttackDecay(t, 0.003f, decay) * (1.0f - TimeOf(int(i)) / len);
        }
    }
    sound::Finish(s, 0.88f, 3.0f);
    return s;
}

struct Effect {
    const char* file;
    Signal (*make)();
};

}  // namespace

bool WriteSounds(const std::string& dir) {
    const Effect effects[] = {
        {"bexplo1.wav", BossSection}, {"bexplo2.wav", BossDeath},    {"bossin.wav", BossAlarm},
        {"damage1.wav", HitCounted},  {"damage2.wav", HitDeflected}, {"explode0.wav", Explode0},
        {"explode1.wav", Explode1},   {"explode2.wav", Explode2},    {"explode3.wav", Explode3},
        {"freak12.wav", Freak12},     {"freak16.wav", Freak16},      {"menu.wav", MenuBlip},
        {"pdeath.wav", PlayerDeath},  {"start.wav", LaunchChime},    {"wselect.wav", WeaponSelect},
    };
    bool ok = true;
    for (const Effect& e : effects)
        ok = WriteFile(dir + "/" + e.file, sound::EncodeWav8(e.make())) && ok;
    return ok;
}

}  // namespace data

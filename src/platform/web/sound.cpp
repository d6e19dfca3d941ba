// The sound device in a browser page: the effect voices are mixed here with
// the desktop's mixer arithmetic (pan gains, rate conversion, mixing) and the
// page's Web Audio output pulls the mix (library.js calls kv_audio_render).
// Browsers hold audio back until the player first presses a key or clicks; a
// voice started before that is over at once, unheard.
//
// In a scripted run there is no output: a voice sounds for its sample's
// length on the virtual clock, as on the headless platform, so a replay
// chooses the same voices and drops the same starts.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "seam/sound.h"
#include "portable/audio_mixer.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library.js
int kvAudioCreate();  // the output's rate, 0 without Web Audio
int kvAudioRunning();
void kvAudioRelease();
}

namespace platform {

namespace {

namespace mixer = portable::mixer;

// The desktop's level for the effects in the one output (its songs come
// already at the synthesiser's level, as rendered).
constexpr float kEffectGain = 0.35f;
constexpr int32_t kMaxBlockFrames = 4096;
constexpr int32_t kNoOutputRate = 44100;

struct SampleBlock {
    std::vector<int16_t> samples;
    int32_t channels = 1;
    uint32_t frames = 0;
    uint32_t lengthMs = 0;  // at the voice's own format, for scripted runs
};

struct Voice {
    std::shared_ptr<const SampleBlock> block;  // shared by an original and its duplicates
    VoiceId original = 0;
    uint32_t position = 0;
    bool alive = false;
    bool playing = false;
    bool looping = false;
    int32_t pan = 0;
    uint32_t startedAt = 0;  // virtual clock, scripted runs
    mixer::PanGains gains;
};

struct Output {
    bool created = false;
    int32_t rate = kNoOutputRate;
    bool pageOutput = false;
    std::vector<Voice> voices;  // voice id = index + 1
    std::vector<web::EffectStart> starts;
    float left[kMaxBlockFrames] = {};
    float right[kMaxBlockFrames] = {};
};

Output& O() {
    static Output* output = new Output;  // used by the game's static destructors
    return *output;
}

mixer::PanGains EffectGains(int32_t pan) {
    mixer::PanGains g = mixer::GainsForPan(pan);
    g.left *= kEffectGain;
    g.right *= kEffectGain;
    return g;
}

Voice* Find(VoiceId id) {
    if (id <= 0 || size_t(id) > O().voices.size()) return nullptr;
    Voice& v = O().voices[size_t(id) - 1];
    return v.alive ? &v : nullptr;
}

void UpdateScriptedVoices() {
    const uint32_t now = web::VirtualTime();
    for (Voice& v : O().voices) {
        if (v.playing && !v.looping && now - v.startedAt >= v.block->lengthMs) v.playing = false;
    }
}

}  // namespace

bool SoundCreate() {
    page::NoteActivity();
    Output& o = O();
    if (o.created) return true;
    o.created = true;
    if (!web::Scripted()) {
        // Without Web Audio the game still runs, silent, as the desktop does
        // without a sound card.
        const int rate = kvAudioCreate();
        o.pageOutput = rate > 0;
        if (rate > 0) o.rate = rate;
    }
    return true;
}

bool SoundSetCooperative() {
    return O().created;
}

void SoundRelease() {
    if (O().pageOutput) kvAudioRelease();
    O().pageOutput = false;
    O().created = false;
}

VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size) {
    page::NoteActivity();
    Output& o = O();
    if (!o.created || !samples) return 0;
    auto block = std::make_shared<SampleBlock>();
    if (!mixer::ConvertSamples(samples, size, format.channels, format.bitsPerSample,
                               format.samplesPerSecond, o.rate, &block->samples)) {
        return 0;
    }
    block->channels = format.channels;
    block->frames = uint32_t(block->samples.size() / size_t(format.channels));
    const uint32_t bytesPerSecond = uint32_t(format.samplesPerSecond) * uint32_t(format.channels) *
                                    uint32_t(format.bitsPerSample / 8);
    block->lengthMs = bytesPerSecond ? uint32_t(uint64_t(size) * 1000 / bytesPerSecond) : 0;
    Voice v;
    v.block = std::move(block);
    v.alive = true;
    v.gains = EffectGains(0);
    o.voices.push_back(std::move(v));
    const VoiceId id = VoiceId(o.voices.size());
    o.voices.back().original = id;
    return id;
}

VoiceId SoundDuplicateVoice(VoiceId original) {
    Voice* source = Find(original);
    if (!source) return 0;
    Voice v;
    v.block = source->block;
    v.original = source->original;
    v.alive = true;
    v.gains = EffectGains(0);
    O().voices.push_back(std::move(v));
    return VoiceId(O().voices.size());
}

bool SoundVoiceStatus(VoiceId voice, uint32_t* status) {
    page::NoteActivity();
    Voice* v = Find(voice);
    if (!v || !status) return false;
    if (web::Scripted()) UpdateScriptedVoices();
    *status =
        v->playing ? (uint32_t(kVoicePlaying) | (v->looping ? uint32_t(kVoiceLooping) : 0u)) : 0u;
    return true;
}

bool SoundSetPan(VoiceId voice, int32_t pan) {
    if (pan < -10000 || pan > 10000) return false;
    Voice* v = Find(voice);
    if (!v) return false;
    v->pan = pan;
    v->gains = EffectGains(pan);
    return true;
}

bool SoundPlayVoice(VoiceId voice, bool loop) {
    page::NoteActivity();
    Voice* v = Find(voice);
    if (!v) return false;
    if (web::Scripted()) {
        v->playing = true;
        v->looping = loop;
        v->startedAt = web::VirtualTime();
        O().starts.push_back({voice, v->original, v->pan});
        return true;
    }
    // Until the page's output runs nothing is heard and nothing waits to be.
    if (!O().pageOutput || !kvAudioRunning()) return true;
    if (!v->playing) v->position = 0;  // a sounding voice carries on where it is
    v->playing = true;
    v->looping = loop;
    return true;
}

int32_t SoundReleaseVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0;
    *v = Voice();
    return 0;
}

}  // namespace platform

namespace web {

const std::vector<EffectStart>& EffectStarts() {
    return platform::O().starts;
}
void ClearEffectStarts() {
    platform::O().starts.clear();
}

}  // namespace web

// The page's output asks for `frames` stereo frames (at most 4096): the left
// channel is at the returned address, the right one 4096 floats after it.
extern "C" EMSCRIPTEN_KEEPALIVE float* kv_audio_render(int frames) {
    using namespace platform;
    Output& o = O();
    frames = std::clamp(frames, 0, int(kMaxBlockFrames));
    std::fill(o.left, o.left + frames, 0.0f);
    std::fill(o.right, o.right + frames, 0.0f);
    for (Voice& v : o.voices) {
        if (!v.alive || !v.playing) continue;
        bool finished = false;
        const SampleBlock& b = *v.block;
        v.position = mixer::MixInto(o.left, o.right, frames, b.samples.data(), b.channels, b.frames,
                                    v.position, v.gains, v.looping, &finished);
        if (finished) {
            v.playing = false;
            v.position = 0;
        }
    }
    // Loud mixes saturate at full scale, as the desktop's 16-bit output does.
    for (int f = 0; f < frames; ++f) {
        o.left[f] = std::clamp(o.left[f], -1.0f, 1.0f);
        o.right[f] = std::clamp(o.right[f], -1.0f, 1.0f);
    }
    return o.left;
}

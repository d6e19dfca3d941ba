// The sound device in a browser page: the effect voices are the desktop's own
// (portable/voice_mixer), and the page's Web Audio output pulls their mix
// (library_audio.js calls kv_audio_render). Browsers hold audio back until the
// player first presses a key or clicks; a voice started before that is over
// at once, unheard.
//
// In a scripted run there is no output: a voice sounds for its sample's
// length on the virtual clock, as on the headless platform, so a replay
// chooses the same voices and drops the same starts.
#include "seam/sound.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "portable/timed_voice.h"
#include "portable/voice_mixer.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_audio.js
int kvAudioCreate();  // the output's rate, 0 without Web Audio
int kvAudioRunning();
void kvAudioRelease();
}

namespace platform {

namespace {

constexpr int32_t kMaxBlockFrames = 4096;
constexpr int32_t kNoOutputRate = 44100;

// What a scripted run keeps of a voice, as the headless platform does.
using ScriptedVoice = portable::TimedVoice;

struct Output {
    bool created = false;
    bool pageOutput = false;
    std::unique_ptr<portable::VoiceMixer> voices;
    std::vector<ScriptedVoice> scripted;  // by voice id - 1
    std::vector<web::EffectStart> starts;
    float effectsFactor = 1.0f;
    float left[kMaxBlockFrames] = {};
    float right[kMaxBlockFrames] = {};
};

Output& O() {
    static Output* output = new Output;  // used by the game's static destructors
    return *output;
}

ScriptedVoice* Scripted(VoiceId id) {
    if (id <= 0 || size_t(id) > O().scripted.size()) return nullptr;
    return &O().scripted[size_t(id) - 1];
}

void Track(VoiceId id, uint32_t lengthMs) {
    if (id <= 0) return;
    if (O().scripted.size() < size_t(id)) O().scripted.resize(size_t(id));
    O().scripted[size_t(id) - 1] = ScriptedVoice{lengthMs};
}

void UpdateScriptedVoices() {
    const uint32_t now = web::VirtualTime();
    for (ScriptedVoice& v : O().scripted) v.Update(now);
}

}  // namespace

bool SoundCreate() {
    page::NoteActivity();
    Output& o = O();
    if (o.created) return true;
    o.created = true;
    int32_t rate = kNoOutputRate;
    if (!web::Scripted()) {
        // Without Web Audio the game still runs, silent, as the desktop does
        // without a sound card.
        const int pageRate = kvAudioCreate();
        o.pageOutput = pageRate > 0;
        if (pageRate > 0) rate = pageRate;
    }
    o.voices = std::make_unique<portable::VoiceMixer>(rate);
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
    if (!o.created) return 0;
    const VoiceId id = o.voices->CreateVoice(format, samples, size);
    Track(id, portable::SampleLengthMs(format, size));
    return id;
}

VoiceId SoundDuplicateVoice(VoiceId original) {
    Output& o = O();
    if (!o.created) return 0;
    const VoiceId id = o.voices->DuplicateVoice(original);
    if (id != 0) Track(id, Scripted(original)->lengthMs);
    return id;
}

bool SoundVoiceStatus(VoiceId voice, uint32_t* status) {
    page::NoteActivity();
    Output& o = O();
    if (!o.created) return false;
    if (!web::Scripted()) return o.voices->VoiceStatus(voice, status);
    ScriptedVoice* v = Scripted(voice);
    if (!v || !status || o.voices->OriginalOf(voice) == 0) return false;
    UpdateScriptedVoices();
    *status = v->Status();
    return true;
}

bool SoundSetPan(VoiceId voice, int32_t pan) {
    Output& o = O();
    if (!o.created || !o.voices->SetPan(voice, pan)) return false;
    Scripted(voice)->pan = pan;
    return true;
}

bool SoundPlayVoice(VoiceId voice, bool loop) {
    page::NoteActivity();
    Output& o = O();
    if (!o.created) return false;
    const VoiceId original = o.voices->OriginalOf(voice);
    if (original == 0) return false;
    if (web::Scripted()) {
        ScriptedVoice* v = Scripted(voice);
        v->Start(loop, web::VirtualTime());
        o.starts.push_back({voice, original, v->pan});
        return true;
    }
    // Until the page's output runs nothing is heard and nothing waits to be.
    if (!o.pageOutput || !kvAudioRunning()) return true;
    return o.voices->PlayVoice(voice, loop);
}

int32_t SoundReleaseVoice(VoiceId voice) {
    if (O().created) O().voices->ReleaseVoice(voice);
    return 0;
}

}  // namespace platform

namespace platform::page {

void SetEffectsFactor(float factor) {
    O().effectsFactor = factor;
}

}  // namespace platform::page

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
    if (o.voices) o.voices->Mix(o.left, o.right, frames, o.effectsFactor);
    // Loud mixes saturate at full scale, as the desktop's 16-bit output does.
    for (int f = 0; f < frames; ++f) {
        o.left[f] = std::clamp(o.left[f], -1.0f, 1.0f);
        o.right[f] = std::clamp(o.right[f], -1.0f, 1.0f);
    }
    return o.left;
}

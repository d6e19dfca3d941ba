// The audio driver in a browser page: the page's Web Audio output pulls the
// seam's effects' mix (library_audio.js calls kv_audio_render); the songs play
// in the page itself (sequencer.cpp), at the gain the volumes give them.
// Browsers hold audio back until the player first presses a key or clicks; a
// voice started before that is over at once, unheard.
//
// A scripted run opens no output: a voice sounds for its sample's length on
// the virtual clock, as on the headless platform, so a replay chooses the
// same voices and drops the same starts.
#include "portable/sound.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "driver/audio.h"
#include "portable/audio_mixer.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_audio.js
int kvAudioCreate();  // the output's rate, 0 without Web Audio
int kvAudioRunning();
void kvAudioRelease();
void kvSetMusicGain(float gain);
}

namespace platform {

namespace {

constexpr int32_t kMaxBlockFrames = 4096;
// Without Web Audio the game still runs, silent, as the desktop does without
// a sound card: its voices are mixed at this rate, and never started.
constexpr int32_t kNoOutputRate = 44100;

struct Output {
    bool pageOutput = false;
    float effectsFactor = 1.0f;
    float left[kMaxBlockFrames] = {};
    float right[kMaxBlockFrames] = {};
};

Output& O() {
    static Output* output = new Output;  // used by the game's static destructors
    return *output;
}

}  // namespace

}  // namespace platform

namespace platform::driver {

// The calls that make, look at or start voices are the loop doing something.
bool SoundStep(SoundCall call, VoiceId) {
    switch (call) {
        case SoundCall::Create:
        case SoundCall::CreateVoice:
        case SoundCall::VoiceStatus:
        case SoundCall::PlayVoice:
            page::NoteActivity();
            break;
        default:
            break;
    }
    return true;
}

int32_t OpenAudio() {
    if (web::Scripted()) return 0;
    const int pageRate = kvAudioCreate();
    O().pageOutput = pageRate > 0;
    return pageRate > 0 ? pageRate : kNoOutputRate;
}

// Until the page's output runs nothing is heard and nothing waits to be.
bool StartsHeard() {
    return O().pageOutput && kvAudioRunning();
}

// The page pulls the mix on the game's own thread, between its turns.
void LockAudio() {}
void UnlockAudio() {}

void AudioVolumes(int32_t music, int32_t effects) {
    kvSetMusicGain(portable::mixer::VolumeFactor(music));
    O().effectsFactor = portable::mixer::VolumeFactor(effects);
}

void CloseAudio() {
    if (O().pageOutput) kvAudioRelease();
    O().pageOutput = false;
}

}  // namespace platform::driver

namespace web {

const std::vector<EffectStart>& EffectStarts() {
    return platform::portable::EffectStarts();
}
void ClearEffectStarts() {
    platform::portable::ClearEffectStarts();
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
    portable::MixVoices(o.left, o.right, frames, o.effectsFactor);
    // Loud mixes saturate at full scale, as the desktop's 16-bit output does.
    for (int f = 0; f < frames; ++f) {
        o.left[f] = std::clamp(o.left[f], -1.0f, 1.0f);
        o.right[f] = std::clamp(o.right[f], -1.0f, 1.0f);
    }
    return o.left;
}

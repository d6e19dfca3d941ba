// The audio engine (audio_engine.h): the songs' synthesiser and the effect
// voices rendered into one stereo stream. The songs are in
// audio_songs.cpp, the soundfont in audio_soundfont.cpp.
#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

#include "portable/audio_engine.h"
#include "portable/audio_engine_impl.h"
#include "portable/audio_mixer.h"
#include "portable/soundfonts.h"

namespace platform::portable {

namespace {

void SilenceLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

}  // namespace

void Restrike(Song& song) {
    for (int channel = 0; channel < 16; ++channel) {
        for (int key = 0; key < 128; ++key) {
            if (song.held[channel][key])
                fluid_synth_noteon(song.synth, channel, key, song.held[channel][key]);
        }
    }
}

AudioEngine::AudioEngine(int32_t outputRate) : outputRate_(outputRate), impl_(new Impl) {
    SilenceLibraryMessages();
}

AudioEngine::~AudioEngine() {
    WaitForSoundfont();
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        for (auto& [id, song] : impl_->songs) impl_->DeletePlayer(song);
        impl_->songs.clear();
        if (impl_->synth) delete_fluid_synth(impl_->synth);
        if (impl_->settings) delete_fluid_settings(impl_->settings);
        impl_->synth = nullptr;
        impl_->settings = nullptr;
    }
    delete impl_;
}

// Effects --------------------------------------------------------------------

void AudioEngine::MixEffectsWith(EffectsMix mix, void* context) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->effectsMix = mix;
    impl_->effectsContext = context;
}

void AudioEngine::MixEffectsFrom(VoiceMixer& voices) {
    MixEffectsWith(
        [](void* context, float* left, float* right, int32_t frames, float volume) {
            static_cast<VoiceMixer*>(context)->Mix(left, right, frames, volume);
        },
        &voices);
}

// Volumes --------------------------------------------------------------------

float AudioEngine::VolumeFactor(int32_t volume) {
    return mixer::VolumeFactor(volume);
}

void AudioEngine::SetVolumes(int32_t music, int32_t effects) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->musicFactor = VolumeFactor(music);
    impl_->effectsFactor = VolumeFactor(effects);
    if (impl_->synth) fluid_synth_set_gain(impl_->synth, float(kSynthGain) * impl_->musicFactor);
}

double AudioEngine::SynthGain() {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->synth ? double(fluid_synth_get_gain(impl_->synth)) : 0.0;
}

// Rendering ------------------------------------------------------------------

void AudioEngine::Render(int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    while (frames > 0) {
        int32_t n = std::min(frames, kMaxBlockFrames);
        impl_->RenderBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void AudioEngine::Impl::RenderBlock(int16_t* out, int32_t frames) {
    float* l = left.data();
    float* r = right.data();
    if (synth) {
        // A player going on after a pause first replays its position, which
        // silences the synth; its held notes are struck again after that,
        // which happens within the synth's first internal block.
        int32_t done = 0;
        for (auto& [id, song] : songs) {
            if (!song.restrike) continue;
            if (done == 0) {
                done = std::min(frames, kSynthBlockFrames);
                fluid_synth_write_float(synth, done, l, 0, 1, r, 0, 1);
            }
            song.restrike = false;
            if (song.playing) Restrike(song);
        }
        fluid_synth_write_float(synth, frames - done, l + done, 0, 1, r + done, 0, 1);
    } else {
        std::fill(l, l + frames, 0.0f);
        std::fill(r, r + frames, 0.0f);
    }
    if (effectsMix) effectsMix(effectsContext, l, r, frames, effectsFactor);
    mixer::StoreLimited(l, r, out, frames);
    CheckSongEnds();
}

// The player's own "done" status comes seconds after the last note and also
// follows a stop, so a natural end is read from its position instead: the
// current tick reaching the song's length while we still have it playing.
void AudioEngine::Impl::CheckSongEnds() {
    for (auto& [id, song] : songs) {
        if (!song.playing || !song.player) continue;
        int total = fluid_player_get_total_ticks(song.player);
        int tick = fluid_player_get_current_tick(song.player);
        bool ended = (total > 0 && tick >= total) ||
                     fluid_player_get_status(song.player) == FLUID_PLAYER_DONE;
        if (!ended) continue;
        // The player is left to run on past its end, silently, so the last
        // notes ring out; stopping it would cut them at the next block.
        song.playing = false;
        // A file the player could not read is done before it has any length;
        // it stays silent rather than "ending" over and over when repeated.
        if (total > 0 && onEnd) onEnd(id, endContext);
    }
}

}  // namespace platform::portable

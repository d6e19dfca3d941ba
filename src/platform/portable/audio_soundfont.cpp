// The audio engine's soundfont: found where one is installed, and loaded on a
// thread of its own, so start-up does not wait for it.
#include <fluidsynth.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "portable/audio_engine.h"
#include "portable/audio_engine_impl.h"
#include "portable/soundfonts.h"
#include "settings/read_file.h"
#include "settings/shown_value.h"

namespace platform::portable {

namespace {

// FluidSynth opens the file itself, blocking on a FIFO: it is given only a
// regular file the program's reader would open.
bool IsSoundfont(const char* path) {
    return krolan::CheckReadable(path, krolan::kSoundfontFileLimit, nullptr) &&
           fluid_is_soundfont(path) != 0;
}

}  // namespace

bool AudioEngine::LoadSoundfont(const char* path) {
    if (!path || impl_->soundfontAccepted || !IsSoundfont(path)) return false;
    return LoadFirstSoundfont({path}, false);
}

namespace {

// A synthesiser with the soundfont loaded, or null (and the reason).
fluid_synth_t* NewSynth(const std::string& file, int32_t rate, fluid_settings_t** settingsOut,
                        const char** why) {
    if (!IsSoundfont(file.c_str())) {
        *why = "not a SoundFont 2 file";
        return nullptr;
    }
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    // Driven by rendering: no timer thread, so the song's clock is the audio clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, file.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        *why = "the synthesiser could not load it";
        return nullptr;
    }
    *settingsOut = settings;
    return synth;
}

}  // namespace

bool AudioEngine::LoadFirstSoundfont(const std::vector<std::string>& paths, bool firstIsChosen) {
    if (paths.empty() || impl_->soundfontAccepted) return false;
    impl_->soundfontAccepted = true;
    int32_t rate = outputRate_;
    Impl* impl = impl_;
    impl_->loader = std::thread([impl, paths, firstIsChosen, rate] {
        for (size_t i = 0; i < paths.size(); ++i) {
            const std::string& file = paths[i];
            krolan::ReadProblem problem;
            if (!krolan::CheckReadable(file, krolan::kSoundfontFileLimit, &problem)) {
                if (i == 0 && firstIsChosen) {
                    std::fprintf(stderr,
                                 "krolan-vistre: soundfont %s: %s; trying the usual places\n",
                                 krolan::ShownValue(file).c_str(), problem.reason.c_str());
                }
                continue;
            }
            fluid_settings_t* settings = nullptr;
            const char* why = "";
            fluid_synth_t* synth = NewSynth(file, rate, &settings, &why);
            if (!synth) {
                std::fprintf(stderr, "krolan-vistre: soundfont %s: %s%s\n",
                             krolan::ShownValue(file).c_str(), why,
                             i + 1 < paths.size() ? "; trying the next one" : "");
                continue;
            }
            std::lock_guard<std::mutex> guard(impl->lock);
            impl->settings = settings;
            impl->synth = synth;
            // The volume may have changed while the soundfont loaded.
            fluid_synth_set_gain(synth, float(kSynthGain) * impl->musicFactor);
            return;
        }
        std::fprintf(stderr,
                     "krolan-vistre: no General MIDI soundfont could be loaded, so the songs stay "
                     "silent; install fluid-soundfont-gm or timgm6mb-soundfont, or name one in "
                     "KROLAN_SOUNDFONT\n");
    });
    return true;
}

bool AudioEngine::WaitForSoundfont() {
    if (impl_->loader.joinable()) impl_->loader.join();
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->synth != nullptr;
}

const char* FindSoundfont() {
    for (const char* path : kSoundfontCandidates) {
        if (IsSoundfont(path)) return path;
    }
    return nullptr;
}

}  // namespace platform::portable

// The audio driver over one SDL audio output, which the sequencer shares: the
// callback renders the synthesiser and mixes the seam's effect voices into it.
#include "portable/sound.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/audio.h"
#include "portable/audio_engine.h"
#include "portable/soundfonts.h"
#include "sdl/state.h"
#include "seam/window.h"

namespace platform {

namespace {

// 256 frames at 44.1 kHz is under 6 ms a buffer, so a started effect is heard
// within about two buffers.
constexpr int kOutputRate = 44100;
constexpr Uint16 kBufferFrames = 256;

struct Output {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;     // SDL_InitSubSystem(AUDIO) succeeded
    bool driverByHand = false;  // the silent driver was started directly
    portable::AudioEngine* engine = nullptr;
};

Output output;

void PostSongEnd(SongId song, void*) {
    PostMessage(kMsgSongNotify, kNotifySuccessful, song);
}

// The engine is made once the device is open, at the rate the device gave, so
// the callback looks for it here and plays silence until it is there. SDL
// holds the device's lock around the callback (driver::LockAudio).
void EngineCallback(void*, Uint8* stream, int len) {
    if (output.engine) {
        output.engine->Render(reinterpret_cast<int16_t*>(stream), len / int(2 * sizeof(int16_t)));
    } else {
        SDL_memset(stream, 0, size_t(len));
    }
}

SDL_AudioDeviceID OpenOutput(SDL_AudioSpec* obtained) {
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = EngineCallback;
    return SDL_OpenAudioDevice(nullptr, 0, &want, obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

// After SDL_Quit the device is closed already and SDL may not be called.
bool DeviceUp() {
    return output.device != 0 && !sdl::IsShutDown();
}

}  // namespace

namespace sdl {
portable::AudioEngine* Engine() {
    return output.engine;
}
}  // namespace sdl

}  // namespace platform

namespace platform::driver {

bool SoundStep(SoundCall, VoiceId) {
    return true;
}

int32_t OpenAudio() {
    output.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = output.subsystem ? OpenOutput(&obtained) : 0;
    if (device == 0) {
        // No usable sound card: carry on with the silent driver, so the game
        // still runs (without sound) rather than refusing to start, and say so.
        std::fprintf(stderr, "krolan-vistre: no sound device (%s); playing without sound\n",
                     SDL_GetError());
        if (output.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        output.subsystem = false;
        if (SDL_AudioInit("dummy") != 0) return -1;
        output.driverByHand = true;
        device = OpenOutput(&obtained);
        if (device == 0) {
            SDL_AudioQuit();
            output.driverByHand = false;
            return -1;
        }
    }
    auto* engine = new portable::AudioEngine(obtained.freq);
    engine->SetSongEndHandler(PostSongEnd, nullptr);
    engine->MixEffectsWith([](void*, float* left, float* right, int32_t frames,
                              float volume) { portable::MixVoices(left, right, frames, volume); },
                           nullptr);
    // The soundfonts to try, in order: the one chosen (the command line's,
    // KROLAN_SOUNDFONT, the settings file's), then the usual places. Without
    // music, or with KROLAN_SOUNDFONT set empty, none.
    const portable::SoundChoices& choices = portable::SoundChoicesNow();
    const char* chosen = choices.Chosen();
    if (choices.music && chosen) {
        std::vector<std::string> paths;
        if (*chosen) paths.push_back(chosen);
        for (const char* path : portable::kSoundfontCandidates) paths.push_back(path);
        engine->LoadFirstSoundfont(paths, *chosen != '\0');
    }
    SDL_LockAudioDevice(device);
    output.engine = engine;
    output.device = device;
    SDL_UnlockAudioDevice(device);
    engine->SetVolumes(choices.musicVolume, choices.EffectsLevel());
    SDL_PauseAudioDevice(device, 0);
    return obtained.freq;
}

bool StartsHeard() {
    return true;
}

void LockAudio() {
    if (DeviceUp()) SDL_LockAudioDevice(output.device);
}

void UnlockAudio() {
    if (DeviceUp()) SDL_UnlockAudioDevice(output.device);
}

void AudioVolumes(int32_t music, int32_t effects) {
    if (output.engine) output.engine->SetVolumes(music, effects);
}

void CloseAudio() {
    const bool sdlUp = !sdl::IsShutDown();
    if (output.device != 0 && sdlUp)
        SDL_CloseAudioDevice(output.device);  // the callback has stopped
    output.device = 0;
    delete output.engine;
    output.engine = nullptr;
    if (output.subsystem && sdlUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (output.driverByHand && sdlUp) SDL_AudioQuit();
    output.subsystem = false;
    output.driverByHand = false;
}

}  // namespace platform::driver

// Everything the sound output does apart from talking to the audio device: the
// songs on a FluidSynth synthesiser, and rendering them with the effect voices
// (a VoiceMixer's) into one stereo stream. The SDL audio callback calls
// Render, with the seam's voices as the effects; so do the offline tests and
// the benchmark, with voices of their own, which is why nothing here includes
// SDL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "portable/voice_mixer.h"
#include "seam/sequencer.h"
#include "seam/sound.h"

namespace platform::portable {

// Called from inside Render (the audio thread) when a song reaches its end by
// itself. It must not call back into the engine.
using SongEndHandler = void (*)(SongId song, void* context);

class AudioEngine {
  public:
    static constexpr int32_t kMaxBlockFrames = 4096;

    explicit AudioEngine(int32_t outputRate);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int32_t OutputRate() const { return outputRate_; }

    // Starts loading a soundfont on a thread of its own, so start-up does not
    // wait for it. False (and no music) when the file is not a soundfont.
    bool LoadSoundfont(const char* path);
    // Loads the first of `paths` that loads, on the loader thread, writing
    // one line on stderr for each that exists but cannot be loaded, and one
    // when none could be. Files that do not exist are passed over quietly,
    // except the first when `firstIsChosen` (the player named it). False when
    // the list is empty.
    bool LoadFirstSoundfont(const std::vector<std::string>& paths, bool firstIsChosen);
    // Waits for the load; true when the synthesiser is ready to play songs.
    bool WaitForSoundfont();
    void SetSongEndHandler(SongEndHandler handler, void* context);

    // Songs open only while a soundfont is (being) loaded; the file's bytes
    // are kept so that rewinding can start a fresh player.
    SongId OpenSong(const char* fileName);
    bool PlaySong(SongId song);  // from the current position
    bool StopSong(SongId song);  // silences every note, keeps the position
    bool SeekSongToStart(SongId song);
    // Plays from `ms` into the song (wrapping round when `repeat`); a position
    // past the end of a song that does not repeat leaves it stopped.
    bool PlaySongFrom(SongId song, uint32_t ms, bool repeat);
    bool PauseSong(SongId song);
    bool CloseSong(SongId song);
    // The song's position in MIDI ticks (-1 for no such song); 0 before it starts.
    int32_t SongTick(SongId song);

    // The player's volumes, 0 (silent) to 100 (full), heard from the next
    // block rendered: the songs through the synthesiser's gain, the effects
    // in the mix. Loudness follows the square of the setting, so the steps
    // sound even.
    void SetVolumes(int32_t music, int32_t effects);
    // The factors the volumes come to (1 at full).
    static float VolumeFactor(int32_t volume);
    // The synthesiser's gain now (0 without a synthesiser yet).
    double SynthGain();

    // The effects rendered with the songs: `mix` adds them, called from
    // Render with `context` and the effects' volume factor (the desktop's
    // output adds the seam's voices, portable/sound.h MixVoices). Without one
    // the songs play alone.
    using EffectsMix = void (*)(void* context, float* left, float* right, int32_t frames,
                                float volume);
    void MixEffectsWith(EffectsMix mix, void* context);
    // The voices of `voices` as the effects (the offline tests, the
    // benchmark); the caller keeps its calls on them apart from Render.
    void MixEffectsFrom(VoiceMixer& voices);

    // Mixes `frames` stereo frames of music and effects into `out`.
    void Render(int16_t* out, int32_t frames);

    struct Impl;

  private:
    int32_t outputRate_;
    Impl* impl_;
};

// The General MIDI soundfont to use, from the usual places it is installed
// in; null when there is none.
const char* FindSoundfont();

}  // namespace platform::portable

// The audio engine's state (audio_engine.h), shared by its files:
// audio_mix.cpp (the engine, volumes and the mix rendered),
// audio_songs.cpp (the songs) and audio_soundfont.cpp. Only they include it.
#pragma once
#include <fluidsynth.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "portable/audio_engine.h"
#include "portable/voice_mixer.h"

namespace platform::portable {

// The synthesiser works in blocks of this many frames and runs the players
// at the start of each.
constexpr int32_t kSynthBlockFrames = 64;

struct Song {
    std::vector<uint8_t> bytes;
    fluid_player_t* player = nullptr;  // none until played, and again after a rewind
    bool playing = false;
    bool restrike = false;  // strike the held notes once the player has caught up
    fluid_synth_t* synth = nullptr;
    // The velocity of every note the song holds down (0: up), so a note cut
    // by a pause is struck again when the song goes on.
    uint8_t held[16][128] = {};
};

// Strikes again every note the song holds down (after a pause).
void Restrike(Song& song);

struct AudioEngine::Impl {
    std::mutex lock;                  // held by Render and by every call from the game thread
    EffectsMix effectsMix = nullptr;  // none: the songs alone
    void* effectsContext = nullptr;
    std::map<SongId, Song> songs;
    SongId nextSong = 1;

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::thread loader;
    bool soundfontAccepted = false;
    float musicFactor = 1.0f;
    float effectsFactor = 1.0f;

    SongEndHandler onEnd = nullptr;
    void* endContext = nullptr;

    std::vector<float> left = std::vector<float>(kMaxBlockFrames);
    std::vector<float> right = std::vector<float>(kMaxBlockFrames);

    Song* FindSong(SongId id) {
        auto it = songs.find(id);
        return it == songs.end() ? nullptr : &it->second;
    }
    void Silence() {
        if (synth) fluid_synth_all_sounds_off(synth, -1);
    }
    void DeletePlayer(Song& song) {
        // Deleting, rather than only stopping, also drops the player's pending
        // all-notes-off, which would otherwise cut the first notes of a song
        // started before the next block.
        if (song.player) delete_fluid_player(song.player);
        song.player = nullptr;
    }
    void RenderBlock(int16_t* out, int32_t frames);
    void CheckSongEnds();
};

}  // namespace platform::portable

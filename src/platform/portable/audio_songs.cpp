// The audio engine's songs: MIDI files played on the synthesiser by
// FluidSynth's players, paused, rewound and played from a position.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "portable/audio_engine.h"
#include "portable/audio_engine_impl.h"
#include "portable/soundfonts.h"
#include "portable/voice_mixer.h"
#include "seam/files.h"
#include "settings/shown_value.h"

namespace platform::portable {

namespace {

// Every event of a song's player passes through here on its way to the synth.
int PassEvent(void* data, fluid_midi_event_t* event) {
    Song* song = static_cast<Song*>(data);
    int type = fluid_midi_event_get_type(event);
    int channel = fluid_midi_event_get_channel(event) & 15;
    if (type == 0x90 || type == 0x80) {
        int key = fluid_midi_event_get_key(event) & 127;
        int velocity = type == 0x90 ? fluid_midi_event_get_velocity(event) : 0;
        song->held[channel][key] = uint8_t(velocity);
    } else if (type == 0xB0 && song->playing) {
        // The player's own all-sound-off after a stop is not the song's: the
        // notes it cuts are the ones to strike again.
        int control = fluid_midi_event_get_control(event);
        if (control == 120 || control == 123) std::memset(song->held[channel], 0, 128);
    }
    return fluid_synth_handle_midi_event(song->synth, event);
}

// The MIDI file's ticks per quarter note, first tempo (microseconds per
// quarter note) and last tick, read from its bytes; false when they do not
// hold a file of ticks per quarter note.
struct SongTiming {
    uint32_t division = 0;
    uint32_t tempo = 500000;
    uint64_t lastTick = 0;
};

bool ReadTiming(const std::vector<uint8_t>& b, SongTiming* out) {
    if (b.size() < 14) return false;
    const uint32_t division = uint32_t(b[12]) << 8 | b[13];
    if (division == 0 || (division & 0x8000) != 0) return false;
    SongTiming t;
    t.division = division;
    bool tempoSeen = false;
    size_t at = 8 + (uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7]);
    while (at + 8 <= b.size()) {
        const uint32_t length = uint32_t(b[at + 4]) << 24 | uint32_t(b[at + 5]) << 16 |
                                uint32_t(b[at + 6]) << 8 | b[at + 7];
        const size_t end = std::min(b.size(), at + 8 + size_t(length));
        const bool track = std::memcmp(&b[at], "MTrk", 4) == 0;
        size_t i = at + 8;
        uint64_t tick = 0;
        uint8_t status = 0;
        auto number = [&](uint64_t* value) {
            *value = 0;
            for (int n = 0; n < 4 && i < end; ++n) {
                const uint8_t c = b[i++];
                *value = *value << 7 | (c & 0x7F);
                if ((c & 0x80) == 0) return true;
            }
            return false;
        };
        while (track && i < end) {
            uint64_t delta = 0;
            if (!number(&delta)) break;
            tick += delta;
            if (i >= end) break;
            uint8_t c = b[i];
            if (c & 0x80) {
                status = c;
                ++i;
            }
            if (status == 0xFF) {
                if (i >= end) break;
                const uint8_t type = b[i++];
                uint64_t size = 0;
                if (!number(&size) || i + size > end) break;
                if (type == 0x51 && size == 3 && !tempoSeen) {
                    t.tempo = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
                    tempoSeen = t.tempo != 0;
                    if (!tempoSeen) t.tempo = 500000;
                }
                i += size;
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                uint64_t size = 0;
                if (!number(&size) || i + size > end) break;
                i += size;
                status = 0;
            } else if (status >= 0x80) {
                const uint8_t kind = status & 0xF0;
                i += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            } else {
                break;  // data with no running status: not a track we can read
            }
        }
        t.lastTick = std::max(t.lastTick, tick);
        at = at + 8 + size_t(length);
    }
    *out = t;
    return true;
}

}  // namespace

void AudioEngine::SetSongEndHandler(SongEndHandler handler, void* context) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->onEnd = handler;
    impl_->endContext = context;
}

SongId AudioEngine::OpenSong(const char* fileName) {
    if (!impl_->soundfontAccepted || !fileName) return 0;
    Song song;
    // No song comes near 16 MiB.
    if (!ReadWholeFile(fileName, &song.bytes, 16u << 20)) return 0;
    if (song.bytes.size() < 14 || std::memcmp(song.bytes.data(), "MThd", 4) != 0) return 0;
    std::lock_guard<std::mutex> guard(impl_->lock);
    SongId id = impl_->nextSong++;
    impl_->songs[id] = std::move(song);
    return id;
}

bool AudioEngine::PlaySong(SongId id) {
    if (!WaitForSoundfont()) return false;
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song) return false;
    if (song->playing) return true;
    if (!song->player) {
        // A fresh player starts at the very first event.
        song->player = new_fluid_player(impl_->synth);
        if (!song->player) return false;
        song->synth = impl_->synth;
        std::memset(song->held, 0, sizeof song->held);
        fluid_player_set_playback_callback(song->player, PassEvent, song);
        if (fluid_player_add_mem(song->player, song->bytes.data(), song->bytes.size()) !=
            FLUID_OK) {
            impl_->DeletePlayer(*song);
            return false;
        }
        // The synthesiser keeps its controllers from song to song: lift the
        // pedals (releasing what they hold) and reset the rest, so a song
        // always starts from the same state.
        for (int channel = 0; channel < 16; ++channel) {
            for (int pedal : {64, 66, 67}) fluid_synth_cc(impl_->synth, channel, pedal, 0);
            fluid_synth_cc(impl_->synth, channel, 121, 0);
            fluid_synth_pitch_bend(impl_->synth, channel, 8192);
        }
    }
    if (fluid_player_play(song->player) != FLUID_OK) return false;
    song->restrike = true;
    song->playing = true;
    return true;
}

bool AudioEngine::StopSong(SongId id) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song) return false;
    // A song that has ended or is paused has nothing left to stop; its last
    // notes may still be dying away.
    if (song->playing) {
        fluid_player_stop(song->player);
        impl_->Silence();
    }
    song->playing = false;
    return true;
}

bool AudioEngine::PauseSong(SongId id) {
    // The player keeps its position when stopped, and playing it again goes on
    // from there; pausing differs from stopping only for the game.
    return StopSong(id);
}

bool AudioEngine::SeekSongToStart(SongId id) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song) return false;
    if (song->playing) impl_->Silence();
    song->playing = false;
    // Seeking a player back to tick 0 can skip the events at tick 0, so the
    // rewind makes a fresh player from the bytes at the next play instead.
    impl_->DeletePlayer(*song);
    return true;
}

bool AudioEngine::PlaySongFrom(SongId id, uint32_t ms, bool repeat) {
    SongTiming timing;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        Song* song = impl_->FindSong(id);
        if (!song || !ReadTiming(song->bytes, &timing)) return false;
    }
    // Constant tempo is what the game's songs have; the first tempo holds.
    uint64_t tick = uint64_t(ms) * 1000 * timing.division / timing.tempo;
    if (timing.lastTick > 0 && tick >= timing.lastTick) {
        if (!repeat) return SeekSongToStart(id);
        tick %= timing.lastTick;
    }
    if (!SeekSongToStart(id) || !PlaySong(id)) return false;
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song || !song->player) return false;
    return tick == 0 || fluid_player_seek(song->player, int(tick)) == FLUID_OK;
}

bool AudioEngine::CloseSong(SongId id) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song) return false;
    if (song->playing) impl_->Silence();
    impl_->DeletePlayer(*song);
    impl_->songs.erase(id);
    return true;
}

int32_t AudioEngine::SongTick(SongId id) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    Song* song = impl_->FindSong(id);
    if (!song) return -1;
    return song->player ? fluid_player_get_current_tick(song->player) : 0;
}

}  // namespace platform::portable

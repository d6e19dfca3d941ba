#include "portable/audio_engine.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "portable/audio_mixer.h"
#include "portable/soundfonts.h"
#include "portable/voice_mixer.h"
#include "seam/files.h"
#include "settings/shown_value.h"

namespace platform::portable {

namespace {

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

void Restrike(Song& song) {
    for (int channel = 0; channel < 16; ++channel) {
        for (int key = 0; key < 128; ++key) {
            if (song.held[channel][key])
                fluid_synth_noteon(song.synth, channel, key, song.held[channel][key]);
        }
    }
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

void SilenceLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

}  // namespace

struct AudioEngine::Impl {
    std::mutex lock;  // held by Render and by every call from the game thread
    explicit Impl(int32_t outputRate) : voices(outputRate) {}

    VoiceMixer voices;  // the effects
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

AudioEngine::AudioEngine(int32_t outputRate)
    : outputRate_(outputRate), impl_(new Impl(outputRate)) {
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

// Voices ---------------------------------------------------------------------

VoiceId AudioEngine::CreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size) {
    VoiceMixer::Block block = impl_->voices.Convert(format, samples, size);  // outside the lock
    if (!block) return 0;
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->voices.AddVoice(std::move(block));
}

VoiceId AudioEngine::DuplicateVoice(VoiceId original) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->voices.DuplicateVoice(original);
}

bool AudioEngine::VoiceStatus(VoiceId voice, uint32_t* status) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->voices.VoiceStatus(voice, status);
}

bool AudioEngine::SetPan(VoiceId voice, int32_t pan) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->voices.SetPan(voice, pan);
}

bool AudioEngine::PlayVoice(VoiceId voice, bool loop) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->voices.PlayVoice(voice, loop);
}

int32_t AudioEngine::ReleaseVoice(VoiceId voice) {
    VoiceMixer::Block last;  // freed after the lock is let go
    std::lock_guard<std::mutex> guard(impl_->lock);
    last = impl_->voices.ReleaseVoice(voice);
    return 0;
}

// Songs ----------------------------------------------------------------------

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
    voices.Mix(l, r, frames, effectsFactor);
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

const char* FindSoundfont() {
    for (const char* path : kSoundfontCandidates) {
        if (IsSoundfont(path)) return path;
    }
    return nullptr;
}

}  // namespace platform::portable

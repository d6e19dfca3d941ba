// Headless sequencer: a record of commands; a song ends when a test says so.
#include <cstdio>

#include "headless/state.h"
#include "seam/extras.h"
#include "settings/read_file.h"

namespace headless {

// Keeps a table of songs and a list of accepted commands in the shared state, and makes no sound.
// Opening a readable file adds a song under a new id; the playback calls look it up, refuse it
// unless it is open, then record a command and update its flags. Nothing here follows the clock,
// so a playing song goes on until a command or FinishSong ends it.
const std::vector<std::string>& SequencerCommands() {
    return S().sequencerCommands;
}
void ClearSequencerCommands() {
    S().sequencerCommands.clear();
}
// A closed song is still found, with `open` false, because closing keeps its entry.
const SongState* Song(platform::SongId song) {
    auto it = S().songs.find(song);
    return it == S().songs.end() ? nullptr : &it->second;
}
void FinishSong(platform::SongId song) {
    auto it = S().songs.find(song);
    // A stopped, paused or already finished song posts no notice, so a second call in a row does
    // nothing.
    if (it == S().songs.end() || !it->second.playing) return;
    it->second.playing = false;
    platform::PostMessage(platform::kMsgSongNotify, platform::kNotifySuccessful, song);
}
void SetSongOpenFails(bool fails) {
    S().songOpenFails = fails;
}

}  // namespace headless

namespace platform {

SongId SequencerOpen(const char* fileName) {
    Log(std::string("SequencerOpen ") + fileName);
    if (Fails(headless::OpSequencerOpen) || S().songOpenFails) return 0;
    if (!krolan::CheckReadable(fileName, krolan::kDataFileLimit, nullptr)) return 0;
    // The id is taken after the checks, so a refused open uses none up: after a Reset and two
    // failures, the first success is still song 1.
    SongId id = S().nextSong++;
    headless::SongState song;
    song.fileName = fileName;
    song.open = true;
    S().songs[id] = song;
    return id;
}

namespace {
headless::SongState* OpenSong(SongId song) {
    auto it = S().songs.find(song);
    return it == S().songs.end() || !it->second.open ? nullptr : &it->second;
}
void Command(const char* what, SongId song) {
    S().sequencerCommands.push_back(std::string(what) + " " + std::to_string(song));
}
}  // namespace

bool SequencerPlay(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerPlay)) return false;
    Command("play", song);
    s->playing = true;
    s->paused = false;
    s->position = 1;
    return true;
}

bool SequencerStop(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerStop)) return false;
    Command("stop", song);
    s->playing = false;
    s->paused = false;
    return true;
}

bool SequencerSeekToStart(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s) return false;
    Command("seek", song);
    s->position = 0;
    return true;
}

bool SequencerPause(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s) return false;
    Command("pause", song);
    s->playing = false;
    s->paused = true;
    return true;
}

bool SequencerPlayFrom(int32_t song, uint32_t ms, bool repeat) {
    headless::SongState* s = OpenSong(song);
    if (!s) return false;
    // The start time lives only in this text, e.g. "playfrom 2 1500 repeat"; `position` just
    // becomes 1, as after a plain play.
    S().sequencerCommands.push_back("playfrom " + std::to_string(song) + " " + std::to_string(ms) +
                                    (repeat ? " repeat" : ""));
    s->playing = true;
    s->paused = false;
    s->position = 1;
    return true;
}

bool SequencerClose(SongId song) {
    // Logged before the checks, so a refused close can reach the call log but never the command
    // list.
    Log("SequencerClose " + std::to_string(song));
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerClose)) return false;
    Command("close", song);
    s->open = false;
    s->playing = false;
    return true;
}

}  // namespace platform

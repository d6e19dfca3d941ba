// The song sequencer in a browser page. No synthesiser runs here: krolan-data
// renders each song with the desktop's synthesiser, soundfont and gain into an
// Ogg Vorbis file beside the MIDI file (same name, ".ogg"), and the page plays
// that through Web Audio (library_audio.js). Playing goes on from the current
// position, stopping and pausing keep it, rewinding goes back to the start,
// and only a song that plays to its end by itself posts the notice.
//
// A scripted run plays nothing and no song ever ends, as on the headless
// platform.
#include "seam/sequencer.h"

#include <emscripten.h>

#include <cstdio>
#include <map>
#include <string>

#include "seam/extras.h"
#include "seam/window.h"
#include "settings/read_file.h"
#include "web/web.h"
#include "web/web_state.h"

extern "C" {
// library_audio.js; songs are numbered from 1 there too.
int kvSongOpen(const char* path);
int kvSongPlay(int song);
int kvSongStop(int song);
int kvSongSeekToStart(int song);
int kvSongClose(int song);
int kvSongPlayFrom(int song, double seconds, int repeat);
}

namespace platform {

namespace {

std::map<SongId, bool> scriptedSongs;  // open songs of a scripted run
SongId nextScripted = 1;

// "stage1.mid" is heard as "stage1.ogg".
std::string RenderedName(const char* fileName) {
    std::string name = fileName;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) name.resize(dot);
    return name + ".ogg";
}

bool FileExists(const std::string& path) {
    return krolan::CheckReadable(path, krolan::kDataFileLimit, nullptr);
}

bool ScriptedOpen(SongId song) {
    return scriptedSongs.count(song) != 0;
}

}  // namespace

SongId SequencerOpen(const char* fileName) {
    page::NoteActivity();
    if (!fileName) return 0;
    const std::string rendered = RenderedName(fileName);
    if (!FileExists(rendered)) return 0;
    if (web::Scripted()) {
        const SongId id = nextScripted++;
        scriptedSongs[id] = true;
        return id;
    }
    return kvSongOpen(rendered.c_str());
}

bool SequencerPlay(SongId song) {
    page::NoteActivity();
    if (web::Scripted()) return ScriptedOpen(song);
    return kvSongPlay(song) != 0;
}

bool SequencerStop(SongId song) {
    page::NoteActivity();
    if (web::Scripted()) return ScriptedOpen(song);
    return kvSongStop(song) != 0;
}

bool SequencerSeekToStart(SongId song) {
    page::NoteActivity();
    if (web::Scripted()) return ScriptedOpen(song);
    return kvSongSeekToStart(song) != 0;
}

// The page keeps the position when it stops a song, so a pause is a stop
// that only the game tells apart.
bool SequencerPause(SongId song) {
    return SequencerStop(song);
}

// The rendered song's end is its last note, as the MIDI file's last tick is
// on the desktop: a song that repeats wraps round there.
bool SequencerPlayFrom(int32_t song, uint32_t ms, bool repeat) {
    page::NoteActivity();
    if (web::Scripted()) return ScriptedOpen(song);
    return kvSongPlayFrom(song, ms / 1000.0, repeat ? 1 : 0) != 0;
}

bool SequencerClose(SongId song) {
    if (web::Scripted()) return scriptedSongs.erase(song) != 0;
    return kvSongClose(song) != 0;
}

}  // namespace platform

// The page's song reached its end by itself.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_song_ended(int song) {
    platform::page::Post(platform::kMsgSongNotify, platform::kNotifySuccessful, song);
}

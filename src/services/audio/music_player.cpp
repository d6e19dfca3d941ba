/*
 * Keeps the music's state as the game sees it and passes each change on to the sequencer. The
 * state moves first and stays moved even when the device command fails or `quiet` holds it back,
 * so a false result speaks of the device alone. A repeated song comes round through OnNotify,
 * which plays it anew.
 */
#include "audio/music_player.h"

namespace krolan {

const char* const kSongFiles[SongCount] = {"opening.mid", "stage1.mid", "ending.mid",
                                           "gameover.mid"};

MusicPlayer::~MusicPlayer() {
    Release();
}

void MusicPlayer::Release() {
    Stop();
    for (int32_t song = 0; song < SongCount; ++song) Close(song);
}

bool MusicPlayer::Open(int32_t song, const char* fileName) {
    if (song < 0 || song >= SongCount) return false;
    platform::SongId id = platform::SequencerOpen(fileName);
    if (id == 0) return false;
    songs[song].deviceId = id;
    songs[song].isOpen = true;
    return true;
}

// A closed slot has no device, so every command for it fails.
static platform::SongId DeviceOf(const SongSlot* songs, int32_t song) {
    if (song < 0 || song >= SongCount || !songs[song].isOpen) return 0;
    return songs[song].deviceId;
}

bool MusicPlayer::Play(int32_t song, bool repeatSong) {
    // Must come before `current` changes, since Stop acts on the old song's device.
    if (state != MusicStateStopped) Stop();
    repeat = repeatSong;
    state = MusicStatePlaying;
    current = song;
    ++starts;
    platform::SongId device = quiet ? 0 : DeviceOf(songs, current);
    return device != 0 && platform::SequencerPlay(device);
}

bool MusicPlayer::Stop() {
    state = MusicStateStopped;
    platform::SongId device = quiet ? 0 : DeviceOf(songs, current);
    // When the stop fails the song is not rewound, though the state already says stopped.
    if (device == 0 || !platform::SequencerStop(device)) return false;
    return platform::SequencerSeekToStart(device);
}

bool MusicPlayer::Pause() {
    if (state != MusicStatePlaying) return true;
    state = MusicStatePaused;
    platform::SongId device = quiet ? 0 : DeviceOf(songs, current);
    return device != 0 && platform::SequencerPause(device);
}

bool MusicPlayer::Resume() {
    if (state != MusicStatePaused) return true;
    state = MusicStatePlaying;
    platform::SongId device = quiet ? 0 : DeviceOf(songs, current);
    return device != 0 && platform::SequencerPlay(device);
}

bool MusicPlayer::Close(int32_t song) {
    if (song < 0 || song >= SongCount) return false;
    SongSlot& slot = songs[song];
    if (!slot.isOpen) return true;
    // A failed close leaves the slot open, so a later Close tries again.
    if (!platform::SequencerClose(slot.deviceId)) return false;
    slot.isOpen = false;
    return true;
}

void MusicPlayer::OnNotify() {
    if (!repeat) {
        Stop();
    } else {
        // The state is still playing, so Play first stops and rewinds the song; each round adds
        // one to `starts`.
        Play(current, true);
    }
}

}  // namespace krolan

// The four songs, each held open on a sequencer device of its own; one plays at
// a time, once or repeated through the sequencer's end-of-song notice, which
// the sequencer posts to the one window (seam/sequencer.h).
#pragma once
#include <cstdint>

#include "seam/sequencer.h"

namespace krolan {

enum MusicState : int32_t {
    MusicStatePlaying = 0,
    MusicStateStopped = 1,
    MusicStatePaused = 2,
};

enum SongIndex : int32_t {
    SongOpening = 0,
    SongStage = 1,
    SongEnding = 2,
    SongGameOver = 3,
    SongCount = 4
};

// The song files, by song; the shell opens them in this order.
extern const char* const kSongFiles[SongCount];

struct SongSlot {
    bool isOpen = false;
    platform::SongId deviceId = 0;
};

class MusicPlayer {
  public:
    MusicPlayer() = default;
    ~MusicPlayer();
    // Stops the music and closes every song; the destructor does the same, so
    // an orderly exit may do it early.
    void Release();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    bool Open(int32_t song, const char* fileName);
    bool Play(int32_t song, bool repeat);
    bool Stop();
    bool Pause();
    bool Resume();
    bool Close(int32_t song);
    void OnNotify();

    SongSlot songs[SongCount];
    // While set, the player keeps its state as the game moves it but the
    // sequencer is left alone (a recorded run replayed unheard).
    bool quiet = false;
    // Counts the songs started, so a viewer can tell when the current one began.
    int32_t starts = 0;
    bool repeat = false;
    MusicState state = MusicStateStopped;
    int32_t current = 0;
};

// The global object, defined with the others in the composition root.
extern MusicPlayer musicPlayer;

}  // namespace krolan

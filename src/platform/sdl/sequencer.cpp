// The song sequencer over SDL: the songs play in the sound output's synthesiser.
#include "seam/sequencer.h"

#include "portable/audio_engine.h"
#include "sdl/state.h"
#include "seam/extras.h"

namespace platform {

// Passes each call to the engine that OpenAudio makes and CloseAudio deletes, looked up afresh
// every time so that no stale pointer is kept here; with no engine, opening gives 0 and the rest
// give false.
SongId SequencerOpen(const char* fileName) {
    return sdl::Engine() ? sdl::Engine()->OpenSong(fileName) : 0;
}
// The silent driver gets an engine too, so a missing sound card alone does not make this false.
bool SequencerPlay(SongId song) {
    return sdl::Engine() && sdl::Engine()->PlaySong(song);
}
bool SequencerStop(SongId song) {
    return sdl::Engine() && sdl::Engine()->StopSong(song);
}
bool SequencerSeekToStart(SongId song) {
    return sdl::Engine() && sdl::Engine()->SeekSongToStart(song);
}
bool SequencerPause(SongId song) {
    return sdl::Engine() && sdl::Engine()->PauseSong(song);
}
bool SequencerPlayFrom(SongId song, uint32_t ms, bool repeat) {
    return sdl::Engine() && sdl::Engine()->PlaySongFrom(song, ms, repeat);
}
// After CloseAudio the engine is null, so a late close just returns false.
bool SequencerClose(SongId song) {
    return sdl::Engine() && sdl::Engine()->CloseSong(song);
}

}  // namespace platform

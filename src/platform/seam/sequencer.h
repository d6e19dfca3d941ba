// The platform seam, sequencer: one device per opened MIDI file.
//
// Lifecycle: songs open only while the sound output exists (SoundCreate to
// SoundRelease; on the desktop, with a soundfont found for the songs);
// SequencerOpen is 0 (no song) otherwise. A song plays from its position,
// which stopping and pausing keep and SequencerSeekToStart rewinds; it is
// closed before the sound output is released.
#pragma once
#include <cstdint>

namespace platform {

using SongId = int32_t;  // 0 = none

SongId SequencerOpen(const char* fileName);
// Plays from the current position. When the song reaches its end by itself the
// sequencer posts kMsgSongNotify (window.h) with wParam kNotifySuccessful and
// lParam the id; stopping or pausing never posts it.
bool SequencerPlay(SongId song);
bool SequencerStop(SongId song);  // silences every note, keeps the position
bool SequencerSeekToStart(SongId song);
bool SequencerPause(SongId song);
bool SequencerClose(SongId song);

}  // namespace platform

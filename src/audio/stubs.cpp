// Placeholder: the audio services are filled in with the sound work.
#include "audio/music_player.h"
#include "audio/sound_bank.h"

namespace krolan {

SoundBank::~SoundBank() { if (device) platform::SoundRelease(); }
// The assignment takes the result of the whole && expression: the cooperative call runs only after
// creation succeeded, and device, which the destructor tests, is true only if both did.
bool SoundBank::Init() { return device = platform::SoundCreate() && platform::SoundSetCooperative(); }
bool SoundBank::Load(int32_t, const char*, int32_t, int32_t, int32_t) { return false; }
bool SoundBank::Play(int32_t, bool) { return false; }
bool SoundBank::PlayAt(int32_t, bool, int32_t) { return false; }
bool SoundBank::ReleaseSlot(int32_t) { return false; }

MusicPlayer::~MusicPlayer() {
    // Closes each slot below SongCount without asking whether it was opened.
    for (int32_t s = 0; s < SongCount; ++s) Close(s);
}
bool MusicPlayer::SetNotifyWindow() { return notifyWindow = true; }
bool MusicPlayer::Open(int32_t, const char*) { return false; }
bool MusicPlayer::Play(int32_t, bool) { return false; }
bool MusicPlayer::Stop() { return false; }
bool MusicPlayer::Pause() { return true; }
bool MusicPlayer::Resume() { return true; }
// Needs a valid index into songs; the answer is true whatever the platform call does.
bool MusicPlayer::Close(int32_t s) { platform::SequencerClose(songs[s].deviceId); return true; }
void MusicPlayer::OnNotify() {}

}  // namespace krolan

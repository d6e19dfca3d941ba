// Placeholder: the SDL sound device and the sequencer come with the sound work.
#include "platform/platform.h"

namespace platform {
// Reports success with no device opened, while the calls that make or play a voice below report
// failure.
bool SoundCreate() { return true; }
bool SoundSetCooperative() { return true; }
void SoundRelease() {}
VoiceId SoundCreateVoice(const VoiceFormat&, const uint8_t*, uint32_t) { return 0; }
VoiceId SoundDuplicateVoice(VoiceId) { return 0; }
// The status is left unwritten, so it means nothing after this false.
bool SoundVoiceStatus(VoiceId, uint32_t*) { return false; }
bool SoundSetPan(VoiceId, int32_t) { return false; }
bool SoundPlayVoice(VoiceId, bool) { return false; }
int32_t SoundReleaseVoice(VoiceId) { return 0; }
// No song is opened, and the calls below return false whatever id they get.
SongId SequencerOpen(const char*) { return 0; }
bool SequencerPlay(SongId) { return false; }
bool SequencerStop(SongId) { return false; }
bool SequencerSeekToStart(SongId) { return false; }
bool SequencerPause(SongId) { return false; }
bool SequencerClose(SongId) { return false; }
}  // namespace platform

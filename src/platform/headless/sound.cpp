// Headless sound: voices that sound for their sample's length on the virtual clock.
#include "headless/state.h"

namespace headless {

namespace {
void UpdateVoices() {
    for (auto& [id, v] : S().voices) v.Update(S().now);
}
}  // namespace

bool SoundReady() {
    return S().soundCreated;
}
const std::vector<EffectStart>& EffectStarts() {
    return S().starts;
}
void ClearEffectStarts() {
    S().starts.clear();
}
VoiceId VoiceOriginal(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? 0 : it->second.original;
}
size_t LiveVoices() {
    return S().voices.size();
}
const platform::VoiceFormat* VoiceFormatOf(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? nullptr : &it->second.format;
}
uint32_t VoiceSampleSize(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? 0 : it->second.size;
}
void StopAllVoices() {
    for (auto& [id, v] : S().voices) v.playing = false;
}

}  // namespace headless

namespace platform {

bool SoundCreate() {
    Log("SoundCreate");
    if (Fails(headless::OpSoundCreate)) return false;
    S().soundCreated = true;
    return true;
}

bool SoundSetCooperative() {
    Log("SoundSetCooperative");
    return !Fails(headless::OpSoundSetCooperative);
}

void SoundRelease() {
    Log("SoundRelease");
    S().soundCreated = false;
}

VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t*, uint32_t size) {
    LogVerbose("SoundCreateVoice");
    if (!S().soundCreated || Fails(headless::OpSoundCreateVoice)) return 0;
    VoiceId id = S().nextVoice++;
    headless::Voice v;
    v.original = id;
    v.format = format;
    v.size = size;
    v.lengthMs = portable::SampleLengthMs(format, size);
    S().voices[id] = v;
    S().sampleRefs[id] = 1;
    return id;
}

VoiceId SoundDuplicateVoice(VoiceId original) {
    auto it = S().voices.find(original);
    if (it == S().voices.end() || Fails(headless::OpSoundDuplicateVoice)) return 0;
    VoiceId id = S().nextVoice++;
    headless::Voice v = it->second;
    v.playing = false;
    v.pan = 0;
    S().voices[id] = v;
    S().sampleRefs[v.original] += 1;
    return id;
}

bool SoundVoiceStatus(VoiceId voice, uint32_t* status) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundVoiceStatus)) return false;
    headless::UpdateVoices();
    *status = it->second.Status();
    return true;
}

bool SoundSetPan(VoiceId voice, int32_t pan) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundSetPan)) return false;
    it->second.pan = pan;
    return true;
}

bool SoundPlayVoice(VoiceId voice, bool loop) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundPlayVoice)) return false;
    it->second.Start(loop, S().now);
    S().starts.push_back({voice, it->second.original, it->second.pan});
    LogVerbose("SoundPlayVoice " + std::to_string(voice));
    return true;
}

int32_t SoundReleaseVoice(VoiceId voice) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end()) return 0;
    VoiceId original = it->second.original;
    S().voices.erase(it);
    int& refs = S().sampleRefs[original];
    refs -= 1;
    if (refs <= 0) S().sampleRefs.erase(original);
    LogVerbose("SoundReleaseVoice " + std::to_string(voice));
    return 0;
}

}  // namespace platform

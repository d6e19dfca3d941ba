// The seam's sound, written once for every backend over its audio driver.
// One table holds the voices: an original made from the caller's samples, its
// duplicates sharing its sample, each with its own pan and play state. Where
// the driver opens an output, each voice is also a voice of the effects' mix
// (VoiceMixer), which the output pulls on its own thread (MixVoices) and which
// the game's thread touches only under the driver's audio lock. Where there is
// no output, a voice sounds for its sample's length on the clock and each
// start is recorded, so a replay chooses the same voices and drops the same
// starts as in play.
#include "portable/sound.h"

#include <map>
#include <memory>

#include "driver/audio.h"
#include "driver/clock.h"
#include "portable/timed_voice.h"
#include "portable/voice_mixer.h"
#include "seam/extras.h"
#include "seam/sound.h"

namespace platform {

namespace {

struct Voice {
    VoiceId original = 0;
    VoiceFormat format{};  // as the original was made
    uint32_t size = 0;
    portable::TimedVoice timed;  // its pan, and its play state where there is no output
    VoiceId mixed = 0;           // its voice in the output's mix
};

struct Table {
    bool created = false;
    std::unique_ptr<portable::VoiceMixer> mix;  // none without an output
    std::map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;  // ids are not used again until ForgetSound
    std::vector<portable::EffectStart> starts;
};

struct Sound {
    Table table;
    portable::SoundChoices choices;
};

Sound& Here() {
    static Sound* sound = new Sound;  // never destroyed: the game's static destructors call it
    return *sound;
}
Table& T() {
    return Here().table;
}
portable::SoundChoices& Choices() {
    return Here().choices;
}

// The mix is changed only while the output's thread is held off it.
struct Held {
    Held() { driver::LockAudio(); }
    ~Held() { driver::UnlockAudio(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

Voice* Find(VoiceId id) {
    auto it = T().voices.find(id);
    return it == T().voices.end() ? nullptr : &it->second;
}

uint32_t Now() {
    return uint32_t(driver::ClockNow() / 1000);
}

VoiceId Add(const Voice& voice) {
    const VoiceId id = T().nextVoice++;
    Voice& v = T().voices[id] = voice;
    if (v.original == 0) v.original = id;
    return id;
}

}  // namespace

namespace portable {

void MixVoices(float* left, float* right, int32_t frames, float volume) {
    if (T().mix) T().mix->Mix(left, right, frames, volume);
}

const SoundChoices& SoundChoicesNow() {
    return Choices();
}

void ForgetSoundChoices() {
    Choices() = SoundChoices{};
}

const std::vector<EffectStart>& EffectStarts() {
    return T().starts;
}

void ClearEffectStarts() {
    T().starts.clear();
}

bool SoundCreated() {
    return T().created;
}

VoiceId VoiceOriginal(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? v->original : 0;
}

size_t LiveVoices() {
    return T().voices.size();
}

const VoiceFormat* VoiceFormatOf(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? &v->format : nullptr;
}

uint32_t VoiceSampleSize(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? v->size : 0;
}

void StopTimedVoices() {
    for (auto& [id, v] : T().voices) v.timed.playing = false;
}

void ForgetSound() {
    T() = Table{};
}

}  // namespace portable

bool SoundCreate() {
    if (!driver::SoundStep(driver::SoundCall::Create, 0)) return false;
    Table& t = T();
    if (t.created) return true;
    const int32_t rate = driver::OpenAudio();
    if (rate < 0) return false;
    Held held;
    if (rate > 0) t.mix = std::make_unique<portable::VoiceMixer>(rate);
    t.created = true;
    return true;
}

bool SoundSetCooperative() {
    return driver::SoundStep(driver::SoundCall::SetCooperative, 0) && T().created;
}

void SoundRelease() {
    driver::SoundStep(driver::SoundCall::Release, 0);
    Table& t = T();
    if (!t.created) return;
    driver::CloseAudio();  // nothing pulls the mix from here on
    t.mix.reset();
    t.voices.clear();
    t.created = false;
}

VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size) {
    if (!driver::SoundStep(driver::SoundCall::CreateVoice, 0)) return 0;
    Table& t = T();
    if (!t.created) return 0;
    Voice v;
    v.format = format;
    v.size = size;
    v.timed.lengthMs = portable::SampleLengthMs(format, size);
    if (t.mix) {
        // Converted to the output's rate before the output's thread is held.
        portable::VoiceMixer::Block block = t.mix->Convert(format, samples, size);
        if (!block) return 0;
        Held held;
        v.mixed = t.mix->AddVoice(std::move(block));
    }
    return Add(v);
}

VoiceId SoundDuplicateVoice(VoiceId original) {
    if (!driver::SoundStep(driver::SoundCall::DuplicateVoice, original)) return 0;
    const Voice* source = Find(original);
    if (!source) return 0;
    Voice v;
    v.original = source->original;
    v.format = source->format;
    v.size = source->size;
    v.timed.lengthMs = source->timed.lengthMs;
    if (T().mix) {
        Held held;
        v.mixed = T().mix->DuplicateVoice(source->mixed);
        if (v.mixed == 0) return 0;
    }
    return Add(v);
}

bool SoundVoiceStatus(VoiceId voice, uint32_t* status) {
    if (!driver::SoundStep(driver::SoundCall::VoiceStatus, voice)) return false;
    const Voice* v = Find(voice);
    if (!v || !status) return false;
    if (T().mix) {
        Held held;
        return T().mix->VoiceStatus(v->mixed, status);
    }
    const uint32_t now = Now();
    for (auto& [id, other] : T().voices) other.timed.Update(now);
    *status = v->timed.Status();
    return true;
}

bool SoundSetPan(VoiceId voice, int32_t pan) {
    if (!driver::SoundStep(driver::SoundCall::SetPan, voice)) return false;
    Voice* v = Find(voice);
    if (!v || pan < -10000 || pan > 10000) return false;
    if (T().mix) {
        Held held;
        if (!T().mix->SetPan(v->mixed, pan)) return false;
    }
    v->timed.pan = pan;
    return true;
}

bool SoundPlayVoice(VoiceId voice, bool loop) {
    if (!driver::SoundStep(driver::SoundCall::PlayVoice, voice)) return false;
    Voice* v = Find(voice);
    if (!v) return false;
    if (!T().mix) {
        v->timed.Start(loop, Now());
        T().starts.push_back({voice, v->original, v->timed.pan});
        return true;
    }
    if (!driver::StartsHeard()) return true;
    Held held;
    return T().mix->PlayVoice(v->mixed, loop);
}

int32_t SoundReleaseVoice(VoiceId voice) {
    if (!driver::SoundStep(driver::SoundCall::ReleaseVoice, voice)) return 0;
    auto it = T().voices.find(voice);
    if (it == T().voices.end()) return 0;
    portable::VoiceMixer::Block last;  // let go of after the output's thread is free
    if (T().mix) {
        Held held;
        last = T().mix->ReleaseVoice(it->second.mixed);
    }
    T().voices.erase(it);
    return 0;
}

void SetSoundOptions(const char* soundfont, bool fromCommandLine, bool music, bool effects) {
    Choices().SetOptions(soundfont, fromCommandLine, music, effects);
}

void SetVolumes(int32_t music, int32_t effects) {
    Choices().SetVolumes(music, effects);
    driver::AudioVolumes(Choices().musicVolume, Choices().EffectsLevel());
}

}  // namespace platform

// The headless audio driver: no output unless a test asks for one, so the
// seam's voices sound for their sample's length on the virtual clock; each
// call is logged and any can be made to fail.
#include "portable/sound.h"

#include <iterator>
#include <string>

#include "driver/audio.h"
#include "headless/state.h"

namespace headless {

bool SoundReady() {
    return platform::portable::SoundCreated();
}
void SetSoundOutput(int32_t rate, bool startsHeard) {
    S().outputRate = rate;
    S().startsHeard = startsHeard;
}
const std::vector<EffectStart>& EffectStarts() {
    return platform::portable::EffectStarts();
}
void ClearEffectStarts() {
    platform::portable::ClearEffectStarts();
}
VoiceId VoiceOriginal(VoiceId voice) {
    return platform::portable::VoiceOriginal(voice);
}
size_t LiveVoices() {
    return platform::portable::LiveVoices();
}
const platform::VoiceFormat* VoiceFormatOf(VoiceId voice) {
    return platform::portable::VoiceFormatOf(voice);
}
uint32_t VoiceSampleSize(VoiceId voice) {
    return platform::portable::VoiceSampleSize(voice);
}
void StopAllVoices() {
    platform::portable::StopTimedVoices();
}

}  // namespace headless

namespace platform::driver {

namespace {

// What each sound call writes in the call log (none: nothing) and the failure
// that refuses it (-1: none). A play and a release are logged, with their
// voice, once they happen to a voice that is there; the others as they come.
struct StepRecord {
    const char* line;
    bool verbose, once;
    int fails;
};
constexpr StepRecord kSteps[] = {
    {"SoundCreate", false, false, headless::OpSoundCreate},
    {"SoundSetCooperative", false, false, headless::OpSoundSetCooperative},
    {"SoundRelease", false, false, -1},
    {"SoundCreateVoice", true, false, headless::OpSoundCreateVoice},
    {nullptr, true, false, headless::OpSoundDuplicateVoice},
    {nullptr, true, false, headless::OpSoundVoiceStatus},
    {nullptr, true, false, headless::OpSoundSetPan},
    {"SoundPlayVoice", true, true, headless::OpSoundPlayVoice},
    {"SoundReleaseVoice", true, true, -1},
};
static_assert(std::size(kSteps) == size_t(SoundCall::ReleaseVoice) + 1, "a row per call");

void Note(const StepRecord& step, const std::string& line) {
    if (!step.line) return;
    if (step.verbose) {
        LogVerbose(line);
    } else {
        Log(line);
    }
}

bool Refused(const StepRecord& step) {
    return step.fails >= 0 && Fails(headless::Operation(step.fails));
}

}  // namespace

bool SoundStep(SoundCall call, VoiceId voice) {
    const StepRecord& step = kSteps[size_t(call)];
    if (!step.once) {
        Note(step, step.line ? step.line : "");
        return !Refused(step);
    }
    if (portable::VoiceOriginal(voice) == 0 || Refused(step)) return false;
    Note(step, std::string(step.line) + " " + std::to_string(voice));
    return true;
}

int32_t OpenAudio() {
    return S().outputRate;
}

bool StartsHeard() {
    return S().startsHeard;
}

void LockAudio() {}
void UnlockAudio() {}
void CloseAudio() {}

}  // namespace platform::driver

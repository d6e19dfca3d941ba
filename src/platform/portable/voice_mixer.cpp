/*
 * Keeps the effect voices in a vector that never shrinks, so an id is a slot's index plus one and
 * is not handed out twice. Samples are first converted into a block that no longer changes, then a
 * voice takes a share of it, and Mix reads it from that voice's own position. The play and pan
 * calls only set state, which the next Mix picks up.
 */
#include "portable/voice_mixer.h"

namespace platform::portable {

namespace {

// The effects' level in the one output. They are written close to full scale
// and several often sound at once, and a busy song peaks well above its
// average, so both are taken down enough that the mix rarely reaches the ends
// of the range (where it saturates). The synth's gain is in soundfonts.h.
constexpr float kEffectGain = 0.35f;

// The fixed effects' level is folded in when the pan is set, so Mix has only the volume left to
// apply: at volume 0.5 a side's pan gain ends up times 0.175.
mixer::PanGains EffectGains(int32_t pan) {
    mixer::PanGains g = mixer::GainsForPan(pan);
    g.left *= kEffectGain;
    g.right *= kEffectGain;
    return g;
}

}  // namespace

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    // Zero has to be refused before the subtraction below. With three slots, ids 1 to 3 pass here;
    // a released one is still in range and is turned away by its alive flag.
    if (id <= 0 || size_t(id) > voices_.size()) return nullptr;
    Voice& v = voices_[size_t(id) - 1];
    return v.alive ? &v : nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    return const_cast<VoiceMixer*>(this)->Find(id);
}

VoiceMixer::Block VoiceMixer::Convert(const VoiceFormat& format, const uint8_t* samples,
                                      uint32_t size) const {
    if (!samples) return nullptr;
    auto block = std::make_shared<SampleBlock>();
    if (!mixer::ConvertSamples(samples, size, format.channels, format.bitsPerSample,
                               format.samplesPerSecond, outputRate_, &block->samples)) {
        return nullptr;
    }
    block->channels = format.channels;
    block->frames = uint32_t(block->samples.size() / size_t(format.channels));
    return block;
}

VoiceId VoiceMixer::AddVoice(Block block) {
    if (!block) return 0;
    Voice v;
    v.block = std::move(block);
    v.alive = true;
    v.gains = EffectGains(0);
    voices_.push_back(std::move(v));
    // Taken after the push, so the first voice is 1 and 0 stays free to mean failure.
    const VoiceId id = VoiceId(voices_.size());
    voices_.back().original = id;
    return id;
}

VoiceId VoiceMixer::DuplicateVoice(VoiceId original) {
    const Voice* source = Find(original);
    if (!source) return 0;
    Voice v;
    v.block = source->block;
    // The source's original, not the id passed in: duplicating voice 2, itself a duplicate of 1,
    // still records 1.
    v.original = source->original;
    v.alive = true;
    v.gains = EffectGains(0);
    // The push may move the whole vector, so source must not be used after it.
    voices_.push_back(std::move(v));
    return VoiceId(voices_.size());
}

bool VoiceMixer::VoiceStatus(VoiceId voice, uint32_t* status) const {
    const Voice* v = Find(voice);
    if (!v || !status) return false;
    *status =
        v->playing ? (uint32_t(kVoicePlaying) | (v->looping ? uint32_t(kVoiceLooping) : 0u)) : 0u;
    return true;
}

bool VoiceMixer::SetPan(VoiceId voice, int32_t pan) {
    if (pan < -10000 || pan > 10000) return false;
    Voice* v = Find(voice);
    if (!v) return false;
    v->gains = EffectGains(pan);
    return true;
}

bool VoiceMixer::PlayVoice(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return false;
    if (!v->playing) v->position = 0;
    v->playing = true;
    v->looping = loop;
    return true;
}

VoiceMixer::Block VoiceMixer::ReleaseVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return nullptr;
    // Moved out before the slot is cleared, or clearing it could free the samples here, inside the
    // caller's lock. Duplicates keep their own share.
    Block last = std::move(v->block);
    *v = Voice();
    return last;
}

VoiceId VoiceMixer::OriginalOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->original : 0;
}

void VoiceMixer::Mix(float* left, float* right, int32_t frames, float volume) {
    for (Voice& v : voices_) {
        if (!v.alive || !v.playing) continue;
        bool finished = false;
        // A live voice has a block: AddVoice refuses null, and a release clears the alive flag
        // along with the block.
        const SampleBlock& b = *v.block;
        // A copy, because scaling the voice's own gains would make it quieter with each call.
        mixer::PanGains gains = v.gains;
        gains.left *= volume;
        gains.right *= volume;
        v.position = mixer::MixInto(left, right, frames, b.samples.data(), b.channels, b.frames,
                                    v.position, gains, v.looping, &finished);
        if (finished) {
            v.playing = false;
            v.position = 0;
        }
    }
}

}  // namespace platform::portable

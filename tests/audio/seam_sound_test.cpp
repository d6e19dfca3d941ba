// The seam's sound as every backend has it: voices only between SoundCreate
// and SoundRelease, with or without an output; and, where an output mixes
// them as on the desktop, the seam's one voice table (ids, duplicates, pans,
// plays, releases) over the engine's render sounding, sample for sample, as
// a voice mixer given the same calls directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "headless/headless.h"
#include "portable/audio_engine.h"
#include "portable/sound.h"
#include "seam/sound.h"

namespace platform::portable {
namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kBlock = 256;

// The calls a script makes of the voices, on either side.
struct Side {
    virtual ~Side() = default;
    virtual VoiceId Create(const VoiceFormat& format, const uint8_t* samples, uint32_t size) = 0;
    virtual VoiceId Duplicate(VoiceId voice) = 0;
    virtual bool Pan(VoiceId voice, int32_t pan) = 0;
    virtual bool Play(VoiceId voice, bool loop) = 0;
    virtual bool Status(VoiceId voice, uint32_t* status) = 0;
    virtual void Release(VoiceId voice) = 0;
    AudioEngine engine{kRate};
    std::vector<int16_t> out;
    void Render(int blocks) {
        std::vector<int16_t> block(2 * kBlock);
        for (int i = 0; i < blocks; ++i) {
            engine.Render(block.data(), kBlock);
            out.insert(out.end(), block.begin(), block.end());
        }
    }
};

// A voice mixer of its own, as the offline renders use one.
struct MixerSide : Side {
    MixerSide() { engine.MixEffectsFrom(mix); }
    VoiceId Create(const VoiceFormat& format, const uint8_t* samples, uint32_t size) override {
        return mix.CreateVoice(format, samples, size);
    }
    VoiceId Duplicate(VoiceId voice) override { return mix.DuplicateVoice(voice); }
    bool Pan(VoiceId voice, int32_t pan) override { return mix.SetPan(voice, pan); }
    bool Play(VoiceId voice, bool loop) override { return mix.PlayVoice(voice, loop); }
    bool Status(VoiceId voice, uint32_t* status) override { return mix.VoiceStatus(voice, status); }
    void Release(VoiceId voice) override { mix.ReleaseVoice(voice); }
    VoiceMixer mix{kRate};
};

// The seam's voices, pulled into the engine's render as the desktop's output does.
struct SeamSide : Side {
    SeamSide() {
        engine.MixEffectsWith([](void*, float* left, float* right, int32_t frames,
                                 float volume) { MixVoices(left, right, frames, volume); },
                              nullptr);
    }
    VoiceId Create(const VoiceFormat& format, const uint8_t* samples, uint32_t size) override {
        return SoundCreateVoice(format, samples, size);
    }
    VoiceId Duplicate(VoiceId voice) override { return SoundDuplicateVoice(voice); }
    bool Pan(VoiceId voice, int32_t pan) override { return SoundSetPan(voice, pan); }
    bool Play(VoiceId voice, bool loop) override { return SoundPlayVoice(voice, loop); }
    bool Status(VoiceId voice, uint32_t* status) override {
        return SoundVoiceStatus(voice, status);
    }
    void Release(VoiceId voice) override { EXPECT_EQ(0, SoundReleaseVoice(voice)); }
};

class SeamMixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        // A square wave at 11025 Hz (8 bits, 100 ms) and a two-tone stereo
        // sample at 22050 Hz (16 bits, 125 ms), so both conversions are heard.
        for (int i = 0; i < 1103; ++i) square.push_back((i / 10) % 2 ? 230 : 20);
        for (int i = 0; i < 2 * 2756; ++i)
            tone.push_back(int16_t(9000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31)));
    }
    void TearDown() override { headless::Reset(); }
    const uint8_t* ToneBytes() const { return reinterpret_cast<const uint8_t*>(tone.data()); }
    uint32_t ToneSize() const { return uint32_t(tone.size() * sizeof(int16_t)); }

    // The script: makes, duplicates, pans, plays (once and looped), starts a
    // voice that is sounding, turns the effects down, releases voices that
    // sound (a duplicate, the original of one that goes on), and asks for the
    // status and an impossible pan along the way. Returns what was asked.
    std::vector<int64_t> Run(Side& side) {
        std::vector<int64_t> answers;
        auto status = [&](VoiceId voice) {
            uint32_t s = 99;
            answers.push_back(side.Status(voice, &s) ? int64_t(s) : -1);
        };
        const VoiceId a = side.Create({1, 11025, 8}, square.data(), uint32_t(square.size()));
        const VoiceId t = side.Create({2, 22050, 16}, ToneBytes(), ToneSize());
        const VoiceId d1 = side.Duplicate(a), d2 = side.Duplicate(d1);
        answers.push_back(side.Create({3, 11025, 8}, square.data(), 6));
        answers.push_back(side.Create({1, 11025, 8}, square.data(), 0));
        for (VoiceId v : {a, t, d1, d2}) answers.push_back(v != 0);
        answers.push_back(side.Pan(a, -3000));
        answers.push_back(side.Play(a, false));
        side.Render(3);
        answers.push_back(side.Pan(d1, 6000));
        answers.push_back(side.Play(d1, false));
        answers.push_back(side.Play(t, true));
        status(t);
        side.Render(5);
        side.engine.SetVolumes(100, 60);
        side.Render(4);
        side.Release(d1);
        status(d1);
        answers.push_back(side.Play(d2, true));
        answers.push_back(side.Play(a, false));  // sounding: goes on where it is
        side.Render(10);
        status(a);
        answers.push_back(side.Play(t, false));  // no longer loops
        answers.push_back(side.Pan(d2, 20000));
        side.Render(40);
        status(t);
        side.Release(t);
        side.Release(a);  // its duplicate still sounds its sample
        side.Render(20);
        status(d2);
        side.Release(d2);
        side.Render(2);
        return answers;
    }

    std::vector<uint8_t> square;
    std::vector<int16_t> tone;
};

int32_t Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int32_t peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(int32_t(samples[i])));
    return peak;
}

TEST_F(SeamMixTest, TheSeamsVoicesSoundAsTheEnginesOwnSampleForSample) {
    MixerSide own;
    const std::vector<int64_t> ownAnswers = Run(own);

    headless::SetSoundOutput(kRate);
    // An output opened and closed before, with a voice on it: the seam's ids
    // go on from there while the new output's mix starts afresh.
    ASSERT_TRUE(SoundCreate());
    ASSERT_EQ(1, SoundCreateVoice({1, 11025, 8}, square.data(), uint32_t(square.size())));
    SoundRelease();
    EXPECT_EQ(0u, LiveVoices());
    ASSERT_TRUE(SoundCreate());
    SeamSide seam;
    const std::vector<int64_t> seamAnswers = Run(seam);

    EXPECT_EQ(ownAnswers, seamAnswers);
    ASSERT_EQ(own.out.size(), seam.out.size());
    EXPECT_TRUE(own.out == seam.out)
        << "the mixes part at sample "
        << std::mismatch(own.out.begin(), own.out.end(), seam.out.begin()).first - own.out.begin();
    EXPECT_GT(Peak(seam.out, 0, size_t(2 * kBlock * 3)), 3000) << "the first voice is heard";
    EXPECT_EQ(0, Peak(seam.out, seam.out.size() - 2 * kBlock, seam.out.size()))
        << "nothing after the last release";
    EXPECT_TRUE(EffectStarts().empty()) << "starts are recorded only where nothing plays them";
}

TEST_F(SeamMixTest, AStartTheOutputWouldNotHearSucceedsAndIsOver) {
    headless::SetSoundOutput(kRate, false);
    ASSERT_TRUE(SoundCreate());
    SeamSide seam;
    const VoiceId a = SoundCreateVoice({1, 11025, 8}, square.data(), uint32_t(square.size()));
    ASSERT_NE(0, a);
    EXPECT_TRUE(SoundPlayVoice(a, true));
    uint32_t status = 99;
    ASSERT_TRUE(SoundVoiceStatus(a, &status));
    EXPECT_EQ(0u, status);
    seam.Render(8);
    EXPECT_EQ(0, Peak(seam.out, 0, seam.out.size()));
}

TEST(SeamSoundLifecycleTest, VoicesLiveOnlyBetweenCreateAndRelease) {
    static const uint8_t samples[64] = {128};
    for (int32_t rate : {0, kRate}) {
        SCOPED_TRACE(rate);
        headless::Reset();
        headless::SetSoundOutput(rate);
        EXPECT_FALSE(SoundSetCooperative()) << "no output yet";
        EXPECT_EQ(0, SoundCreateVoice({1, 11025, 8}, samples, 64));
        ASSERT_TRUE(SoundCreate());
        EXPECT_TRUE(SoundSetCooperative());
        const VoiceId v = SoundCreateVoice({1, 11025, 8}, samples, 64);
        ASSERT_NE(0, SoundDuplicateVoice(v));
        SoundRelease();
        uint32_t status = 0;
        EXPECT_EQ(0, SoundDuplicateVoice(v));
        EXPECT_FALSE(SoundVoiceStatus(v, &status));
        EXPECT_FALSE(SoundSetPan(v, 0));
        EXPECT_FALSE(SoundPlayVoice(v, false));
        EXPECT_EQ(0, SoundReleaseVoice(v));
        EXPECT_EQ(0u, LiveVoices());
        ASSERT_TRUE(SoundCreate());
        const VoiceId again = SoundCreateVoice({1, 11025, 8}, samples, 64);
        EXPECT_GT(again, v) << "an id is not given again";
        EXPECT_FALSE(SoundVoiceStatus(v, &status));
        SoundRelease();
    }
    headless::Reset();
}

// Where nothing plays them, voices keep time on the clock as an output would
// play them: a start of a sounding voice goes on where it is.
TEST(SeamSoundTimedTest, AVoiceSoundsForItsLengthAndAStartWhileSoundingGoesOn) {
    std::vector<uint8_t> samples(1103, 128);  // 100 ms at 11025 Hz
    struct Case {
        const char* what;
        bool firstLoops;
        uint32_t againAt;  // the second start, not looping
        uint32_t lastHeard, overAt;
    };
    for (const Case& c : {Case{"once", false, 1000, 99, 100},
                          Case{"once, started again at 60 ms", false, 60, 99, 100},
                          Case{"looped, then once at 250 ms", true, 250, 299, 300},
                          Case{"looped, then once at 300 ms", true, 300, 399, 400}}) {
        SCOPED_TRACE(c.what);
        headless::Reset();
        ASSERT_TRUE(SoundCreate());
        const VoiceId v = SoundCreateVoice({1, 11025, 8}, samples.data(), uint32_t(samples.size()));
        ASSERT_TRUE(SoundPlayVoice(v, c.firstLoops));
        auto statusAt = [&](uint32_t ms) {
            headless::SetTime(ms);
            uint32_t status = 99;
            EXPECT_TRUE(SoundVoiceStatus(v, &status));
            return status;
        };
        if (c.againAt < 1000) {
            EXPECT_EQ(
                c.firstLoops ? uint32_t(kVoicePlaying | kVoiceLooping) : uint32_t(kVoicePlaying),
                statusAt(c.againAt - 1));
            headless::SetTime(c.againAt);
            ASSERT_TRUE(SoundPlayVoice(v, false));
        }
        EXPECT_EQ(uint32_t(kVoicePlaying), statusAt(c.lastHeard));
        EXPECT_EQ(0u, statusAt(c.overAt));
        EXPECT_EQ(c.againAt < 1000 ? 2u : 1u, EffectStarts().size());
    }
    headless::Reset();
}

}  // namespace
}  // namespace platform::portable

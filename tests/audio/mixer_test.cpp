/*
 * Checks the mixer's arithmetic on small buffers with exact or tightly bounded results, without an
 * engine or a device. The cases follow a sound's path: source bytes are converted to 16-bit
 * samples at the output rate, a voice is added to separate left and right float buffers with its
 * pan gains, and the two buffers are stored as interleaved 16-bit output. Storing is tested both
 * with a hard clamp and with the soft limit. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "portable/audio_mixer.h"

namespace platform::portable::mixer {
namespace {

TEST(MixerPanTest, OppositeChannelLosesHundredthsOfADecibel) {
    struct Case {
        int32_t pan;
        float left;
        float right;
    };
    // The gain is 10 to the power of -|pan| / 2000, so 600 gives 10^-0.3 = 0.50119. At 10000 the
    // formula would still give 1e-5, but exactly 0 is expected.
    const Case cases[] = {
        {0, 1.0f, 1.0f},           {-600, 1.0f, 0.50119f},  // -6 dB on the right
        {600, 0.50119f, 1.0f},     {-2000, 1.0f, 0.1f},     // -20 dB
        {4000, 0.01f, 1.0f},                                // -40 dB
        {-9999, 1.0f, 1.0012e-5f}, {-10000, 1.0f, 0.0f},    // the far ends silence the other side
        {10000, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        PanGains g = GainsForPan(c.pan);
        // The tolerance is a thousandth of the expected gain, plus a tiny absolute part for an
        // expected 0. It is narrow enough to tell the gain at 9999 from silence.
        EXPECT_NEAR(c.left, g.left, c.left * 1e-3f + 1e-9f) << c.pan;
        EXPECT_NEAR(c.right, g.right, c.right * 1e-3f + 1e-9f) << c.pan;
    }
}

TEST(MixerStoreTest, LoudMixesSaturateInsteadOfWrapping) {
    const std::vector<float> left = {0.0f, 0.5f, 0.99999f, 1.0f, 1.7f, 40.0f, -1.0f, -3.0f};
    const std::vector<float> right = {-0.5f, -0.99999f, -1.5f, 2.0f, -2.0f, -40.0f, 1.0f, NAN};
    std::vector<int16_t> out(left.size() * 2);
    StoreSaturated(left.data(), right.data(), out.data(), int32_t(left.size()));
    // Left and right alternate. The scale is 32768 with rounding to nearest: -0.99999 gives
    // -32767.67 and is stored as -32768, while 1.0 would be 32768 and is held at 32767. NaN is
    // stored as 0.
    const std::vector<int16_t> expected = {0,      -16384, 16384,  -32768, 32767, -32768,
                                           32767,  32767,  32767,  -32768, 32767, -32768,
                                           -32768, 32767,  -32768, 0};
    EXPECT_EQ(expected, out);
}

// The output's limit: quiet and ordinary mixes pass unchanged, loud ones bend
// smoothly and keep their order, and nothing ever reaches or wraps past full
// scale.
TEST(MixerStoreTest, TheLimitLeavesOrdinaryMixesAloneAndNeverReachesFullScale) {
    // Compared exactly, since up to and including 0.8 the value must come back untouched.
    for (float v : {0.0f, 0.25f, -0.5f, 0.8f, -0.8f}) EXPECT_EQ(SoftLimit(v), v) << v;
    float last = 0.0f;
    // Climbs in steps of one percent. Equal neighbours are allowed, because far above the knee the
    // results crowd together just below 1 and may round to the same float.
    for (float v = 0.8f; v < 50.0f; v *= 1.01f) {
        const float out = SoftLimit(v);
        EXPECT_GE(out, last) << v;
        EXPECT_LT(out, 1.0f) << v;
        EXPECT_EQ(SoftLimit(-v), -out) << v;
        last = out;
    }
    EXPECT_GT(SoftLimit(1.5f), 0.95f) << "a loud mix stays loud";
    EXPECT_EQ(SoftLimit(NAN), 0.0f);
    // Around the knee the curve bends without a step.
    EXPECT_NEAR(SoftLimit(0.8001f), 0.8001f, 1e-5f);

    const std::vector<float> left = {0.5f, 0.99f, 1.7f, 40.0f, -40.0f};
    const std::vector<float> right = {-0.5f, -1.5f, 2.0f, NAN, 3.0f};
    std::vector<int16_t> out(left.size() * 2);
    StoreLimited(left.data(), right.data(), out.data(), int32_t(left.size()));
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1], -16384);
    // Both limits are strict, so even 40.0 must not be rounded up to 32767 when it is stored.
    // Index 7 is the right channel of the fourth frame, the NaN.
    for (size_t i = 2; i < out.size(); ++i) {
        EXPECT_LT(out[i], 32767) << i;
        EXPECT_GT(out[i], -32767) << i;
    }
    EXPECT_EQ(out[7], 0) << "NaN is silence";
}

TEST(MixerConvertTest, EightBitMonoAt11025BecomesFourFramesEachAt44100Interpolated) {
    const std::vector<uint8_t> in = {128, 192, 0, 255};
    std::vector<int16_t> out;
    // The sources become 0, 16384, -32768 and 32512. Each gap is crossed in quarters: from 16384
    // to -32768 the step is -12288, giving 16384, 4096, -8192, -20480.
    ASSERT_TRUE(ConvertSamples(in.data(), uint32_t(in.size()), 1, 8, 11025, 44100, &out));
    // Silence is 128; 192 is +64 * 256; the last frame holds.
    const std::vector<int16_t> expected = {0,      4096,   8192, 12288, 16384, 4096,  -8192, -20480,
                                           -32768, -16448, -128, 16192, 32512, 32512, 32512, 32512};
    EXPECT_EQ(expected, out);
}

TEST(MixerConvertTest, LengthFollowsTheRatioAndSixteenBitStereoKeepsItsChannels) {
    std::vector<uint8_t> mono8(11025, 128);
    std::vector<int16_t> out;
    // The ratio is not a whole number here, yet one second of input must give exactly one second
    // of output, still in one channel.
    ASSERT_TRUE(ConvertSamples(mono8.data(), uint32_t(mono8.size()), 1, 8, 11025, 48000, &out));
    EXPECT_EQ(48000u, out.size());
    for (int16_t s : out) ASSERT_EQ(0, s);

    // Two stereo frames: (1000, -1000) then (3000, 1000), little-endian.
    const std::vector<uint8_t> stereo16 = {0xE8, 0x03, 0x18, 0xFC, 0xB8, 0x0B, 0xE8, 0x03};
    ASSERT_TRUE(
        ConvertSamples(stereo16.data(), uint32_t(stereo16.size()), 2, 16, 22050, 44100, &out));
    // Each channel is interpolated with itself: the frame between is (2000, 0), and the last frame
    // is held. The 48000 samples left in out by the call before must be replaced, not added to.
    const std::vector<int16_t> expected = {1000, -1000, 2000, 0, 3000, 1000, 3000, 1000};
    EXPECT_EQ(expected, out);

    EXPECT_FALSE(ConvertSamples(stereo16.data(), 3, 2, 16, 22050, 44100, &out)) << "no whole frame";
    // These calls hold at least one whole frame, so it is the channel count, the bit depth and the
    // zero rate that are refused.
    EXPECT_FALSE(ConvertSamples(stereo16.data(), 8, 3, 8, 22050, 44100, &out));
    EXPECT_FALSE(ConvertSamples(stereo16.data(), 8, 1, 24, 22050, 44100, &out));
    EXPECT_FALSE(ConvertSamples(stereo16.data(), 8, 1, 8, 0, 44100, &out));
}

TEST(MixerVoiceTest, AVoiceAddsWithItsGainsAndFinishesOrLoopsAtTheEnd) {
    const std::vector<int16_t> samples = {16384, -16384, 8192};
    std::vector<float> left(5, 0.25f), right(5, 0.0f);
    bool finished = false;
    // Starts at frame 1 of 3, so two frames are added: -0.5 and 0.25 on the left, half of that on
    // the right. The remaining frames keep what the buffers held.
    uint32_t position = MixInto(left.data(), right.data(), 5, samples.data(), 1, 3, 1,
                                PanGains{1.0f, 0.5f}, false, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(3u, position);
    EXPECT_EQ((std::vector<float>{-0.25f, 0.5f, 0.25f, 0.25f, 0.25f}), left);
    EXPECT_EQ((std::vector<float>{-0.25f, 0.125f, 0.0f, 0.0f, 0.0f}), right);

    std::vector<float> l2(5, 0.0f), r2(5, 0.0f);
    // From frame 2 the voice reads frames 2, 0, 1, 2, 0 and stops before frame 1. finished is
    // still true from the call above, so the mixer must clear it.
    position =
        MixInto(l2.data(), r2.data(), 5, samples.data(), 1, 3, 2, PanGains{}, true, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(1u, position);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, -0.5f, 0.25f, 0.5f}), l2) << "wraps to the start";

    // A block that ends exactly with the sample finishes the voice at once.
    std::vector<float> l3(3, 0.0f), r3(3, 0.0f);
    MixInto(l3.data(), r3.data(), 3, samples.data(), 1, 3, 0, PanGains{}, false, &finished);
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace platform::portable::mixer

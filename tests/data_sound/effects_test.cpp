// The fifteen effects as krolan-data writes them: format, length, level, and the
// relations between them that the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound_files.h"

namespace {

using sound_test::ParseWav;
using sound_test::ReadBytes;
using sound_test::Wav;

const char* const kEffects[] = {
    "bexplo1.wav",  "bexplo2.wav",  "bossin.wav",   "damage1.wav",  "damage2.wav",
    "explode0.wav", "explode1.wav", "explode2.wav", "explode3.wav", "freak12.wav",
    "freak16.wav",  "menu.wav",     "pdeath.wav",   "start.wav",    "wselect.wav",
};

Wav Load(const std::string& name) {
    return ParseWav(ReadBytes(std::string(KROLAN_DATA_DIR) + "/" + name));
}

double Seconds(const Wav& w) {
    return double(w.data.size()) / 11025.0;
}

double Rms(const std::vector<uint8_t>& d) {
    double sum = 0;
    for (uint8_t v : d) sum += (v - 128.0) * (v - 128.0);
    return d.empty() ? 0 : std::sqrt(sum / d.size()) / 127.0;
}

// Sign changes per second around the silence level: a rough brightness.
double Crossings(const std::vector<uint8_t>& d) {
    int n = 0;
    for (size_t i = 1; i < d.size(); ++i) n += (d[i - 1] >= 128) != (d[i] >= 128);
    return n / (d.size() / 11025.0);
}

class DataSoundEffect : public testing::TestWithParam<const char*> {};

TEST_P(DataSoundEffect, IsEightBitMonoPcmWithTheFormatChunkFirst) {
    Wav w = Load(GetParam());
    ASSERT_TRUE(w.ok) << GetParam();
    EXPECT_TRUE(w.fmtFirst);
    EXPECT_EQ(w.fmtSize, 16u);
    EXPECT_EQ(w.formatTag, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 11025u);
    EXPECT_EQ(w.byteRate, 11025u);
    EXPECT_EQ(w.blockAlign, 1);
    EXPECT_EQ(w.bitsPerSample, 8);
}

// The counted hit is a tick of about 30 ms; every other effect lasts 50 ms at least.
TEST_P(DataSoundEffect, LastsFrom50MillisecondsTo2AndAHalfSeconds) {
    Wav w = Load(GetParam());
    ASSERT_TRUE(w.ok);
    EXPECT_GE(Seconds(w), std::string(GetParam()) == "damage1.wav" ? 0.02 : 0.05);
    EXPECT_LE(Seconds(w), 2.5);
}

TEST_P(DataSoundEffect, StartsAndEndsAtSilenceSoNothingClicks) {
    Wav w = Load(GetParam());
    ASSERT_TRUE(w.ok);
    ASSERT_GE(w.data.size(), 2u);
    EXPECT_NEAR(w.data.front(), 128, 1);
    EXPECT_NEAR(w.data.back(), 128, 1);
    // And it fades there: the first and last half millisecond stay under half scale.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_LE(std::abs(w.data[i] - 128), 64) << "start, sample " << i;
        EXPECT_LE(std::abs(w.data[w.data.size() - 1 - i] - 128), 64) << "end, sample " << i;
    }
}

// Sounds set by their peak; the blips, the alarms and the counted hit (heard
// many times a second) are set lower, by their loudness, to sit in the mix
// (see mix_test.cpp).
bool SetByLoudness(const std::string& name) {
    for (const char* quiet :
         {"bossin.wav", "damage1.wav", "freak12.wav", "freak16.wav", "menu.wav", "wselect.wav"})
        if (name == quiet) return true;
    return false;
}

TEST_P(DataSoundEffect, PeaksNearFullScaleWithoutClipping) {
    Wav w = Load(GetParam());
    ASSERT_TRUE(w.ok);
    auto [lo, hi] = std::minmax_element(w.data.begin(), w.data.end());
    int peak = std::max(128 - *lo, *hi - 128);
    EXPECT_GE(peak, SetByLoudness(GetParam()) ? 24 : 100) << "peak " << peak << " of 127";
    long railed =
        std::count_if(w.data.begin(), w.data.end(), [](uint8_t v) { return v <= 1 || v >= 254; });
    EXPECT_EQ(railed, 0);
    EXPECT_GT(Rms(w.data), 0.05);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, DataSoundEffect, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// From the drift fighter's pop up to the boss's death, each explosion is longer
// and darker than the one before.
TEST(DataSoundExplosions, GrowLongerAndDeeperWithTheSizeOfWhatBlewUp) {
    const char* bySize[] = {"explode0.wav", "explode1.wav", "explode2.wav",
                            "explode3.wav", "bexplo1.wav",  "bexplo2.wav"};
    double lastSeconds = 0, lastCrossings = 1e9;
    for (const char* name : bySize) {
        Wav w = Load(name);
        ASSERT_TRUE(w.ok) << name;
        double seconds = Seconds(w), crossings = Crossings(w.data);
        EXPECT_GT(seconds, lastSeconds) << name;
        EXPECT_LT(crossings, lastCrossings) << name;
        lastSeconds = seconds;
        lastCrossings = crossings;
    }
}

// The hit that counted is a short bright click; the deflection a lower ping
// that rings a little longer; the menu blip is the shortest cue of all.
TEST(DataSoundCues, ShortCuesStayShortAndDistinct) {
    Wav hit = Load("damage1.wav"), ping = Load("damage2.wav"), blip = Load("menu.wav");
    ASSERT_TRUE(hit.ok && ping.ok && blip.ok);
    EXPECT_LT(Seconds(hit), 0.1);
    EXPECT_LT(Seconds(blip), 0.1);
    EXPECT_GT(Seconds(ping), Seconds(hit));
    EXPECT_GT(Crossings(hit.data), Crossings(ping.data));
}

}  // namespace

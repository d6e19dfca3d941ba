// The mix, as the game hears it: every effect loaded through the game's own
// SoundBank, and the songs rendered with the game's soundfont and gain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "sound_files.h"

namespace krolan {
namespace {

struct SlotFile {
    int32_t slot;
    const char* file;
    bool explosion;
};

const SlotFile kSlots[] = {
    {SoundBossSection, "bexplo1.wav", true},   {SoundBossDeath, "bexplo2.wav", true},
    {SoundBossArrives, "bossin.wav", false},   {SoundHit, "damage1.wav", false},
    {SoundDeflect, "damage2.wav", false},      {SoundExplode0, "explode0.wav", true},
    {SoundExplode1, "explode1.wav", true},     {SoundExplode2, "explode2.wav", true},
    {SoundExplode3, "explode3.wav", true},     {SoundFreak12, "freak12.wav", false},
    {SoundFreak16, "freak16.wav", false},      {SoundMenu, "menu.wav", false},
    {SoundPlayerDeath, "pdeath.wav", false},   {SoundStart, "start.wav", false},
    {SoundWeaponSelect, "wselect.wav", false},
};

// The RMS of the loudest 50 ms (551 samples at 11025 Hz) of 8-bit unsigned
// samples, in dB of full scale; the whole sound when it is shorter.
double LoudestDb(const uint8_t* bytes, size_t n) {
    const size_t window = std::min(n, size_t(11025 / 20));
    if (window == 0) return -200;
    double sum = 0, best = 0;
    auto v = [&](size_t i) { return (bytes[i] - 128.0) / 128.0; };
    for (size_t i = 0; i < n; ++i) {
        sum += v(i) * v(i);
        if (i >= window) sum -= v(i - window) * v(i - window);
        if (i + 1 >= window) best = std::max(best, sum / double(window));
    }
    return best > 0 ? 10 * std::log10(best) : -200;
}

TEST(DataSoundMix, EveryEffectPeaksWithin6dBOfTheMedianEffect) {
    headless::Reset();
    SoundBank bank;
    ASSERT_TRUE(bank.Init());
    std::map<std::string, double> loudest;
    for (const SlotFile& s : kSlots) {
        std::string path = std::string(KROLAN_DATA_DIR) + "/" + s.file;
        ASSERT_TRUE(bank.Load(s.slot, path.c_str(), 8, 11025, 1)) << s.file;
        const SoundSlot& slot = bank.slots[s.slot];
        ASSERT_NE(slot.sampleBytes, nullptr) << s.file;
        loudest[s.file] = LoudestDb(slot.sampleBytes, slot.sampleSize);
    }
    std::vector<double> levels;
    for (const auto& [file, db] : loudest) levels.push_back(db);
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2];
    for (const auto& [file, db] : loudest)
        EXPECT_LE(std::fabs(db - median), 6.0)
            << file << ": " << db << " dB, the median effect " << median;
    // Interface blips sit under every explosion.
    for (const SlotFile& s : kSlots) {
        if (!s.explosion) continue;
        EXPECT_LT(loudest["menu.wav"], loudest[s.file]) << s.file;
        EXPECT_LT(loudest["wselect.wav"], loudest[s.file]) << s.file;
    }
}

// The samples of an effect as the game's SoundBank loads them, -1..1.
std::vector<double> BankSamples(int32_t slot, const char* file) {
    headless::Reset();
    SoundBank bank;
    std::vector<double> out;
    std::string path = std::string(KROLAN_DATA_DIR) + "/" + file;
    if (!bank.Init() || !bank.Load(slot, path.c_str(), 8, 11025, 1)) return out;
    const SoundSlot& s = bank.slots[slot];
    for (uint32_t i = 0; i < s.sampleSize; ++i) out.push_back((s.sampleBytes[i] - 128.0) / 128.0);
    return out;
}

// The share of a sound's energy above `hz`, from a plain DFT of all of it.
double ShareAbove(const std::vector<double>& x, double hz) {
    const size_t n = x.size();
    double above = 0, total = 0;
    for (size_t k = 0; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            double a = 2 * M_PI * double(k) * double(i) / double(n);
            re += x[i] * std::cos(a);
            im -= x[i] * std::sin(a);
        }
        double p = re * re + im * im;
        total += p;
        if (double(k) * 11025.0 / double(n) > hz) above += p;
    }
    return total > 0 ? above / total : 0;
}

// In the boss fight the counted hit starts about 15 times a second beside the
// deflection's ping: both are tones with little energy above 3 kHz, and the
// hit is a tick short enough that a run of them keeps a quiet gap between
// every two, instead of building a hiss.
TEST(DataSoundMix, TheHitAndTheDeflectionAreTonesAndTheHitATick) {
    std::vector<double> hit = BankSamples(SoundHit, "damage1.wav");
    std::vector<double> ping = BankSamples(SoundDeflect, "damage2.wav");
    ASSERT_FALSE(hit.empty());
    ASSERT_FALSE(ping.empty());
    EXPECT_LE(ShareAbove(hit, 3000), 0.05);
    EXPECT_LE(ShareAbove(ping, 3000), 0.05);
    EXPECT_GE(hit.size(), size_t(11025 * 0.02));
    EXPECT_LE(hit.size(), size_t(11025 * 0.04));
    // Fifteen a second for a second: the last 30 ms before each next start.
    const size_t period = 11025 / 15, quiet = 11025 * 3 / 100;
    std::vector<double> run(11025 + hit.size(), 0.0);
    for (size_t start = 0; start < 11025; start += period)
        for (size_t i = 0; i < hit.size(); ++i) run[start + i] += hit[i];
    double peak = 0;
    for (double v : run) peak = std::max(peak, std::fabs(v));
    for (size_t start = period; start + period <= 11025; start += period) {
        double sum = 0;
        for (size_t i = start - quiet; i < start; ++i) sum += run[i] * run[i];
        EXPECT_LE(std::sqrt(sum / double(quiet)), 0.01 * peak) << "no gap before " << start;
    }
}

// The stage song is heard for minutes: it may not be much quieter than the
// loudest of the four songs, as they are rendered with the game's synthesizer.
TEST(DataSoundMix, TheStageSongIsWithin4dBOfTheLoudestSong) {
    std::string dir = sound_test::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(sound_test::Run(std::string("cd '") + KROLAN_DATA_DIR + "' && '" +
                                KROLAN_BINARY_DIR + "/krolan-data' --render '" + dir + "'"));
    std::map<std::string, double> rms;
    for (const char* name : {"opening", "stage1", "ending", "gameover"}) {
        sound_test::Wav w = sound_test::ParseWav(sound_test::ReadBytes(dir + "/" + name + ".wav"));
        ASSERT_TRUE(w.ok) << name;
        ASSERT_EQ(w.bitsPerSample, 16) << name;
        double sum = 0;
        size_t n = w.data.size() / 2;
        ASSERT_GT(n, 0u) << name;
        for (size_t i = 0; i < n; ++i) {
            double v = int16_t(w.data[2 * i] | w.data[2 * i + 1] << 8) / 32768.0;
            sum += v * v;
        }
        rms[name] = 10 * std::log10(sum / double(n));
    }
    sound_test::Run("rm -rf '" + dir + "'");
    double loudest = -200;
    for (const auto& [name, db] : rms) loudest = std::max(loudest, db);
    EXPECT_GE(rms["stage1"], loudest - 4.0)
        << "stage " << rms["stage1"] << " dB, loudest song " << loudest << " dB";
}

}  // namespace
}  // namespace krolan

// The boss fight as it sounds: ten seconds of the recorded stage clear, from
// the sounds the game started pass by pass (krolan-replay's log), mixed by the
// real sound engine with the stage song on the game's soundfont. The fight
// starts hit and deflection sounds many times a second on top of the song; the
// mix must never reach the ends of the range, and the effects stay about as
// loud as the song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "headless/headless.h"
#include "portable/audio_engine.h"
#include "support/data_files.h"

namespace krolan {
namespace {

using platform::portable::AudioEngine;
using testing_support::DataPath;

constexpr int32_t kRate = 44100;
constexpr double kPassSeconds = 0.014;

const char* const kEffects[SoundSlotCount] = {
    "bexplo1.wav",  "bexplo2.wav",  "bossin.wav",   "damage1.wav",  "damage2.wav",
    "explode0.wav", "explode1.wav", "explode2.wav", "explode3.wav", "freak12.wav",
    "freak16.wav",  "menu.wav",     "pdeath.wav",   "start.wav",    "wselect.wav"};

struct PassLog {
    int64_t pass = 0;
    int32_t scene = -1;
    bool boss = false;
    std::vector<std::pair<int32_t, int32_t>> sounds;  // slot, pan
};

// The integer after `"name":` in a dump line, or `otherwise`.
int64_t Field(const std::string& line, const char* name, int64_t otherwise) {
    const std::string key = std::string("\"") + name + "\":";
    size_t at = line.find(key);
    return at == std::string::npos ? otherwise : std::atoll(line.c_str() + at + key.size());
}

std::vector<PassLog> ReplayLog(const std::string& passes, int64_t last) {
    std::vector<PassLog> log;
    std::string command = std::string("'") + KROLAN_BINARY_DIR + "/krolan-replay' --data '" +
                          KROLAN_DATA_DIR + "' --keys '" + KROLAN_SOURCE_DIR +
                          "/tests/replays/clear.keys' --passes " + std::to_string(last) +
                          " --dump " + passes;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return log;
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, out)) {
        line += buffer;
        if (line.empty() || line.back() != '\n') continue;
        PassLog p;
        p.pass = Field(line, "pass", -1);
        if (p.pass >= 0) {
            p.scene = int32_t(Field(line, "scene", -1));
            p.boss = line.find("\"kind\":36,") != std::string::npos;
            size_t at = line.find("\"sounds\":[");
            if (at != std::string::npos) {
                const char* s = line.c_str() + at + 10;
                int slot = 0, pan = 0, used = 0;
                while (std::sscanf(s, "[%d,%d]%n", &slot, &pan, &used) == 2) {
                    p.sounds.push_back({slot, pan});
                    s += used;
                    if (*s == ',') ++s;
                }
            }
            log.push_back(p);
        }
        line.clear();
    }
    pclose(out);
    return log;
}

// One engine with the game's voices: six per effect, a start taking the first
// idle one and dropped when all six sound, as the game's sound bank does.
struct Mix {
    explicit Mix(bool song, bool effects, const SoundBank& bank) : engine(kRate), mix(kRate) {
        engine.MixEffectsFrom(mix);
        if (song) {
            const char* font = platform::portable::FindSoundfont();
            ok = font && engine.LoadSoundfont(font) && engine.WaitForSoundfont();
            songId = ok ? engine.OpenSong(DataPath("stage1.mid").c_str()) : 0;
            ok = ok && songId != 0 && engine.PlaySong(songId);
            // The stage song repeats: the game starts it again when it ends.
            engine.SetSongEndHandler(
                [](platform::SongId, void* context) { *static_cast<bool*>(context) = true; },
                &songEnded);
        }
        engine.SetVolumes(100, 100);
        if (effects)
            for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
                const SoundSlot& s = bank.slots[slot];
                platform::VoiceId first =
                    mix.CreateVoice({1, 11025, 8}, s.sampleBytes, s.sampleSize);
                voices[slot].push_back(first);
                for (int v = 1; v < SoundSlot::kVoices; ++v)
                    voices[slot].push_back(mix.DuplicateVoice(first));
            }
    }
    void Start(int32_t slot, int32_t pan) {
        for (platform::VoiceId v : voices[slot]) {
            uint32_t status = 1;
            if (!mix.VoiceStatus(v, &status) || status != 0) continue;
            mix.SetPan(v, pan);
            mix.PlayVoice(v, false);
            return;
        }
    }
    void Render(std::vector<int16_t>* out, int32_t frames) {
        size_t at = out->size();
        out->resize(at + size_t(frames) * 2);
        for (int32_t done = 0; done < frames;) {
            int32_t n = std::min(frames - done, AudioEngine::kMaxBlockFrames);
            engine.Render(out->data() + at + size_t(done) * 2, n);
            done += n;
            if (songEnded) {
                songEnded = false;
                engine.SeekSongToStart(songId);
                engine.PlaySong(songId);
            }
        }
    }
    AudioEngine engine;
    platform::portable::VoiceMixer mix;  // the effects the engine renders
    platform::SongId songId = 0;
    bool songEnded = false;
    bool ok = true;
    std::map<int32_t, std::vector<platform::VoiceId>> voices;
};

double RmsDb(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * double(v);
    return s.empty() ? -200 : 10 * std::log10(sum / double(s.size()) / (32768.0 * 32768.0));
}

TEST(BossFightMix, StaysInsideFullScaleWithTheEffectsLevelWithTheSong) {
    if (!platform::portable::FindSoundfont()) GTEST_SKIP() << "no General MIDI soundfont";
    // Where the stage starts (its song with it) and where the boss arrives.
    std::vector<PassLog> log = ReplayLog("250-400,14000-16500", 16500);
    ASSERT_FALSE(log.empty());
    int64_t stageStart = 0, bossSeen = 0;
    for (const PassLog& p : log) {
        if (!stageStart && p.scene == 3) stageStart = p.pass;
        if (!bossSeen && p.boss) bossSeen = p.pass;
    }
    ASSERT_GT(stageStart, 0);
    ASSERT_GT(bossSeen, 14000) << "the boss came before the dumped stretch";
    const int64_t from = bossSeen + 300, to = from + 700;  // ten seconds of the fight
    ASSERT_LE(to, 16500);
    std::map<int64_t, const PassLog*> byPass;
    for (const PassLog& p : log) byPass[p.pass] = &p;

    headless::Reset();
    SoundBank bank;
    ASSERT_TRUE(bank.Init());
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot)
        ASSERT_TRUE(bank.Load(slot, DataPath(kEffects[slot]).c_str(), 8, 11025, 1))
            << kEffects[slot];
    Mix whole(true, true, bank), song(true, false, bank), effects(false, true, bank);
    ASSERT_TRUE(whole.ok && song.ok);

    // The song from the stage's start; the effects from the dumped stretch on.
    std::vector<int16_t> skipped;
    const int32_t before = int32_t((14000 - stageStart) * kPassSeconds * kRate);
    whole.Render(&skipped, before);
    skipped.clear();
    song.Render(&skipped, before);
    skipped.clear();
    std::vector<int16_t> outWhole, outSong, outEffects;
    double clock = 0;
    int64_t starts = 0;
    for (int64_t pass = 14000; pass < to; ++pass) {
        auto it = byPass.find(pass);
        if (it != byPass.end())
            for (const auto& [slot, pan] : it->second->sounds) {
                whole.Start(slot, pan);
                effects.Start(slot, pan);
                starts += pass >= from;
            }
        clock += kPassSeconds * kRate;
        const int32_t frames = int32_t(clock);
        clock -= frames;
        std::vector<int16_t>* keep[3] = {&outWhole, &outSong, &outEffects};
        if (pass < from) {
            for (std::vector<int16_t>*& k : keep) k = &skipped;
        }
        whole.Render(keep[0], frames);
        song.Render(keep[1], frames);
        effects.Render(keep[2], frames);
        skipped.clear();
    }
    EXPECT_GT(starts, 100) << "the fight starts sounds many times a second";
    int32_t peak = 0, atTheEnds = 0, bent = 0;
    for (int16_t v : outWhole) {
        peak = std::max(peak, std::abs(int32_t(v)));
        atTheEnds += v == 32767 || v <= -32767;
        bent += std::abs(int32_t(v)) > int32_t(0.8 * 32768);
    }
    EXPECT_EQ(atTheEnds, 0) << "peak " << peak;
    const double songDb = RmsDb(outSong), effectsDb = RmsDb(outEffects);
    EXPECT_LE(std::fabs(songDb - effectsDb), 3.0)
        << "song " << songDb << " dB, effects " << effectsDb << " dB RMS";
    std::printf(
        "boss fight passes %lld-%lld: %lld sound starts, peak %d (%.2f dBFS), %d of %zu "
        "samples over the limit's knee, %d at the ends of the range, song %.1f dB RMS, effects "
        "%.1f dB RMS, whole mix "
        "%.1f dB RMS\n",
        static_cast<long long>(from), static_cast<long long>(to), static_cast<long long>(starts),
        peak, 20 * std::log10(peak / 32768.0), bent, outWhole.size(), atTheEnds, songDb, effectsDb,
        RmsDb(outWhole));
}

}  // namespace
}  // namespace krolan

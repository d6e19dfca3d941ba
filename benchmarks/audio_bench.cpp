// Cost of the audio callback: one device block of the stage song on the
// synthesiser with twelve effect voices mixed in, as a fraction of the time
// that block lasts ("cpu_fraction": 0.02 is 2% of one core).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "portable/audio_engine.h"
#include "world/stage.h"

namespace {

using platform::portable::AudioEngine;

constexpr int32_t kRate = 44100;
constexpr int32_t kBlockFrames = 256;  // what the game's device asks for
constexpr int kVoices = 12;

const char* LargeSoundfont() {
    return "/usr/share/sounds/sf2/FluidR3_GM.sf2";
}

// arg 0: the soundfont (0 the game's choice, 1 the large one); arg 1: whether the song plays.
// When `wholeSong` is set each iteration renders the song from its start to
// its end, so busy and quiet passages are averaged.
void RunCallback(benchmark::State& state, bool wholeSong) {
    const char* soundfont =
        state.range(0) == 0 ? platform::portable::FindSoundfont() : LargeSoundfont();
    bool withSong = state.range(1) != 0;
    AudioEngine engine(kRate);
    platform::portable::VoiceMixer mix(kRate);
    engine.MixEffectsFrom(mix);
    std::vector<platform::SongId> ended;
    engine.SetSongEndHandler(
        [](platform::SongId song, void* context) {
            static_cast<std::vector<platform::SongId>*>(context)->push_back(song);
        },
        &ended);
    platform::SongId id = 0;
    if (withSong) {
        if (!soundfont || !engine.LoadSoundfont(soundfont) || !engine.WaitForSoundfont()) {
            state.SkipWithError("no soundfont");
            return;
        }
        std::string song = std::string(KROLAN_DATA_DIR) + "/stage1.mid";
        id = engine.OpenSong(song.c_str());
        if (id == 0 || !engine.PlaySong(id)) {
            state.SkipWithError("stage1.mid not found in the data folder");
            return;
        }
        state.SetLabel(soundfont);
    }
    // Effects as the game makes them: 8-bit mono 11025 Hz, looped so that all
    // twelve keep sounding for the whole run.
    std::vector<uint8_t> noise(11025);
    uint32_t seed = 12345;
    for (uint8_t& s : noise) {
        seed = seed * 1103515245u + 12345u;
        s = uint8_t(seed >> 24);
    }
    for (int v = 0; v < kVoices; ++v) {
        platform::VoiceId id = mix.CreateVoice({1, 11025, 8}, noise.data(), uint32_t(noise.size()));
        mix.SetPan(id, -9000 + v * 1500);
        mix.PlayVoice(id, true);
    }
    // Past the song's first second, where every part has come in.
    std::vector<int16_t> block(2 * kBlockFrames);
    for (int i = 0; i < 2 * kRate / kBlockFrames; ++i) engine.Render(block.data(), kBlockFrames);

    double audioSeconds = 0;
    for (auto _ : state) {
        if (!wholeSong) {
            engine.Render(block.data(), kBlockFrames);
            audioSeconds += double(kBlockFrames) / kRate;
        } else {
            engine.StopSong(id);
            engine.SeekSongToStart(id);
            engine.PlaySong(id);
            ended.clear();
            // Ten minutes at most, should the song never end.
            for (int b = 0; ended.empty() && b < 600 * kRate / kBlockFrames; ++b) {
                engine.Render(block.data(), kBlockFrames);
                audioSeconds += double(kBlockFrames) / kRate;
            }
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.counters["cpu_fraction"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_AudioCallback(benchmark::State& state) {
    RunCallback(state, false);
}
void BM_AudioCallbackWholeSong(benchmark::State& state) {
    RunCallback(state, true);
}

BENCHMARK(BM_AudioCallback)
    ->ArgNames({"large_sf", "song"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioCallbackWholeSong)
    ->ArgNames({"large_sf", "song"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

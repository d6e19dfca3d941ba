#include "world/stage.h"
// Cost of a whole pass of the game (logic step, drawing and present) in the
// heaviest stretch of the recorded clear of the stage: the boss fight with the
// most enemy shots alive. krolan-bot replays the timeline in its own process
// and times every pass; this reports its figures, the time being the median
// pass, with the worst pass and both shares of the 14 ms step as counters,
// with and without the headless platform's flip (a test double's copy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The number after `"name":` in a line, or -1.
double Number(const std::string& line, const char* name) {
    size_t at = line.find(std::string("\"") + name + "\":");
    if (at == std::string::npos) return -1;
    return std::strtod(line.c_str() + at + std::string(name).size() + 3, nullptr);
}

std::string SourceDir() {
    std::string file = __FILE__;  // .../benchmarks/pass_bench.cpp
    size_t slash = file.rfind("/benchmarks/");
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

void BM_WholePassInTheBossFight(benchmark::State& state) {
    const std::string command = std::string("'") + KROLAN_BINARY_DIR "/krolan-bot' --data '" +
                                KROLAN_DATA_DIR "' --time '" + SourceDir() +
                                "/tests/replays/clear.keys'";
    for (auto _ : state) {
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) {
            state.SkipWithError("cannot run krolan-bot");
            return;
        }
        std::string first;
        char line[1024];
        while (std::fgets(line, sizeof line, out) != nullptr) {
            if (first.empty()) first = line;  // the boss-fight stretch comes first
        }
        if (pclose(out) != 0 || first.find("boss fight") == std::string::npos) {
            state.SkipWithError("krolan-bot --time gave no boss-fight stretch");
            return;
        }
        state.SetIterationTime(Number(first, "medianUs") / 1e6);
        state.counters["passes"] = Number(first, "passes");
        state.counters["most_shots"] = Number(first, "mostBullets");
        state.counters["median_us"] = Number(first, "medianUs");
        state.counters["p99_us"] = Number(first, "p99Us");
        state.counters["worst_us"] = Number(first, "worstUs");
        state.counters["median_pct_of_step"] = Number(first, "medianShare");
        state.counters["worst_pct_of_step"] = Number(first, "worstShare");
        // The same without the headless platform's pixel-by-pixel flip.
        state.counters["headless_flip_us"] = Number(first, "headlessFlipUs");
        state.counters["game_median_us"] = Number(first, "withoutFlipMedianUs");
        state.counters["game_worst_us"] = Number(first, "withoutFlipWorstUs");
        state.counters["game_median_pct"] = Number(first, "withoutFlipMedianShare");
        state.counters["game_worst_pct"] = Number(first, "withoutFlipWorstShare");
    }
}
BENCHMARK(BM_WholePassInTheBossFight)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
